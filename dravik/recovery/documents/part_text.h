#pragma once
// The text of one part of a document (an XML part of an office file, a text
// member of a zip) as lines, from its bytes as they arrive.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "dravik/recovery/documents/document_kind.h"

namespace orlamo::documents {

// Where the lines of a part go.
class LineSink {
 public:
  virtual ~LineSink() = default;
  // One line in UTF-8 without its line end; no control character but TAB.
  virtual void Line(std::string_view line) = 0;
};

// What a part holds, from its name in the archive.
enum class PartKind {
  kNone,                // nothing to read as text
  kWordText,            // word/document.xml, footnotes, endnotes, comments, headers, footers
  kExcelSharedStrings,  // xl/sharedStrings.xml
  kExcelSheet,          // xl/worksheets/sheetN.xml: its inline strings
  kSlideText,           // ppt/slides/slideN.xml, ppt/notesSlides/notesSlideN.xml
  kOdfContent,          // content.xml of an OpenDocument file
  kCoreProperties,      // docProps/core.xml: the title
  kOdfMeta,             // meta.xml of an OpenDocument file: the title
  kXhtml,               // (X)HTML of an e-book or another archive
  kPlainText,           // .txt, .csv and the like: their own text
  kOtherXml,            // any other .xml member: its character data
};

class PartText {
 public:
  virtual ~PartText() = default;
  virtual void Feed(std::string_view bytes) = 0;
  // The bytes go on after a lost stretch, from an unknown point inside the
  // part (they may start inside a tag, or inside an element whose start was
  // lost): the line under way is dropped, and what follows is read as a
  // fragment of the same part.
  virtual void Resume() = 0;
  // The part ended, whole or at a break: the last line goes out.
  virtual void Finish() = 0;
  // The document kind the part itself shows (an OpenDocument content.xml
  // says text, spreadsheet or presentation), once it has shown it.
  virtual std::optional<DocumentKind> KindSeen() const { return std::nullopt; }
};

using PartTextFactory = std::function<std::unique_ptr<PartText>(PartKind kind, LineSink &lines)>;

}  // namespace orlamo::documents

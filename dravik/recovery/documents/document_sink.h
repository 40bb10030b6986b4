#pragma once
// How the document readers meet the thorough pass. A DocumentScanner is fed
// every byte of the disk in order, finds the documents of its formats by
// their own signatures, and hands each one's text to a DocumentSink as lines,
// the way a reader of the document sees them. It also says which bytes are
// its documents' syntax or compressed data (Claimed), so that the pass does
// not keep them again as text runs.

#include <cstdint>
#include <span>
#include <string_view>

#include "dravik/recovery/documents/document_kind.h"

namespace orlamo::documents {

// Names one document among those a scanner has open at a time; a scanner
// may hold a document open (a split member waiting for its continuation)
// while others start and end.
using DocumentId = std::uint64_t;

struct DocumentSummary {
  std::uint64_t offset = 0;  // its first byte on the disk: a local header, a stream, a first byte
  std::uint64_t end = 0;     // one past the last byte read for it
  DocumentKind kind = DocumentKind::kZip;  // the last word: a zip may show its kind late
  DocumentState state = DocumentState::kComplete;
  // Text shown in fonts whose codes could not be mapped to characters (a
  // PDF's composite font without its ToUnicode map): left out, not guessed.
  bool glyphsUnmapped = false;
};

class DocumentSink {
 public:
  virtual ~DocumentSink() = default;
  // `kind` is the best guess at the start; the summary has the last word.
  virtual DocumentId DocumentStarted(std::uint64_t offset, DocumentKind kind) = 0;
  // One line of the document's text, in UTF-8, without its line end; it
  // holds no control character but TAB.
  virtual void DocumentLine(DocumentId id, std::string_view line) = 0;
  virtual void DocumentEnded(DocumentId id, const DocumentSummary &summary) = 0;
  // Bytes [from, to) of the disk are document syntax or compressed data,
  // not text of their own. Told as soon as known; never about bytes not
  // yet fed.
  virtual void Claimed(std::uint64_t from, std::uint64_t to) = 0;
};

class DocumentScanner {
 public:
  virtual ~DocumentScanner() = default;
  // Bytes in disk order. A chunk that does not start where the last one
  // ended follows a hole (sectors that could not be read): whatever was
  // open breaks there.
  virtual void Feed(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
  // The disk has ended: every open document ends, whole or not.
  virtual void Finish() = 0;
};

}  // namespace orlamo::documents

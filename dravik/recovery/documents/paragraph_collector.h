#pragma once
// The rules of each part kind for turning elements and character data into
// lines: which elements are paragraphs, which hold the text, which stand for
// a tab or a line break. Fed by the XML parser while the part is whole, and
// by the tolerant fragment reader after a lost stretch.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "dravik/recovery/documents/document_kind.h"
#include "dravik/recovery/documents/part_text.h"

namespace orlamo::documents {

class ParagraphCollector {
 public:
  ParagraphCollector(PartKind kind, LineSink &lines);

  // `name` may carry a prefix (w:p); the rules look at the local name.
  // `count` is the value of an attribute named c (ODF's text:s), if any.
  void StartElement(std::string_view name, std::string_view count);
  void EndElement(std::string_view name);
  void Text(std::string_view text);

  // The line under way goes out.
  void Flush();
  // After a lost stretch: the line under way and what the collector knew of
  // the enclosing elements are gone.
  void Forget();

  std::optional<DocumentKind> KindSeen() const { return kindSeen_; }
  PartKind kind() const { return kind_; }

 private:
  bool Collecting() const;
  void Append(std::string_view text);
  void AppendCollapsed(std::string_view text);
  void StartWord(std::string_view local);
  void EndWord(std::string_view local);
  void StartOdf(std::string_view local, std::string_view count);
  void EndOdf(std::string_view local);
  void StartXhtml(std::string_view local);
  void EndXhtml(std::string_view local);

  PartKind kind_;
  LineSink &lines_;
  std::string line_;
  int depth_ = 0;
  int textDepth_ = 0;       // inside an element whose character data is the text (w:t, a:t, t, title)
  int containerDepth_ = 0;  // inside a paragraph, string item or inline string
  int skipDepth_ = 0;       // inside an element whose text is not shown (w:tabs, rPh, script, style)
  int bodyDepth_ = -1;      // the depth of office:body, for KindSeen
  std::optional<DocumentKind> kindSeen_;
};

}  // namespace orlamo::documents

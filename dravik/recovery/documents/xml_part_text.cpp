/*
 * Feeds an XML part's bytes to a ParagraphCollector. For most kinds, expat parses the bytes and
 * its element and text callbacks forward to the collector. XHTML goes straight to a
 * FragmentReader. A parse error frees the parser, and later bytes are then dropped. Resume instead
 * switches to a fresh FragmentReader, and from then on Feed and Finish go to it.
 */
#include "dravik/recovery/documents/xml_part_text.h"

#include <expat.h>

#include <climits>
#include <string>

#include "dravik/recovery/documents/fragment_reader.h"
#include "dravik/recovery/documents/paragraph_collector.h"

namespace orlamo::documents {
namespace {

// expat takes at most INT_MAX bytes per call.
constexpr std::size_t kMaxParseBytes = 1 << 20;

class XmlPartText final : public PartText {
 public:
  XmlPartText(PartKind kind, LineSink &lines) : collector_(kind, lines) {
    // HTML is seldom well-formed XML, so it is read by the tolerant reader from the start.
    if (kind == PartKind::kXhtml) {
      fragment_ = std::make_unique<FragmentReader>(collector_, false);
    } else {
      StartParser();
    }
  }

  ~XmlPartText() override {
    if (parser_ != nullptr) XML_ParserFree(parser_);
  }

  void Feed(std::string_view bytes) override {
    if (fragment_) {
      fragment_->Feed(bytes);
      return;
    }
    while (parser_ != nullptr && !bytes.empty()) {
      // Chunks of at most 1 MiB keep the size cast to int in range.
      const std::size_t size = std::min(bytes.size(), kMaxParseBytes);
      // XML_FALSE tells expat more input follows. An entity declaration aborts the parser, and
      // that abort also ends up here as a failed status.
      if (XML_Parse(parser_, bytes.data(), static_cast<int>(size), XML_FALSE) != XML_STATUS_OK) {
        // What came before the error is kept; the rest of the part is lost to the parser.
        StopParser();
        return;
      }
      bytes.remove_prefix(size);
    }
  }

  // Frees the parser, calls the collector's Forget, and replaces any earlier fragment reader with
  // one built with true.
  void Resume() override {
    StopParser();
    collector_.Forget();
    fragment_ = std::make_unique<FragmentReader>(collector_, true);
  }

  void Finish() override {
    if (fragment_) {
      fragment_->Finish();
      return;
    }
    // The final call lets expat report what it still holds; its status is ignored because the
    // parser is freed either way.
    if (parser_ != nullptr) XML_Parse(parser_, nullptr, 0, XML_TRUE);
    StopParser();
    collector_.Flush();
  }

  std::optional<DocumentKind> KindSeen() const override { return collector_.KindSeen(); }

 private:
  void StartParser() {
    // If creation fails, parser_ stays null: Feed drops every byte, and Finish only flushes the
    // collector.
    parser_ = XML_ParserCreate("UTF-8");
    if (parser_ == nullptr) return;
    // The object's own address is the user data, which each static callback casts back.
    XML_SetUserData(parser_, this);
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetElementHandler(parser_, &XmlPartText::OnStart, &XmlPartText::OnEnd);
    XML_SetCharacterDataHandler(parser_, &XmlPartText::OnText);
    // No office part declares entities; one that does is hostile (an expanding
    // entity bomb) and is read no further.
    XML_SetEntityDeclHandler(parser_, &XmlPartText::OnEntityDecl);
  }

  void StopParser() {
    if (parser_ == nullptr) return;
    XML_ParserFree(parser_);
    parser_ = nullptr;
  }

  static void OnStart(void *self, const XML_Char *name, const XML_Char **attributes) {
    std::string_view count;
    // Attributes come as name/value pairs ending in a null. The last one named "c", or ending in
    // ":c", wins; with none, the count passed on is empty.
    for (int i = 0; attributes[i] != nullptr && attributes[i + 1] != nullptr; i += 2) {
      const std::string_view attribute = attributes[i];
      if (attribute == "c" || attribute.ends_with(":c")) count = attributes[i + 1];
    }
    static_cast<XmlPartText *>(self)->collector_.StartElement(name, count);
  }

  static void OnEnd(void *self, const XML_Char *name) { static_cast<XmlPartText *>(self)->collector_.EndElement(name); }

  static void OnText(void *self, const XML_Char *text, int length) {
    if (length > 0) static_cast<XmlPartText *>(self)->collector_.Text(std::string_view(text, length));
  }

  static void OnEntityDecl(void *self, const XML_Char *, int, const XML_Char *, int, const XML_Char *, const XML_Char *,
                           const XML_Char *, const XML_Char *) {
    // Stopping with XML_FALSE cannot be resumed, so the XML_Parse call under way fails and Feed
    // frees the parser.
    XML_StopParser(static_cast<XmlPartText *>(self)->parser_, XML_FALSE);
  }

  ParagraphCollector collector_;
  XML_Parser parser_ = nullptr;
  std::unique_ptr<FragmentReader> fragment_;
};

}  // namespace

std::unique_ptr<PartText> MakeXmlPartText(PartKind kind, LineSink &lines) {
  return std::make_unique<XmlPartText>(kind, lines);
}

}  // namespace orlamo::documents

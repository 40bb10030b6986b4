/*
 * Maps archive member names to what they hold. PartKindOfName lower-cases the path and picks a
 * PartKind from exact paths first, then from numbered patterns, then from file extensions. Any
 * other .xml member counts as text unless IsKnownNonTextXml lists its base name or folder.
 * DocumentKindOfName and DocumentKindOfMimetype give the document kind from a member path's first
 * folder or from the OpenDocument mimetype text.
 */
#include "dravik/recovery/documents/part_kind.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace orlamo::documents {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// `name` is prefix + anything + suffix, such as word/header3.xml.
bool Numbered(std::string_view name, std::string_view prefix, std::string_view suffix) {
  // The size check lets "word/header.xml" match with an empty middle, while "word/head.xml" fails.
  return name.size() >= prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix);
}

std::string_view BaseName(std::string_view name) {
  const std::size_t slash = name.find_last_of('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// Parts of office files and e-books that hold layout, relations or settings,
// never the text a reader sees.
bool IsKnownNonTextXml(std::string_view lower) {
  static constexpr std::array<std::string_view, 14> kBaseNames = {
      "styles.xml",    "settings.xml", "[content_types].xml",   "fonttable.xml", "numbering.xml", "websettings.xml",
      "manifest.xml",  "app.xml",      "stylesWithEffects.xml", "people.xml",    "container.xml", "custom.xml",
      "calcchain.xml", "presprops.xml"};
  static constexpr std::array<std::string_view, 12> kFolders = {
      "_rels/",           "theme/",     "slidelayouts/", "slidemasters/", "notesmasters/", "handoutmasters/",
      "printersettings/", "customxml/", "charts/",       "drawings/",     "media/",        "embeddings/"};
  const std::string_view base = BaseName(lower);
  for (std::string_view known : kBaseNames) {
    // Each listed name is lower-cased before the compare, since the list mixes cases
    // ("stylesWithEffects.xml") and base is already lower.
    if (base == Lower(known)) return true;
  }
  if (base.ends_with(".rels")) return true;
  for (std::string_view folder : kFolders) {
    // A folder matches at the start of the path or after any '/': "ppt/theme/theme1.xml" matches
    // "/theme/".
    if (lower.starts_with(folder) || lower.find("/" + std::string(folder)) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

PartKind PartKindOfName(std::string_view name) {
  const std::string lower = Lower(name);
  if (lower == "word/document.xml" || lower == "word/footnotes.xml" || lower == "word/endnotes.xml" ||
      lower == "word/comments.xml" || Numbered(lower, "word/header", ".xml") ||
      Numbered(lower, "word/footer", ".xml")) {
    return PartKind::kWordText;
  }
  if (lower == "xl/sharedstrings.xml") return PartKind::kExcelSharedStrings;
  if (Numbered(lower, "xl/worksheets/sheet", ".xml")) return PartKind::kExcelSheet;
  if (Numbered(lower, "ppt/slides/slide", ".xml") || Numbered(lower, "ppt/notesslides/notesslide", ".xml")) {
    return PartKind::kSlideText;
  }
  // content.xml and meta.xml match only at the archive root; a nested one falls through to the
  // .xml rule below.
  if (lower == "content.xml") return PartKind::kOdfContent;
  if (lower == "docprops/core.xml") return PartKind::kCoreProperties;
  if (lower == "meta.xml") return PartKind::kOdfMeta;
  if (lower.ends_with(".xhtml") || lower.ends_with(".html") || lower.ends_with(".htm")) return PartKind::kXhtml;
  if (lower.ends_with(".txt") || lower.ends_with(".csv") || lower.ends_with(".md")) return PartKind::kPlainText;
  // .html and .txt members are handled above, so only XML left over and not listed as layout or
  // settings is read for its character data.
  if (lower.ends_with(".xml") && !IsKnownNonTextXml(lower)) return PartKind::kOtherXml;
  return PartKind::kNone;
}

std::optional<DocumentKind> DocumentKindOfName(std::string_view name) {
  // The prefixes are compared as given, with no lower-casing, unlike PartKindOfName.
  if (name.starts_with("word/")) return DocumentKind::kDocx;
  if (name.starts_with("xl/")) return DocumentKind::kXlsx;
  if (name.starts_with("ppt/")) return DocumentKind::kPptx;
  return std::nullopt;
}

std::optional<DocumentKind> DocumentKindOfMimetype(std::string_view content) {
  constexpr std::string_view kPrefix = "application/vnd.oasis.opendocument.";
  if (!content.starts_with(kPrefix)) return std::nullopt;
  const std::string_view rest = content.substr(kPrefix.size());
  // Only the exact names: a template (text-template) or a drawing is not one of the three.
  if (rest == "text") return DocumentKind::kOdt;
  if (rest == "spreadsheet") return DocumentKind::kOds;
  if (rest == "presentation") return DocumentKind::kOdp;
  return std::nullopt;
}

}  // namespace orlamo::documents

/*
 * Collects a PDF's object bodies, CMap streams and form resources as they arrive, and turns the
 * text operations of content streams into lines passed to the line callback. AddObject and
 * AddStream only store raw data and buffer text operations. Flush does the decoding: it first
 * indexes which font names each content stream uses, then walks the operations, tracking the
 * current font, the geometry and where the last string ended on the line. Parsed objects, fonts
 * and ToUnicode maps are built lazily during a Flush and dropped at its end, while raw objects
 * stay, so a later Flush sees every object received so far.
 */
#include "dravik/recovery/documents/pdf_document.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "dravik/recovery/documents/pdf_content_text.h"
#include "dravik/recovery/documents/pdf_encoding.h"
#include "dravik/recovery/documents/pdf_line.h"
#include "dravik/recovery/documents/pdf_to_unicode.h"

namespace orlamo::documents {
namespace {

// Caps on what is kept: one object, all objects together, all CMap text, the number of form
// resource dictionaries and their total Weight; anything past a cap is dropped without notice.
constexpr std::size_t kMaxObjectBytes = 256 * 1024;
constexpr std::size_t kMaxAllObjectBytes = 8u << 20;
constexpr std::size_t kMaxAllCmapBytes = 8u << 20;
constexpr std::size_t kMaxForms = 4096;
constexpr std::size_t kMaxFormResourceWeight = 1 << 20;
// All the ToUnicode maps of one decoding together; and all the widths.
constexpr std::size_t kMaxMapEntries = 1 << 20;
constexpr std::size_t kMaxWidthEntries = 1 << 20;
// A blank between two strings on one line wider than this, in thousandths of
// the font size, is a word space. Spaces are 200 to 333 thousandths wide;
// positioning within a word stays under 100.
constexpr double kGapSpaceThreshold = 150;
// Bounds how many number and offset pairs are read from one object stream's header.
constexpr std::size_t kMaxObjectsInStream = 100000;
// Reference chains deeper than this resolve to null, which also ends reference cycles.
constexpr int kMaxResolveDepth = 16;
// How many Parent links are followed when looking for inherited page resources.
constexpr int kMaxParents = 16;

// Empty values returned by reference when nothing is found, so callers get an object to query
// instead of a null pointer.
const PdfValue kNull;
const ToUnicodeMap kNoMap;

// About how many values and bytes a value holds, to bound what is kept.
std::size_t Weight(const PdfValue &value) {
  // Each value counts one plus its text bytes, recursively; an array with empty text holding names
  // with texts ab and c weighs 1 + (1+2) + (1+1) = 6.
  std::size_t weight = 1 + value.text.size();
  for (const PdfValue &item : value.items) weight += Weight(item);
  return weight;
}

std::int64_t IntegerOf(const PdfValue *value) {
  // A missing, non-number or non-integer value gives -1, which callers reject as negative.
  if (value == nullptr || value->kind != PdfValue::Kind::kNumber || !value->integer) return -1;
  return static_cast<std::int64_t>(value->number);
}

// Ligatures read as their letters, so that words can be found again.
void AppendExpanded(std::string &line, std::string_view text) {
  static constexpr std::string_view kLigatures[] = {"ff", "fi", "fl", "ffi", "ffl"};
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The bytes EF AC 80 to 84 are the UTF-8 form of U+FB00 to U+FB04; the last byte minus 0x80
    // indexes kLigatures, so EF AC 81 becomes fi and i skips the two continuation bytes.
    if (i + 2 < text.size() && text[i] == '\xEF' && text[i + 1] == '\xAC' &&
        static_cast<unsigned char>(text[i + 2]) >= 0x80 && static_cast<unsigned char>(text[i + 2]) <= 0x84) {
      line += kLigatures[static_cast<unsigned char>(text[i + 2]) - 0x80];
      i += 2;
    } else {
      line.push_back(text[i]);
    }
  }
}

}  // namespace

// Decoding state of one font dictionary, filled by FontFor and ReadWidths: whether it is Type0,
// its widths, its simple encoding and a ToUnicode map that may be shared with other fonts.
struct PdfDocument::Font {
  bool composite = false;
  // In thousandths of text space, by code (simple) or CID (composite with
  // Identity encoding); no widths: how far strings reach is unknown.
  bool hasWidths = false;
  double defaultWidth = 0;
  std::unordered_map<std::uint32_t, double> widths;
  // Codes without an entry take defaultWidth, which stays 0 for simple fonts and is DW or 1000 for
  // composite ones.
  double Width(std::uint32_t code) const {
    const auto found = widths.find(code);
    return found == widths.end() ? defaultWidth : found->second;
  }
  SimpleEncoding encoding{};
  std::shared_ptr<const ToUnicodeMap> shared;
  // Fonts without a ToUnicode map read through kNoMap, so Find and CodeLength are called without a
  // null check.
  const ToUnicodeMap &map() const { return shared ? *shared : kNoMap; }
};

PdfDocument::PdfDocument(LineOut lineOut) : lineOut_(std::move(lineOut)) {}

PdfDocument::~PdfDocument() = default;

void PdfDocument::AddObject(std::uint32_t number, std::string_view body) {
  // An object that would push the total over its cap is dropped, even when it would replace an
  // older body of the same number.
  if (body.size() > kMaxObjectBytes || objectBytes_ + body.size() > kMaxAllObjectBytes) return;
  auto [it, added] = objects_.try_emplace(number);
  // A later object of the same number is an update: it replaces the earlier one.
  objectBytes_ = objectBytes_ - it->second.size() + body.size();
  it->second.assign(body);
}

void PdfDocument::AddStream(std::uint32_t number, const PdfValue &dictionary, std::string_view data) {
  // Routing order matters: object streams are unpacked, then any stream containing begincmap is
  // kept as a CMap and not scanned for text, and only the rest are read as content.
  const PdfValue *type = dictionary.Find("Type");
  if (type != nullptr && type->IsName("ObjStm")) {
    AddObjectStream(dictionary, data);
    return;
  }
  if (data.find("begincmap") != std::string_view::npos) {
    if (cmapBytes_ + data.size() <= kMaxAllCmapBytes) {
      cmapBytes_ += data.size();
      cmaps_[number].assign(data);
    }
    return;
  }
  // A stream with its own Resources is a form; its resources are kept so IndexPages can give that
  // content stream its own font names.
  if (const PdfValue *resources = dictionary.Find("Resources");
      resources != nullptr && formResources_.size() < kMaxForms) {
    const std::size_t weight = Weight(*resources);
    if (formResourceWeight_ + weight <= kMaxFormResourceWeight) {
      formResourceWeight_ += weight;
      formResources_[number] = *resources;
    }
  }
  // A kContent marker names the stream for the operations after it; if the stream yields no text
  // operations, the marker is cut back so the stream leaves nothing buffered.
  const std::size_t before = ops_.Size();
  ops_.Content(number);
  const std::size_t marked = ops_.Size();
  ReadContentText(data, ops_);
  if (ops_.Size() == marked) ops_.Truncate(before);
  // Past the buffer bound, the text is decoded now with only the fonts and maps received so far.
  if (ops_.Size() > kMaxBufferedTextOps) Flush();
}

void PdfDocument::AddObjectStream(const PdfValue &dictionary, std::string_view data) {
  // N pairs of object number and offset come before First, and offsets count from First. Example:
  // N=2, First=12 and a header of 5 0 6 30 put object 5 at bytes 0 to 30 of the objects and object
  // 6 from 30 to the end.
  const std::int64_t count = IntegerOf(dictionary.Find("N"));
  const std::int64_t first = IntegerOf(dictionary.Find("First"));
  if (count <= 0 || first < 0 || static_cast<std::uint64_t>(first) > data.size()) return;
  PdfLexer lexer(data.substr(0, static_cast<std::size_t>(first)));
  std::vector<std::pair<std::uint64_t, std::uint32_t>> entries;  // offset, object number
  PdfToken number;
  PdfToken offset;
  for (std::int64_t i = 0; i < count && entries.size() < kMaxObjectsInStream; ++i) {
    if (!lexer.Next(number) || !lexer.Next(offset)) break;
    // A non-integer or negative token ends the header; the pairs read before it are kept.
    if (!number.integer || !offset.integer || number.number < 0 || offset.number < 0) break;
    entries.emplace_back(static_cast<std::uint64_t>(offset.number), static_cast<std::uint32_t>(number.number));
  }
  // Sorting by offset lets each object end where the next begins, whatever order the header listed
  // them in.
  std::sort(entries.begin(), entries.end());
  const std::string_view objects = data.substr(static_cast<std::size_t>(first));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::uint64_t from = entries[i].first;
    const std::uint64_t to = i + 1 < entries.size() ? entries[i + 1].first : objects.size();
    // Offsets past the data are skipped; equal offsets give an empty body.
    if (from >= objects.size() || to < from) continue;
    AddObject(entries[i].second, objects.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
  }
}

const PdfValue &PdfDocument::Object(std::uint32_t number) {
  // Parsed values are cached in parsed_; unordered_map keeps element references stable across
  // inserts, so returned references stay valid until Flush clears the cache.
  if (auto found = parsed_.find(number); found != parsed_.end()) return found->second;
  const auto raw = objects_.find(number);
  // An unknown number yields the shared null and is not cached.
  if (raw == objects_.end()) return kNull;
  return parsed_.emplace(number, ParsePdfValue(raw->second)).first->second;
}

const PdfValue &PdfDocument::Resolve(const PdfValue &value, int depth) {
  if (value.kind != PdfValue::Kind::kRef) return value;
  if (depth >= kMaxResolveDepth) return kNull;
  return Resolve(Object(value.object), depth + 1);
}

PdfDocument::FontNames PdfDocument::FontsOf(const PdfValue &resources) {
  FontNames names;
  // Resources and their Font entry may each be a reference or a dictionary; dictionary items
  // alternate key and value, and only fonts given by reference are indexed, since FontFor loads
  // fonts by object number.
  const PdfValue *fonts = Resolve(resources).Find("Font");
  if (fonts == nullptr) return names;
  const PdfValue &dict = Resolve(*fonts);
  if (dict.kind != PdfValue::Kind::kDict) return names;
  for (std::size_t i = 0; i + 1 < dict.items.size(); i += 2) {
    if (dict.items[i + 1].kind == PdfValue::Kind::kRef) names.emplace(dict.items[i].text, dict.items[i + 1].object);
  }
  return names;
}

// Pages name their content streams and their fonts; a page without
// resources of its own takes its parent's.
void PdfDocument::IndexPages(std::unordered_map<std::uint32_t, FontNames> &byContent, FontNames &anyPage) {
  for (const auto &[number, raw] : objects_) {
    // A plain text search skips parsing objects that cannot name fonts or contents.
    if (raw.find("/Font") == std::string::npos && raw.find("/Contents") == std::string::npos) continue;
    const PdfValue &object = Object(number);
    // An object with a Font entry is itself read as resources; its fonts join anyPage, where
    // whichever object is reached first keeps a name.
    if (const PdfValue *fonts = object.Find("Font"); fonts != nullptr) {
      for (auto &[name, font] : FontsOf(object)) anyPage.emplace(name, font);
    }
    const PdfValue *contents = object.Find("Contents");
    if (contents == nullptr) continue;
    const PdfValue *resources = object.Find("Resources");
    const PdfValue *node = &object;
    // Inheritance follows at most kMaxParents Parent links; a page whose chain holds no Resources
    // gives its streams no font names.
    for (int up = 0; resources == nullptr && up < kMaxParents; ++up) {
      const PdfValue *parent = node->Find("Parent");
      if (parent == nullptr) break;
      node = &Resolve(*parent);
      resources = node->Find("Resources");
    }
    if (resources == nullptr) continue;
    FontNames names = FontsOf(*resources);
    for (auto &[name, font] : names) anyPage.emplace(name, font);
    // Contents may be one stream reference, an inline array, or a reference to an array of stream
    // references; each stream gets a copy of the page's names.
    const PdfValue *list = contents;
    if (contents->kind == PdfValue::Kind::kRef && Resolve(*contents).kind == PdfValue::Kind::kArray) {
      list = &Resolve(*contents);
    }
    if (list->kind == PdfValue::Kind::kRef) byContent[list->object] = names;
    for (const PdfValue &item : list->items) {
      if (item.kind == PdfValue::Kind::kRef) byContent[item.object] = names;
    }
  }
  // Forms are indexed last, so a form's own names replace any page names given to the same stream
  // number.
  for (const auto &[number, resources] : formResources_) {
    FontNames names = FontsOf(resources);
    for (auto &[name, font] : names) anyPage.emplace(name, font);
    byContent[number] = std::move(names);
  }
}

const PdfDocument::Font *PdfDocument::FontFor(std::uint32_t number) {
  // A cached null stands for an object that is not a dictionary, so it is not looked up again.
  if (auto found = fonts_.find(number); found != fonts_.end()) return found->second.get();
  const PdfValue &dict = Object(number);
  if (dict.kind != PdfValue::Kind::kDict) return fonts_.emplace(number, nullptr).first->second.get();
  auto font = std::make_unique<Font>();
  const PdfValue *subtype = dict.Find("Subtype");
  font->composite = subtype != nullptr && subtype->IsName("Type0");
  if (const PdfValue *map = dict.Find("ToUnicode"); map != nullptr && map->kind == PdfValue::Kind::kRef) {
    font->shared = MapFor(map->object);
  }
  // The encoding starts as the default base; a name, or an Encoding dictionary's BaseEncoding,
  // replaces it, and Differences are applied on top.
  font->encoding = BaseEncoding("");
  if (const PdfValue *encodingRef = dict.Find("Encoding"); encodingRef != nullptr) {
    const PdfValue &encoding = Resolve(*encodingRef);
    if (encoding.kind == PdfValue::Kind::kName) font->encoding = BaseEncoding(encoding.text);
    if (encoding.kind == PdfValue::Kind::kDict) {
      if (const PdfValue *base = encoding.Find("BaseEncoding");
          base != nullptr && base->kind == PdfValue::Kind::kName) {
        font->encoding = BaseEncoding(base->text);
      }
      if (const PdfValue *differences = encoding.Find("Differences"))
        ApplyDifferences(Resolve(*differences), font->encoding);
    }
  }
  ReadWidths(dict, *font);
  return fonts_.emplace(number, std::move(font)).first->second.get();
}

void PdfDocument::ReadWidths(const PdfValue &dict, Font &font) {
  // One budget serves every font read in one Flush; codes outside 0 to 0xFFFF and non-numeric
  // widths are skipped without spending it.
  auto put = [&](std::int64_t code, const PdfValue &width) {
    if (widthEntriesLeft_ == 0 || code < 0 || code > 0xFFFF || width.kind != PdfValue::Kind::kNumber) return;
    --widthEntriesLeft_;
    font.widths[static_cast<std::uint32_t>(code)] = width.number;
  };
  if (!font.composite) {
    // Type 3 widths are in the font's own glyph space, not thousandths.
    if (const PdfValue *subtype = dict.Find("Subtype"); subtype != nullptr && subtype->IsName("Type3")) return;
    const PdfValue *widths = dict.Find("Widths");
    const std::int64_t first = IntegerOf(dict.Find("FirstChar"));
    if (widths == nullptr || first < 0) return;
    const PdfValue &list = Resolve(*widths);
    // Widths[i] belongs to code FirstChar + i; at most 256 entries are read.
    for (std::size_t i = 0; i < list.items.size() && i < 256; ++i)
      put(first + static_cast<std::int64_t>(i), Resolve(list.items[i]));
    // If the budget ran out before any entry was stored, the font has no widths and Decode gives
    // no reach.
    font.hasWidths = !font.widths.empty();
    return;
  }
  // CIDs are the codes only under an Identity encoding.
  const PdfValue *encoding = dict.Find("Encoding");
  if (encoding == nullptr || !(encoding->IsName("Identity-H") || encoding->IsName("Identity-V"))) return;
  const PdfValue *descendants = dict.Find("DescendantFonts");
  if (descendants == nullptr) return;
  const PdfValue &list = Resolve(*descendants);
  if (list.kind != PdfValue::Kind::kArray || list.items.empty()) return;
  const PdfValue &cidFont = Resolve(list.items[0]);
  // 1000 is the width of CIDs not listed when DW is absent.
  font.defaultWidth = 1000;
  if (const PdfValue *dw = cidFont.Find("DW"); dw != nullptr && dw->kind == PdfValue::Kind::kNumber) {
    font.defaultWidth = dw->number;
  }
  font.hasWidths = true;
  const PdfValue *w = cidFont.Find("W");
  if (w == nullptr) return;
  const std::vector<PdfValue> &items = Resolve(*w).items;
  // Runs of `first [w1 w2 ...]` and `first last w`.
  for (std::size_t i = 0; i + 1 < items.size();) {
    const std::int64_t first = IntegerOf(&items[i]);
    const PdfValue &next = Resolve(items[i + 1]);
    if (next.kind == PdfValue::Kind::kArray) {
      for (std::size_t k = 0; k < next.items.size(); ++k) put(first + static_cast<std::int64_t>(k), next.items[k]);
      i += 2;
    } else if (i + 2 < items.size()) {
      const std::int64_t last = IntegerOf(&next);
      // A negative or missing first skips the run; the loop also stops at the budget or at 0xFFFF,
      // so a huge last cannot run on.
      for (std::int64_t code = first; first >= 0 && code <= last && code <= 0xFFFF && widthEntriesLeft_ > 0; ++code) {
        put(code, items[i + 2]);
      }
      i += 3;
    } else {
      break;
    }
  }
}

// Fonts may share one map; each is read once, and all of them together
// hold a bounded number of entries.
std::shared_ptr<const ToUnicodeMap> PdfDocument::MapFor(std::uint32_t cmap) {
  // A CMap that was never received caches a null map too, and fonts naming it read through kNoMap.
  if (auto found = maps_.find(cmap); found != maps_.end()) return found->second;
  std::shared_ptr<const ToUnicodeMap> map;
  if (auto text = cmaps_.find(cmap); text != cmaps_.end() && mapEntriesLeft_ > 0) {
    auto parsed = std::make_shared<ToUnicodeMap>(
        ToUnicodeMap::Parse(text->second, std::min(mapEntriesLeft_, kMaxToUnicodeEntries)));
    mapEntriesLeft_ -= std::min(mapEntriesLeft_, parsed->Size());
    map = std::move(parsed);
  }
  maps_.emplace(cmap, map);
  return map;
}

std::optional<double> PdfDocument::Decode(const Font *font, std::string_view bytes, const TextGeometry &geometry,
                                          bool spaced, std::string &line) {
  std::string text;
  double glyphs = 0;   // thousandths of text space
  double spacing = 0;  // text space
  // Per character: its width in thousandths goes to glyphs; Tc, plus Tw for a one-byte code 0x20
  // only, goes to spacing in text space; spaced shows add a space after each character.
  auto character = [&](std::uint32_t code, std::size_t length) {
    if (font != nullptr) glyphs += font->Width(code);
    spacing += geometry.charSpacing + (length == 1 && code == 0x20 ? geometry.wordSpacing : 0);
    if (spaced) text.push_back(' ');
  };
  if (font == nullptr) {
    // A font never found: two-byte glyph codes show as zero bytes; those are
    // left out rather than read as characters.
    if (bytes.find('\0') != std::string_view::npos) {
      glyphsUnmapped_ = true;
      return std::nullopt;
    }
    // Without a font, bytes read through the default base encoding; codes mapping to 0 add no text
    // but still count for spacing.
    const SimpleEncoding encoding = BaseEncoding("");
    for (char c : bytes) {
      if (const char32_t code = encoding[static_cast<unsigned char>(c)]) AppendUtf8(text, code);
      character(static_cast<unsigned char>(c), 1);
    }
  } else if (font->composite) {
    // An empty map means no code of this font can be read as a character.
    if (font->map().Empty()) glyphsUnmapped_ = true;
    for (std::size_t pos = 0; pos < bytes.size();) {
      // The map decides each code's byte length, 2 when it does not know, clamped to the bytes
      // left; bytes combine high first, so 01 41 gives code 0x0141.
      const std::size_t length = std::min(font->map().CodeLength(bytes.substr(pos), 2), bytes.size() - pos);
      std::uint32_t code = 0;
      for (std::size_t i = 0; i < length; ++i) code = (code << 8) | static_cast<unsigned char>(bytes[pos + i]);
      if (const std::string *mapped = font->map().Find(code, length)) {
        text += *mapped;
      } else {
        glyphsUnmapped_ = true;
      }
      character(code, length);
      pos += length;
    }
  } else {
    for (char c : bytes) {
      const auto code = static_cast<unsigned char>(c);
      // A ToUnicode entry wins over the encoding; a code with neither adds no text.
      if (const std::string *mapped = font->map().Find(code, 1)) {
        text += *mapped;
      } else if (font->encoding[code] != 0) {
        AppendUtf8(text, font->encoding[code]);
      }
      character(code, 1);
    }
  }
  // Character spacing sets characters apart, not the string from what follows.
  if (spaced && !text.empty() && text.back() == ' ') text.pop_back();
  // A line without breaks is cut later; what is past its cut need not be kept.
  if (line.size() < 4 * kMaxPdfLineBytes) AppendExpanded(line, text);
  // Without widths the reach is unknown. Example: glyphs 1500, font size 12, spacing 0.5 and
  // horizontal scale 1 give 1500 / 1000 * 12 + 0.5 = 18.5.
  if (font == nullptr || !font->hasWidths) return std::nullopt;
  return (glyphs / 1000 * geometry.fontSize + spacing) * geometry.horizontalScale;
}

void PdfDocument::Flush() {
  if (ops_.Empty()) return;
  // Budgets reset on each Flush because fonts and maps are rebuilt from scratch each time.
  mapEntriesLeft_ = kMaxMapEntries;
  widthEntriesLeft_ = kMaxWidthEntries;
  std::unordered_map<std::uint32_t, FontNames> byContent;
  FontNames anyPage;
  IndexPages(byContent, anyPage);
  const FontNames *names = nullptr;
  const Font *font = nullptr;
  std::string line;
  TextGeometry geometry;
  double x = 0;  // where the last string ended on the page
  bool xKnown = false;
  // Lines are cleaned and only non-empty ones are passed on; the position is forgotten, so the
  // first string of the next line never adds a gap space.
  auto endLine = [&]() {
    std::string clean = CleanPdfLine(line);
    if (!clean.empty()) lineOut_(clean);
    line.clear();
    xKnown = false;
  };
  auto space = [&]() {
    // Never doubles a space and never starts a line with one.
    if (!line.empty() && line.back() != ' ') line.push_back(' ');
  };
  TextOp op;
  for (std::size_t pos = 0; ops_.Next(pos, op);) {
    switch (op.kind) {
      // Each stream starts a new line and has no current font until it selects one.
      case TextOpKind::kContent: {
        endLine();
        const auto found = byContent.find(op.object);
        names = found == byContent.end() ? nullptr : &found->second;
        font = nullptr;
        break;
      }
      case TextOpKind::kFont: {
        const std::string name(op.bytes);
        std::optional<std::uint32_t> object;
        if (names != nullptr) {
          if (auto found = names->find(name); found != names->end()) object = found->second;
        }
        // Falls back to a page font of the same name, for streams whose own resources were not
        // found.
        if (!object) {
          if (auto found = anyPage.find(name); found != anyPage.end()) object = found->second;
        }
        font = object ? FontFor(*object) : nullptr;
        break;
      }
      case TextOpKind::kShow:
      case TextOpKind::kSpacedShow: {
        const std::optional<double> reach = Decode(font, op.bytes, geometry, op.kind == TextOpKind::kSpacedShow, line);
        // Once one string's reach is unknown, x stays unknown until the next position.
        xKnown = xKnown && reach;
        // Reach is in text space; scale turns it into the units that positions use.
        if (xKnown) x += *reach * geometry.scale;
        break;
      }
      case TextOpKind::kSpace:
        space();
        break;
      case TextOpKind::kLine:
        endLine();
        break;
      case TextOpKind::kGeometry:
        geometry = op.geometry;
        break;
      case TextOpKind::kAt: {
        // A blank from where the last string ended to where this one starts.
        const double em = std::fabs(geometry.fontSize * geometry.horizontalScale * geometry.scale);
        // Example: font size 10 and both scales 1 give em 10, so the threshold is 150 * 10 / 1000
        // = 1.5 units; a string starting 2 units past the last end gets a space first.
        if (xKnown && em > 0 && (op.value - x) * 1000 > kGapSpaceThreshold * em) space();
        x = op.value;
        xKnown = true;
        break;
      }
      case TextOpKind::kKern:
        // A TJ number moves what follows left by that many thousandths of the font size: 500 at
        // size 10 with both scales 1 pulls x back 5 units.
        x -= op.value / 1000 * geometry.fontSize * geometry.horizontalScale * geometry.scale;
        break;
    }
  }
  // The last line is emitted; the decoding caches are cleared, but objects, CMaps and forms stay
  // for a later Flush.
  endLine();
  ops_.Clear();
  parsed_.clear();
  fonts_.clear();
  maps_.clear();
}

}  // namespace orlamo::documents

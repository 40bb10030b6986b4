#include "dravik/recovery/documents/rtf_scanner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "dravik/recovery/documents/binary_stretch.h"
#include "dravik/recovery/documents/code_pages.h"
#include "dravik/recovery/documents/markup_line.h"
#include "dravik/recovery/documents/stream_scanner.h"

namespace orlamo::documents {
namespace {

constexpr std::string_view kSignature = "{\\rtf";
// Bounds groups_; a deeper '{' ends the document as partial.
constexpr std::size_t kMaxDepth = 256;
// Letters of a control word past this count are dropped.
constexpr std::size_t kMaxWord = 32;
// Digits past the tenth are counted but not added to the value.
constexpr int kMaxParamDigits = 10;
// \binN data is skipped, never kept; a larger N is a broken length.
constexpr std::uint64_t kMaxBin = 64ull * 1024 * 1024;
constexpr std::size_t kMaxFonts = 256;

enum class Action {
  kLineEnd,
  kTab,
  kChar,
  kSkipGroup,
  kUnicode,
  kFallbackCount,
  kAnsiCodePage,
  kCodePage,
  kBin,
  kFont,
  kFontCharset,
  kFontCodePage,
  kDefaultFont,
};

struct Word {
  std::string_view name;
  Action action;
  char32_t value = 0;  // the character of kChar, the code page of kCodePage
};

// Sorted by name for the binary search.
constexpr Word kWords[] = {
    {"ansi", Action::kCodePage, 1252},
    {"ansicpg", Action::kAnsiCodePage},
    {"bin", Action::kBin},
    {"bullet", Action::kChar, 0x2022},
    {"cell", Action::kTab},
    {"colorschememapping", Action::kSkipGroup},
    {"colortbl", Action::kSkipGroup},
    {"cpg", Action::kFontCodePage},
    {"datafield", Action::kSkipGroup},
    {"datastore", Action::kSkipGroup},
    {"deff", Action::kDefaultFont},
    {"emdash", Action::kChar, 0x2014},
    {"emspace", Action::kChar, 0x2003},
    {"endash", Action::kChar, 0x2013},
    {"enspace", Action::kChar, 0x2002},
    {"f", Action::kFont},
    {"fcharset", Action::kFontCharset},
    {"fldinst", Action::kSkipGroup},
    {"fonttbl", Action::kSkipGroup},
    {"generator", Action::kSkipGroup},
    {"info", Action::kSkipGroup},
    {"latentstyles", Action::kSkipGroup},
    {"ldblquote", Action::kChar, 0x201C},
    {"line", Action::kLineEnd},
    {"listoverridetable", Action::kSkipGroup},
    {"listtable", Action::kSkipGroup},
    {"lquote", Action::kChar, 0x2018},
    {"nestcell", Action::kTab},
    {"nonshppict", Action::kSkipGroup},
    {"objdata", Action::kSkipGroup},
    {"object", Action::kSkipGroup},
    {"page", Action::kLineEnd},
    {"par", Action::kLineEnd},
    {"pc", Action::kCodePage, 437},
    {"pca", Action::kCodePage, 850},
    {"pict", Action::kSkipGroup},
    {"rdblquote", Action::kChar, 0x201D},
    {"revtbl", Action::kSkipGroup},
    {"row", Action::kLineEnd},
    {"rquote", Action::kChar, 0x2019},
    {"rsidtbl", Action::kSkipGroup},
    {"sect", Action::kLineEnd},
    {"stylesheet", Action::kSkipGroup},
    {"tab", Action::kTab},
    {"themedata", Action::kSkipGroup},
    {"u", Action::kUnicode},
    {"uc", Action::kFallbackCount},
    {"xmlnstbl", Action::kSkipGroup},
};

static_assert(std::is_sorted(std::begin(kWords), std::end(kWords),
                             [](const Word &a, const Word &b) { return a.name < b.name; }));

// Binary search over kWords; null for a word the scanner ignores.
const Word *FindWord(std::string_view name) {
  const auto *end = std::end(kWords);
  const auto *it =
      std::lower_bound(std::begin(kWords), end, name, [](const Word &w, std::string_view n) { return w.name < n; });
  return it != end && it->name == name ? it : nullptr;
}

int HexValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsLetter(std::uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

class RtfScanner final : public StreamScanner {
 public:
  explicit RtfScanner(DocumentSink &sink) : StreamScanner(sink, kSignature.size()), lines_(sink), line_(lines_) {}

 protected:
  // Every RTF document starts with '{', so only those offsets are tried; bytes.size() means there
  // are none in this buffer.
  std::size_t NextCandidate(std::span<const std::uint8_t> bytes, std::size_t from, std::uint64_t, int) const override {
    if (from >= bytes.size()) return bytes.size();
    const void *hit = std::memchr(bytes.data() + from, '{', bytes.size() - from);
    return hit ? static_cast<const std::uint8_t *>(hit) - bytes.data() : bytes.size();
  }

  Match MatchAt(std::span<const std::uint8_t> bytes) const override {
    // A signature cut off by the buffer's end, such as {\rt, matches as far as it goes and asks
    // for more.
    const std::size_t n = std::min(bytes.size(), kSignature.size());
    if (std::memcmp(bytes.data(), kSignature.data(), n) != 0) return Match::kNo;
    return n == kSignature.size() ? Match::kYes : Match::kNeedMore;
  }

  void Open(std::uint64_t offset) override {
    id_ = Sink().DocumentStarted(offset, DocumentKind::kRtf);
    lines_.SetDocument(id_);
    start_ = offset;
    state_ = State::kText;
    depth_ = 0;
    // Group 0 starts from defaults; every deeper group copies its parent when it opens.
    groups_[0] = Group{};
    page_ = CodePage::kWindows1252;
    fonts_.clear();
    fontTableFont_ = -1;
    defaultFont_ = -1;
    fallbackLeft_ = 0;
    highSurrogate_ = 0;
    stretch_.Reset();
    line_.Clear();
  }

  Step Consume(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const std::uint64_t at = offset + i;
      // \bin data is skipped in bulk, without passing through the state machine or BinaryStretch.
      // With binLeft_ at 10 and 4 bytes left, all 4 go and 6 remain for the next call.
      if (state_ == State::kBin) {
        const std::uint64_t skip = std::min<std::uint64_t>(binLeft_, bytes.size() - i);
        binLeft_ -= skip;
        // Minus one, because the loop's ++i moves past the last skipped byte.
        i += skip - 1;
        if (binLeft_ == 0) state_ = State::kText;
        continue;
      }
      // While the bytes look calm, the current line position is remembered, so a later bad stretch
      // can drop the text it produced.
      if (stretch_.Calm()) cleanLine_ = line_.Here();
      if (stretch_.Bad(at, bytes[i])) {
        line_.Rewind(cleanLine_);
        // The document ends where its clean bytes ended, as partial; the consumed count includes
        // this byte.
        End(stretch_.CleanEnd(), DocumentState::kPartial);
        return {i + 1, true, stretch_.CleanEnd()};
      }
      if (Put(bytes[i])) {
        // ended_ holds kComplete or kPartial, set by the group handler that ended the document.
        End(at + 1, ended_);
        return {i + 1, true, at + 1};
      }
    }
    return {bytes.size(), false, 0};
  }

  // The input broke off before the outer group closed.
  void Close(std::uint64_t end, Break) override { End(end, DocumentState::kPartial); }

 private:
  enum class State { kText, kEscape, kWord, kParam, kHex1, kHex2, kBin };
  struct Group {
    bool skip = false;
    std::uint8_t fallback = 1;  // \ucN: characters that stand in for each \uN
    bool fontTable = false;
    long font = -1;  // \fN in force
  };
  struct Font {
    long number = 0;
    CodePage page = CodePage::kWindows1252;
  };

  // One byte of the document; true when the document ends with it.
  bool Put(std::uint8_t c) {
    switch (state_) {
      case State::kText:
        return PutText(c);
      case State::kEscape:
        return PutEscape(c);
      case State::kWord:
        // Letters past kMaxWord are swallowed, so an overlong word still ends at its first
        // non-letter.
        if (IsLetter(c) && wordLength_ < kMaxWord) {
          word_[wordLength_++] = static_cast<char>(c);
          return false;
        }
        if (IsLetter(c)) return false;
        if (c == '-' || (c >= '0' && c <= '9')) {
          state_ = State::kParam;
          negative_ = c == '-';
          param_ = negative_ ? 0 : c - '0';
          digits_ = negative_ ? 0 : 1;
          hasParam_ = !negative_;
          return false;
        }
        return FinishWord(c);
      case State::kParam:
        if (c >= '0' && c <= '9') {
          if (digits_ < kMaxParamDigits) param_ = param_ * 10 + (c - '0');
          ++digits_;
          hasParam_ = true;
          return false;
        }
        return FinishWord(c);
      case State::kHex1:
      case State::kHex2:
        return PutHex(c);
      case State::kBin:
        return false;
    }
    return false;
  }

  bool PutText(std::uint8_t c) {
    switch (c) {
      case '{':
        return OpenGroup();
      case '}':
        return CloseGroup();
      case '\\':
        state_ = State::kEscape;
        return false;
      // Raw CR and LF carry no text; lines end at \par and the other kLineEnd words.
      case '\r':
      case '\n':
        return false;
      case '\t':
        Text('\t');
        return false;
      default:
        // Other bytes are decoded through the code page of the font in force.
        Text(SingleByteChar(Page(), c));
        return false;
    }
  }

  bool PutEscape(std::uint8_t c) {
    state_ = State::kText;
    if (IsLetter(c)) {
      state_ = State::kWord;
      word_[0] = static_cast<char>(c);
      wordLength_ = 1;
      hasParam_ = false;
      param_ = 0;
      return false;
    }
    switch (c) {
      case '\'':
        state_ = State::kHex1;
        hex_ = 0;
        break;
      case '*':
        // \* marks the group as skipped: nothing in it or its subgroups becomes text.
        groups_[depth_].skip = true;
        break;
      case '~':
        Text(0xA0);
        break;
      case '_':
        Text('-');
        break;
      case '\r':
      case '\n':
        // A backslash before a raw line break counts as a line end.
        LineEnd();
        break;
      case '\\':
      case '{':
      case '}':
        Text(c);
        break;
      default:  // \- optional hyphen, \| \: index marks
        break;
    }
    return false;
  }

  bool PutHex(std::uint8_t c) {
    const int value = HexValue(c);
    // \'e9 gives 14 * 16 + 9 = 0xE9, decoded through the current page. On a non-hex byte, a first
    // digit already read is lost.
    if (value < 0) {  // a broken escape: the byte is read as it stands
      state_ = State::kText;
      return PutText(c);
    }
    hex_ = hex_ * 16 + value;
    if (state_ == State::kHex1) {
      state_ = State::kHex2;
      return false;
    }
    state_ = State::kText;
    Text(SingleByteChar(Page(), static_cast<std::uint8_t>(hex_)));
    return false;
  }

  // The byte after a control word: a space is its delimiter, anything else
  // is read as it stands.
  bool FinishWord(std::uint8_t c) {
    state_ = State::kText;
    const long param = negative_ ? -param_ : param_;
    Apply(std::string_view(word_.data(), wordLength_), param);
    // A space only delimits the word and is dropped. Any other byte after \bin is already the
    // first of its data.
    if (c == ' ') return false;
    if (state_ != State::kBin) return PutText(c);
    if (--binLeft_ == 0) state_ = State::kText;
    return false;
  }

  void Apply(std::string_view name, long param) {
    const Word *word = FindWord(name);
    if (!word) return;
    Group &group = groups_[depth_];
    switch (word->action) {
      case Action::kLineEnd:
        // Line ends are kept out of skipped groups here; tab and character words are held back by
        // Text instead.
        if (!group.skip) LineEnd();
        break;
      case Action::kTab:
        Text('\t');
        break;
      case Action::kChar:
        Text(word->value);
        break;
      case Action::kSkipGroup:
        group.skip = true;
        if (name == "fonttbl") group.fontTable = true;
        break;
      case Action::kFont:
        // Inside the font table, \fN says which font the following \fcharset or \cpg describes;
        // elsewhere it chooses the group's font.
        if (group.fontTable) {
          fontTableFont_ = param;
        } else {
          group.font = param;
        }
        break;
      case Action::kFontCharset:
        if (group.fontTable) SetFontPage(PageOfCharset(param));
        break;
      case Action::kDefaultFont:
        defaultFont_ = param;
        break;
      case Action::kFontCodePage:
        if (group.fontTable) SetFontPage(CodePageFromNumber(param));
        break;
      case Action::kUnicode:
        Unicode(param);
        break;
      case Action::kFallbackCount:
        group.fallback = static_cast<std::uint8_t>(std::clamp(param, 0L, 255L));
        break;
      case Action::kAnsiCodePage:
        if (auto page = CodePageFromNumber(param)) page_ = *page;
        break;
      case Action::kCodePage:
        // The word's value is a code page number: \pc gives 437.
        page_ = *CodePageFromNumber(word->value);
        break;
      case Action::kBin:
        // Only a positive \binN skips data, capped at 64 MiB; \bin or \bin0 skips nothing.
        binLeft_ = hasParam_ && param > 0 ? std::min<std::uint64_t>(param, kMaxBin) : 0;
        if (binLeft_ > 0) state_ = State::kBin;
        break;
    }
  }

  // The code page a font's \fcharsetN stands for, where it names one.
  static std::optional<CodePage> PageOfCharset(long charset) {
    switch (charset) {
      case 0:
        return CodePage::kWindows1252;
      case 161:
        return CodePage::kWindows1253;
      case 162:
        return CodePage::kWindows1254;
      case 186:
        return CodePage::kWindows1257;
      case 204:
        return CodePage::kWindows1251;
      case 238:
        return CodePage::kWindows1250;
      case 255:
        return CodePage::kDos437;
      default:
        return std::nullopt;
    }
  }

  // The page is kept for the font the table describes. A repeat updates that entry, so a \cpg
  // after \fcharset wins; an unknown charset changes nothing.
  void SetFontPage(std::optional<CodePage> page) {
    if (!page) return;
    for (Font &font : fonts_) {
      if (font.number == fontTableFont_) {
        font.page = *page;
        return;
      }
    }
    if (fonts_.size() < kMaxFonts) fonts_.push_back(Font{fontTableFont_, *page});
  }

  // The page of the font in force, else the document's.
  CodePage Page() const {
    // The group's font, else \deffN, else the document page. A font the table gave no page also
    // falls back to the document page.
    const long number = groups_[depth_].font >= 0 ? groups_[depth_].font : defaultFont_;
    if (number < 0) return page_;
    for (const Font &font : fonts_) {
      if (font.number == number) return font.page;
    }
    return page_;
  }

  void Unicode(long param) {
    if (!hasParam_) return;
    char32_t value = static_cast<char32_t>(param < 0 ? param + 65536 : param) & 0xFFFF;
    // In a skipped group, neither the character nor its fallback count takes effect.
    if (groups_[depth_].skip) return;
    if (value >= 0xD800 && value <= 0xDBFF) {
      // With two high surrogates in a row, the first becomes U+FFFD; a low one with no high before
      // it also becomes U+FFFD.
      if (highSurrogate_) line_.Add(0xFFFD);
      highSurrogate_ = value;
    } else if (value >= 0xDC00 && value <= 0xDFFF) {
      line_.Add(highSurrogate_ ? 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (value - 0xDC00) : 0xFFFD);
      highSurrogate_ = 0;
    } else {
      Emit(value);
    }
    fallbackLeft_ = groups_[depth_].fallback;
  }

  void Text(char32_t c) {
    if (groups_[depth_].skip) return;
    if (fallbackLeft_ > 0) {
      --fallbackLeft_;
      return;
    }
    Emit(c);
  }

  void Emit(char32_t c) {
    // A high surrogate followed by anything but a low one is emitted as U+FFFD first.
    if (highSurrogate_) {
      line_.Add(0xFFFD);
      highSurrogate_ = 0;
    }
    line_.Add(c);
  }

  void LineEnd() {
    // A line end cancels any fallback still owed.
    fallbackLeft_ = 0;
    line_.End();
  }

  bool OpenGroup() {
    fallbackLeft_ = 0;
    // Too deep: the document stops here as partial instead of running past groups_.
    if (depth_ + 1 >= kMaxDepth) {
      ended_ = DocumentState::kPartial;
      return true;
    }
    // The child starts as a copy of its parent, whose entry stays untouched, so closing the child
    // restores the parent's state.
    groups_[depth_ + 1] = groups_[depth_];
    ++depth_;
    return false;
  }

  bool CloseGroup() {
    fallbackLeft_ = 0;
    // Depth 1 is the document's outermost group, so its '}' completes the document.
    if (depth_ <= 1) {
      ended_ = DocumentState::kComplete;
      return true;
    }
    --depth_;
    return false;
  }

  void End(std::uint64_t end, DocumentState state) {
    line_.End();
    DocumentSummary summary;
    summary.offset = start_;
    // The end offset never lies before the start offset.
    summary.end = std::max(end, start_);
    summary.kind = DocumentKind::kRtf;
    summary.state = state;
    Sink().DocumentEnded(id_, summary);
  }

  DocumentLines lines_;
  MarkupLine line_;
  DocumentId id_ = 0;
  std::uint64_t start_ = 0;
  State state_ = State::kText;
  std::array<Group, kMaxDepth> groups_{};
  std::size_t depth_ = 0;
  CodePage page_ = CodePage::kWindows1252;
  std::vector<Font> fonts_;  // those whose charset the font table gave
  long fontTableFont_ = -1;  // the font the font table describes
  long defaultFont_ = -1;
  std::array<char, kMaxWord> word_{};
  std::size_t wordLength_ = 0;
  long param_ = 0;
  int digits_ = 0;
  bool negative_ = false;
  bool hasParam_ = false;
  int hex_ = 0;
  // Bytes of \bin data still to skip.
  std::uint64_t binLeft_ = 0;
  int fallbackLeft_ = 0;
  // A high surrogate waiting for its low half.
  char32_t highSurrogate_ = 0;
  BinaryStretch stretch_;
  MarkupLine::Mark cleanLine_;  // the line before the stretch of control bytes under way
  DocumentState ended_ = DocumentState::kComplete;
};

}  // namespace

std::unique_ptr<DocumentScanner> MakeRtfScanner(DocumentSink &sink) { return std::make_unique<RtfScanner>(sink); }

}  // namespace orlamo::documents

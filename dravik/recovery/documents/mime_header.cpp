/*
 * Turns raw mail header values into UTF-8 text and reads Content-Type parameters.
 * DecodeHeaderValue scans for "=?" and asks ReadEncodedWord to parse a word there. The word's
 * payload goes through a Q or B transfer decode, then through AppendDecoded in the word's charset.
 * Plain stretches between words are decoded as UTF-8. ParseContentType uses HeaderParameter for
 * each parameter it needs.
 */
#include "dravik/recovery/documents/mime_header.h"

#include <algorithm>
#include <optional>

#include "dravik/recovery/documents/byte_decoder.h"
#include "dravik/recovery/documents/code_pages.h"
#include "dravik/recovery/documents/markup_line.h"
#include "dravik/recovery/documents/transfer_decoder.h"

namespace orlamo::documents {
namespace {

// RFC 2047 keeps an encoded-word under 76 characters; writers stretch that.
constexpr std::size_t kMaxEncodedWord = 1024;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

void AppendDecoded(std::string &out, std::string_view bytes, CodePage page) {
  ByteDecoder decoder(page);
  char32_t chars[ByteDecoder::kMaxOut];
  for (char byte : bytes) {
    const std::size_t count = decoder.Put(static_cast<std::uint8_t>(byte), chars);
    // A TAB the decoder gives out from Put becomes a space, so decoded header text carries no TABs
    // from this loop.
    for (std::size_t i = 0; i < count; ++i) AppendUtf8(out, chars[i] == '\t' ? U' ' : chars[i]);
  }
  const std::size_t count = decoder.Flush(chars);
  for (std::size_t i = 0; i < count; ++i) AppendUtf8(out, chars[i]);
}

// Q is quoted-printable with '_' for a space, within one header line.
std::string DecodeQ(std::string_view text) {
  std::string spaced(text);
  // The underscore is replaced before the quoted-printable decode, so an encoded "=5F" still gives
  // a literal underscore.
  std::replace(spaced.begin(), spaced.end(), '_', ' ');
  std::string bytes;
  TransferDecoder(TransferEncoding::kQuotedPrintable).Line(spaced, false, bytes);
  return bytes;
}

std::string DecodeB(std::string_view text) {
  std::string bytes;
  TransferDecoder(TransferEncoding::kBase64).Line(text, false, bytes);
  return bytes;
}

struct EncodedWord {
  std::size_t length = 0;  // of "=?...?=" in the raw value
  std::string text;        // UTF-8
};

// An encoded-word at the start of `raw`, if it is one.
std::optional<EncodedWord> ReadEncodedWord(std::string_view raw) {
  if (!raw.starts_with("=?")) return std::nullopt;
  // The search is limited to the first kMaxEncodedWord bytes, so a stray "=?" never scans the rest
  // of a long header.
  const std::string_view window = raw.substr(0, kMaxEncodedWord);
  const std::size_t charsetEnd = window.find('?', 2);
  // The charset must be followed by a one-letter encoding and a '?': in "=?utf-8?B?QQ==?=",
  // charsetEnd is 7, the encoding sits at 8 and a '?' at 9.
  if (charsetEnd == std::string_view::npos || charsetEnd + 2 >= window.size() || window[charsetEnd + 2] != '?') {
    return std::nullopt;
  }
  const char encoding = LowerAscii(window[charsetEnd + 1]);
  const std::size_t textEnd = window.find("?=", charsetEnd + 3);
  if ((encoding != 'q' && encoding != 'b') || textEnd == std::string_view::npos) return std::nullopt;
  std::string_view charset = window.substr(2, charsetEnd - 2);
  // "utf-8*en" keeps only "utf-8"; with no '*', find gives npos and the whole charset stays.
  charset = charset.substr(0, charset.find('*'));  // RFC 2231 language
  const std::string_view text = window.substr(charsetEnd + 3, textEnd - charsetEnd - 3);
  EncodedWord word;
  // For "=?utf-8?B?QQ==?=", textEnd is 14, so the word spans 16 bytes of the raw value.
  word.length = textEnd + 2;
  AppendDecoded(word.text, encoding == 'q' ? DecodeQ(text) : DecodeB(text),
                CodePageFromLabel(charset).value_or(CodePage::kUtf8));
  return word;
}

}  // namespace

std::string DecodeHeaderValue(std::string_view raw) {
  std::string out;
  std::size_t plainFrom = 0;
  std::size_t afterWord = std::string_view::npos;  // where the last encoded-word ended
  for (std::size_t i = 0; i < raw.size();) {
    const std::size_t hit = raw.find("=?", i);
    if (hit == std::string_view::npos) break;
    std::optional<EncodedWord> word = ReadEncodedWord(raw.substr(hit));
    if (!word) {
      // A "=?" that does not start a valid word stays in the plain text; the search goes on two
      // bytes later.
      i = hit + 2;
      continue;
    }
    const std::string_view between = raw.substr(plainFrom, hit - plainFrom);
    const bool onlySpace = between.find_first_not_of(" \t") == std::string_view::npos;
    // afterWord starts as npos, so leading text is always kept; "=?utf-8?Q?a?= =?utf-8?Q?b?="
    // gives "ab", because the single space lies between two words.
    if (!(afterWord == plainFrom && onlySpace)) AppendDecoded(out, between, CodePage::kUtf8);
    out += word->text;
    i = plainFrom = afterWord = hit + word->length;
  }
  // Whatever follows the last word, or the whole value if there was none, is decoded as plain
  // UTF-8.
  AppendDecoded(out, raw.substr(plainFrom), CodePage::kUtf8);
  return out;
}

std::string HeaderParameter(std::string_view value, std::string_view name) {
  std::size_t at = value.find(';');
  while (at != std::string_view::npos) {
    std::string_view rest = value.substr(at + 1);
    const std::size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const std::size_t equals = rest.find('=');
    // The key runs to '=' or, when there is none, to the end of the text; it is lower-cased so
    // that "Charset" matches a name given in lower case.
    std::string key(rest.substr(0, std::min(equals, rest.size())));
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
    std::transform(key.begin(), key.end(), key.begin(), LowerAscii);
    if (equals != std::string_view::npos && key == name) {
      std::string_view found = rest.substr(equals + 1);
      found.remove_prefix(std::min(found.find_first_not_of(" \t"), found.size()));
      // A quoted value runs to the next '"', or to the end if none closes it; no backslash escapes
      // are read.
      if (!found.empty() && found[0] == '"') {
        found.remove_prefix(1);
        return std::string(found.substr(0, found.find('"')));
      }
      found = found.substr(0, found.find_first_of("; \t"));
      return std::string(found);
    }
    // A quoted value may hold ';': step over it.
    std::size_t next = equals == std::string_view::npos ? 0 : equals + 1;
    // In `x; name="a;b"; charset=u`, the ';' inside the quotes is skipped, so the search for
    // charset goes on from the ';' after the closing quote.
    if (next < rest.size() && rest.substr(next).find_first_not_of(" \t") != std::string_view::npos &&
        rest[rest.find_first_not_of(" \t", next)] == '"') {
      const std::size_t close = rest.find('"', rest.find_first_not_of(" \t", next) + 1);
      next = close == std::string_view::npos ? rest.size() : close + 1;
    }
    const std::size_t semicolon = rest.find(';', next);
    if (semicolon == std::string_view::npos) break;
    // The offset of rest inside value gives the position of the next ';' in the whole value, for
    // the next round.
    at = (rest.data() - value.data()) + semicolon;
  }
  return {};
}

ContentType ParseContentType(std::string_view value) {
  ContentType type;
  std::string_view head = value.substr(0, value.find(';'));
  head.remove_prefix(std::min(head.find_first_not_of(" \t"), head.size()));
  head = head.substr(0, std::min(head.find_first_of(" \t"), head.size()));
  // Only the token before any blank or ';' is kept, capped at 128 bytes: " Text/Plain ; x" gives
  // "text/plain".
  type.type.assign(head.substr(0, 128));
  std::transform(type.type.begin(), type.type.end(), type.type.begin(), LowerAscii);
  type.charset = HeaderParameter(value, "charset").substr(0, 64);
  type.boundary = HeaderParameter(value, "boundary");
  std::string format = HeaderParameter(value, "format");
  std::string delsp = HeaderParameter(value, "delsp");
  std::transform(format.begin(), format.end(), format.begin(), LowerAscii);
  std::transform(delsp.begin(), delsp.end(), delsp.begin(), LowerAscii);
  type.flowed = format == "flowed";
  type.deleteSpace = delsp == "yes";
  // A boundary cut to kMaxBoundary is flagged, so later matching can tell it was shortened.
  if (type.boundary.size() > kMaxBoundary) {
    type.boundary.resize(kMaxBoundary);
    type.boundaryCut = true;
  }
  return type;
}

}  // namespace orlamo::documents

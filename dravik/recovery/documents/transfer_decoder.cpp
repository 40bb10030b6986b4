/*
 * Decodes a mail part's body lines back into the bytes its writer encoded. ParseTransferEncoding
 * picks the mode from a header value. TransferDecoder::Line sends each line to pass-through,
 * quoted-printable or base64 decoding and appends the result to the caller's buffer. Base64 keeps
 * a partial quantum in bits_ and count_ from one call to the next, so one decoder must get a
 * part's lines in order. Quoted-printable keeps no state between calls.
 */
#include "dravik/recovery/documents/transfer_decoder.h"

#include <algorithm>
#include <string>

namespace orlamo::documents {
namespace {

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

TransferEncoding ParseTransferEncoding(std::string_view value) {
  // Only the first 32 characters are lowered, ASCII letters only. The match is by substring and
  // quoted-printable is tried first, so any value containing "base64" counts as base64.
  std::string lower(value.substr(0, 32));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  if (lower.find("quoted-printable") != std::string::npos) return TransferEncoding::kQuotedPrintable;
  if (lower.find("base64") != std::string::npos) return TransferEncoding::kBase64;
  return TransferEncoding::kIdentity;
}

void TransferDecoder::Line(std::string_view line, bool complete, std::string &out) {
  switch (encoding_) {
    case TransferEncoding::kIdentity:
      out.append(line);
      if (complete) out.push_back('\n');
      return;
    case TransferEncoding::kQuotedPrintable:
      return QuotedPrintable(line, complete, out);
    case TransferEncoding::kBase64:
      return Base64(line, out);
  }
}

// Trailing white space is the transport's, not the text's; a '=' that ends
// the line joins it to the next.
void TransferDecoder::QuotedPrintable(std::string_view line, bool complete, std::string &out) const {
  // A line of only spaces and tabs gives npos, and npos + 1 wraps to 0, so the line becomes empty.
  if (complete) line = line.substr(0, line.find_last_not_of(" \t") + 1);
  // Only a complete line can end softly; a cut piece ending in '=' keeps it.
  const bool soft = complete && !line.empty() && line.back() == '=';
  if (soft) line.remove_suffix(1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '=' && i + 2 < line.size() && Hex(line[i + 1]) >= 0 && Hex(line[i + 2]) >= 0) {
      out.push_back(static_cast<char>(Hex(line[i + 1]) * 16 + Hex(line[i + 2])));
      i += 2;
    } else {
      out.push_back(line[i]);
    }
  }
  if (complete && !soft) out.push_back('\n');
}

void TransferDecoder::Base64(std::string_view line, std::string &out) {
  for (char c : line) {
    if (c == '=') {  // padding: the quantum ends short
      // Two characters hold 12 bits, one byte's worth above 4 spare bits. Three hold 18 bits: two
      // bytes above 2 spare bits, each truncated to 8 by the char cast. A second '=' finds count_
      // at 0 and adds nothing.
      if (count_ == 2) out.push_back(static_cast<char>(bits_ >> 4));
      if (count_ == 3) {
        out.push_back(static_cast<char>(bits_ >> 10));
        out.push_back(static_cast<char>(bits_ >> 2));
      }
      bits_ = 0;
      count_ = 0;
      continue;
    }
    const int value = Base64Value(c);
    // Characters outside the alphabet, such as spaces or a stray CR, are skipped without breaking
    // the quantum.
    if (value < 0) continue;
    bits_ = (bits_ << 6) | static_cast<std::uint32_t>(value);
    if (++count_ == 4) {
      out.push_back(static_cast<char>(bits_ >> 16));
      out.push_back(static_cast<char>(bits_ >> 8));
      out.push_back(static_cast<char>(bits_));
      bits_ = 0;
      count_ = 0;
    }
  }
}

}  // namespace orlamo::documents

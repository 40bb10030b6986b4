#pragma once
// The values of mail headers: encoded-words decoded in their charsets,
// and the parameters of Content-Type.

#include <string>
#include <string_view>

namespace orlamo::documents {

// A header's value (unfolded) as UTF-8: "=?charset?Q?...?=" and
// "=?charset?B?...?=" decoded, the white space between two of them
// dropped, raw 8-bit bytes read as UTF-8 or else windows-1252, TABs as spaces.
std::string DecodeHeaderValue(std::string_view raw);

struct ContentType {
  std::string type;      // "text/plain", lower case; empty when not given
  std::string charset;   // as given
  std::string boundary;  // at most kMaxBoundary characters
  bool boundaryCut = false;
  bool flowed = false;       // format=flowed: a line that ends in a space goes on in the next
  bool deleteSpace = false;  // delsp=yes: and that space is not the text's
};

inline constexpr std::size_t kMaxBoundary = 70;

ContentType ParseContentType(std::string_view value);

// The value of parameter `name` (lower case) in "x; name=value; ..." or
// "x; name=\"value\"", unquoted; empty when absent.
std::string HeaderParameter(std::string_view value, std::string_view name);

}  // namespace orlamo::documents

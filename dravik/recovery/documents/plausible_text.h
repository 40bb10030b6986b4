#pragma once
// Watches inflated output that should be a text part (XML or plain text) and
// tells when it stops looking like one. Inflating another file's clusters as
// if they went on a deflate stream seldom fails at once: the stream's codes
// turn any bits into the part's own characters, so the soup is caught by its
// shape instead: control characters, markup out of place, one byte repeated.

#include <cstddef>
#include <string_view>

namespace orlamo::documents {

class PlausibleText {
 public:
  // `markup`: the part is office XML, whose writers escape '<' and '>' in text.
  explicit PlausibleText(bool markup = true) : markup_(markup) {}

  // False once the output so far cannot be the part's.
  bool Take(std::string_view output);

 private:
  bool markup_;
  bool inTag_ = false;
  char quote_ = 0;
  char last_ = 0;
  std::size_t run_ = 0;
};

}  // namespace orlamo::documents

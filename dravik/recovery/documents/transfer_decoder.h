#pragma once
// A mail part's body lines back to the bytes its writer encoded: quoted-
// printable (with its soft line breaks), base64, or as they stand.

#include <cstdint>
#include <string>
#include <string_view>

namespace orlamo::documents {

enum class TransferEncoding { kIdentity, kQuotedPrintable, kBase64 };

// From a Content-Transfer-Encoding value; anything unknown stands as is.
TransferEncoding ParseTransferEncoding(std::string_view value);

class TransferDecoder {
 public:
  explicit TransferDecoder(TransferEncoding encoding = TransferEncoding::kIdentity) : encoding_(encoding) {}

  // One body line without its line end; `complete` is false for a piece of
  // a line cut at the length cap, whose line goes on. Appends to `out`.
  void Line(std::string_view line, bool complete, std::string &out);

 private:
  void QuotedPrintable(std::string_view line, bool complete, std::string &out) const;
  void Base64(std::string_view line, std::string &out);

  TransferEncoding encoding_;
  std::uint32_t bits_ = 0;  // base64 characters read of the quantum under way
  int count_ = 0;
};

}  // namespace orlamo::documents

#pragma once
// The data of one stream as it arrives, decoded into memory under a cap:
// inflated (zlib header) or kept as it is, either after an ASCII base-85
// layer when there is one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace orlamo::documents {

// Output may reach max(kMinStreamOutput, kMaxStreamRatio x input read so
// far), and never kMaxStreamOutput. Deflate can reach about 1032:1, so a
// few KiB could otherwise claim gigabytes; page content rarely passes 30:1,
// so text is not lost under 100:1.
inline constexpr std::size_t kMinStreamOutput = 1 << 20;
inline constexpr std::size_t kMaxStreamRatio = 100;
inline constexpr std::size_t kMaxStreamOutput = 64u << 20;

class PdfStreamDecoder {
 public:
  enum class Mode { kInflate, kRaw };
  enum class Status {
    kRunning,
    kDone,    // the deflate data ended
    kBroken,  // the data is not deflate from some point on
    kCapped,  // the output reached its cap
  };

  explicit PdfStreamDecoder(Mode mode, bool ascii85 = false);
  ~PdfStreamDecoder();
  PdfStreamDecoder(const PdfStreamDecoder &) = delete;
  PdfStreamDecoder &operator=(const PdfStreamDecoder &) = delete;

  void Feed(std::span<const std::uint8_t> bytes);
  // The end of the data: a last short base-85 group goes out.
  void End();
  Status status() const { return status_; }
  // True once more bytes make no difference.
  bool Stopped() const { return status_ != Status::kRunning; }
  const std::string &output() const { return output_; }
  std::string TakeOutput() { return std::move(output_); }
  std::uint64_t input() const { return input_; }

 private:
  static std::size_t Cap(std::uint64_t input);
  void FeedDecoded(std::span<const std::uint8_t> bytes);
  void FeedAscii85(std::span<const std::uint8_t> bytes);
  void FlushGroup();

  struct Zlib;
  Mode mode_;
  std::unique_ptr<Zlib> zlib_;
  Status status_ = Status::kRunning;
  std::string output_;
  std::uint64_t input_ = 0;
  bool ascii85_ = false;
  bool ascii85Ended_ = false;
  std::uint32_t group_ = 0;
  int groupLength_ = 0;
};

}  // namespace orlamo::documents

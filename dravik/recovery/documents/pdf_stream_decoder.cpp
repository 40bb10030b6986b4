/*
 * Decodes a PDF stream's data fed in pieces: an optional ASCII85 layer turns text into bytes, then
 * FeedDecoded copies them raw or inflates them with zlib into output_. Inflated output is capped
 * by a ratio to the input consumed, so compressed data cannot grow without bound. End flushes a
 * last ASCII85 group after the final Feed.
 */
#include "dravik/recovery/documents/pdf_stream_decoder.h"

#include <zlib.h>

#include <algorithm>

namespace orlamo::documents {
namespace {
constexpr std::size_t kGrowStep = 64 * 1024;
}

struct PdfStreamDecoder::Zlib {
  z_stream stream{};
  bool ready = false;
  ~Zlib() {
    if (ready) inflateEnd(&stream);
  }
};

PdfStreamDecoder::PdfStreamDecoder(Mode mode, bool ascii85) : mode_(mode), ascii85_(ascii85) {
  if (mode_ != Mode::kInflate) return;
  zlib_ = std::make_unique<Zlib>();
  // inflateEnd runs only after a successful init; a failed one leaves the decoder broken.
  zlib_->ready = inflateInit(&zlib_->stream) == Z_OK;
  if (!zlib_->ready) status_ = Status::kBroken;
}

PdfStreamDecoder::~PdfStreamDecoder() = default;

std::size_t PdfStreamDecoder::Cap(std::uint64_t input) {
  // Input times kMaxStreamRatio, at least kMinStreamOutput and at most kMaxStreamOutput.
  const std::uint64_t byRatio = input * kMaxStreamRatio;
  return static_cast<std::size_t>(
      std::min<std::uint64_t>(kMaxStreamOutput, std::max<std::uint64_t>(kMinStreamOutput, byRatio)));
}

void PdfStreamDecoder::Feed(std::span<const std::uint8_t> bytes) {
  if (ascii85_) {
    FeedAscii85(bytes);
  } else {
    FeedDecoded(bytes);
  }
}

void PdfStreamDecoder::FeedAscii85(std::span<const std::uint8_t> bytes) {
  std::uint8_t out[1024];
  std::size_t used = 0;
  for (std::uint8_t c : bytes) {
    if (ascii85Ended_ || Stopped()) break;
    if (used + 4 > sizeof out) {
      FeedDecoded({out, used});
      used = 0;
    }
    // 'z' stands for four zero bytes only at a group start; other bytes, such as white space, are
    // skipped, and '~' ends the data.
    if (c == 'z' && groupLength_ == 0) {
      std::fill_n(out + used, 4, 0);
      used += 4;
    } else if (c >= '!' && c <= 'u') {
      // Five base-85 digits make one big-endian group: "!!!!#" gives 2, bytes 00 00 00 02.
      group_ = group_ * 85 + (c - '!');
      if (++groupLength_ == 5) {
        for (int i = 3; i >= 0; --i) out[used++] = static_cast<std::uint8_t>(group_ >> (8 * i));
        group_ = 0;
        groupLength_ = 0;
      }
    } else if (c == '~') {
      ascii85Ended_ = true;
    }
  }
  FeedDecoded({out, used});
  if (ascii85Ended_) FlushGroup();
}

// A short last group stands for fewer bytes, padded with the highest digit.
void PdfStreamDecoder::FlushGroup() {
  // Example: 3 digits left are padded with two 'u' and give 2 bytes; a lone digit is dropped.
  if (groupLength_ < 2) {
    groupLength_ = 0;
    return;
  }
  const int bytes = groupLength_ - 1;
  for (int i = groupLength_; i < 5; ++i) group_ = group_ * 85 + 84;
  std::uint8_t out[4];
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(group_ >> (8 * (3 - i)));
  group_ = 0;
  groupLength_ = 0;
  FeedDecoded({out, static_cast<std::size_t>(bytes)});
}

void PdfStreamDecoder::End() {
  if (ascii85_) FlushGroup();
}

void PdfStreamDecoder::FeedDecoded(std::span<const std::uint8_t> bytes) {
  if (Stopped() || bytes.empty()) return;
  if (mode_ == Mode::kRaw) {
    input_ += bytes.size();
    const std::size_t room = kMaxStreamOutput - output_.size();
    output_.append(reinterpret_cast<const char *>(bytes.data()), std::min(room, bytes.size()));
    if (bytes.size() > room) status_ = Status::kCapped;
    return;
  }
  z_stream &z = zlib_->stream;
  std::size_t offered = 0;
  while (offered < bytes.size() && !Stopped()) {
    // zlib counts in uInt: feed at most 1 GiB at a time.
    const std::size_t slice = std::min<std::size_t>(bytes.size() - offered, 1u << 30);
    z.next_in = const_cast<Bytef *>(bytes.data() + offered);
    z.avail_in = static_cast<uInt>(slice);
    while (z.avail_in > 0 && !Stopped()) {
      const std::size_t used = slice - z.avail_in;
      // The cap follows the input consumed so far, so output keeps pace with input at most at the
      // ratio.
      const std::size_t cap = Cap(input_ + used);
      if (output_.size() >= cap) {
        status_ = Status::kCapped;
        break;
      }
      const std::size_t before = output_.size();
      output_.resize(std::min(cap, before + kGrowStep));
      z.next_out = reinterpret_cast<Bytef *>(output_.data() + before);
      z.avail_out = static_cast<uInt>(output_.size() - before);
      const int rc = inflate(&z, Z_NO_FLUSH);
      output_.resize(output_.size() - z.avail_out);
      if (rc == Z_STREAM_END) {
        status_ = Status::kDone;
      } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
        status_ = Status::kBroken;
      } else if (rc == Z_BUF_ERROR && z.avail_out != 0) {
        break;
      }
    }
    input_ += slice - z.avail_in;
    offered += slice;
  }
}

}  // namespace orlamo::documents

#pragma once
// What the markup scanners share: looking for a document's signature in
// every byte of the disk, even across chunk edges, then handing the bytes
// to the document until it ends; holes and the disk's end break it; every
// byte a document took is claimed, where the reader says its bytes are
// markup rather than text of their own.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "dravik/recovery/documents/document_sink.h"

namespace orlamo::documents {

class StreamScanner : public DocumentScanner {
 public:
  void Feed(std::uint64_t offset, std::span<const std::uint8_t> bytes) final;
  void Finish() final;

 protected:
  enum class Match { kNo, kYes, kNeedMore };
  enum class Break { kHole, kFinish };
  struct Step {
    std::size_t used = 0;   // bytes taken from the span
    bool ended = false;     // the document ended within them
    std::uint64_t end = 0;  // one past its last byte, when ended
  };

  // `lookahead`: no signature needs more bytes than this to be told.
  // `claims`: the documents' bytes are markup, not to be kept as text runs.
  StreamScanner(DocumentSink &sink, std::size_t lookahead, bool claims = true);

  DocumentSink &Sink() { return sink_; }

  // The first index at or after `from` where a document may start, or
  // bytes.size(). `before` is the byte before bytes[0], or -1 when unknown
  // (the disk's start, after a hole); `offset` is bytes[0]'s on the disk.
  virtual std::size_t NextCandidate(std::span<const std::uint8_t> bytes, std::size_t from, std::uint64_t offset,
                                    int before) const = 0;
  // Whether a document starts at bytes[0], from all bytes known after it.
  virtual Match MatchAt(std::span<const std::uint8_t> bytes) const = 0;
  // A document starts at `offset`.
  virtual void Open(std::uint64_t offset) = 0;
  // The open document's next bytes, from `offset`.
  virtual Step Consume(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
  // The open document is cut at `end`.
  virtual void Close(std::uint64_t end, Break why) = 0;

 private:
  void SearchCarry(std::span<const std::uint8_t> bytes);
  std::size_t FindStart(std::span<const std::uint8_t> bytes, std::size_t from, std::uint64_t offset, int before) const;
  void Start(std::uint64_t offset);
  Step Take(std::uint64_t offset, std::span<const std::uint8_t> bytes);
  void KeepCarry(std::span<const std::uint8_t> bytes, std::size_t from);

  DocumentSink &sink_;
  std::size_t lookahead_;
  bool claims_;
  bool open_ = false;
  bool fed_ = false;
  std::uint64_t next_ = 0;       // where the next chunk should start
  std::uint64_t claimedTo_ = 0;  // the open document's bytes are claimed up to here
  // The last bytes seen while no document was open, whose signature could
  // not yet be told; they end where the next chunk starts.
  std::vector<std::uint8_t> carry_;
  int carryBefore_ = -1;
  int lastByte_ = -1;
  std::vector<std::uint8_t> joint_;
};

}  // namespace orlamo::documents

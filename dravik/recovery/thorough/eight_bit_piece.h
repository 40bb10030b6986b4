#pragma once
// One 8-bit piece as the scanner finds it, on its way to a run: the sector
// snap at its start, the line-end trim at its end, the conversions of marks
// and lone CRs, and the characters for the keep tests.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dravik/recovery/thorough/run_assembler.h"

namespace orlamo::thorough {

class EightBitPiece {
 public:
  explicit EightBitPiece(RunSink &sink) : run_(sink) {}

  bool Open() const { return open_; }
  // `snap`: the piece starts in the last bytes of a sector right after a
  // byte that is not NUL, so it moves to the next sector if it reaches it.
  void Begin(std::uint64_t offset, bool snap);
  void Add(std::uint64_t offset, std::uint8_t byte, std::uint8_t classes);
  // `length` plain bytes (see plain_stretch.h) from disk offset `offset` on,
  // as if each were added on its own.
  void AddPlain(std::uint64_t offset, const std::uint8_t *bytes, std::size_t length);
  // Ends the piece before disk offset `end`, where `nextByte` stands.
  void End(std::uint64_t end, std::uint8_t nextByte);

 private:
  // Bytes waiting for a decision, with their classes.
  struct Held {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> classes;
    bool Empty() const { return bytes.empty(); }
    void Clear();
    void Append(std::uint8_t byte, std::uint8_t classes);
    void AppendPlain(const std::uint8_t *plain, std::size_t length);
  };

  void Commit(std::uint8_t byte, std::uint8_t classes);
  void CommitAll(const Held &held);
  void CommitPlain(const std::uint8_t *bytes, std::size_t length);
  void CommitHeld();
  void CommitText(std::uint8_t byte, std::uint8_t classes);
  void CommitUtf8(std::uint8_t byte);
  void ResolveCarriageReturn(bool followedByLineFeed);

  RunAssembler run_;
  bool open_ = false;
  bool snapping_ = false;
  Held snapHeld_;

  // Bytes after the last line break, until there are too many to trim.
  bool sawBreak_ = false;
  std::uint64_t afterLastBreak_ = 0;
  Held trimHeld_;

  std::uint32_t committedBytes_ = 0;
  std::uint32_t seedRow_ = 0;
  bool carriageReturn_ = false;
  std::uint32_t codePoint_ = 0;
  int sequenceLeft_ = 0;
  std::string sequence_;
};

}  // namespace orlamo::thorough

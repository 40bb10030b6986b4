#pragma once
// Gathers one run's characters: holds its converted output until the keep
// tests have judged its head, then hands a kept run to the sink piece by
// piece and sums it up at its end. A dropped run leaves no trace.

#include <cstdint>
#include <string>
#include <string_view>

#include "dravik/recovery/thorough/keep_counters.h"
#include "dravik/recovery/thorough/run_sink.h"

namespace orlamo::thorough {

class RunAssembler {
 public:
  explicit RunAssembler(RunSink &sink) : sink_(sink) {}

  // `encoding` is kAscii for an 8-bit run (refined by its bytes) or the
  // byte order of a 16-bit one.
  void Begin(std::uint64_t offset, RunEncoding encoding);
  bool Open() const { return state_ != State::kClosed; }
  std::uint64_t Offset() const { return summary_.offset; }

  // One character: its symbol for the tests, its bytes in the output file
  // and, when they differ, as UTF-8 for the preview.
  void Add(std::uint32_t symbol, CharacterTraits traits, std::string_view out, std::string_view shown);
  void Add(std::uint32_t symbol, CharacterTraits traits, std::string_view out) { Add(symbol, traits, out, out); }
  // Plain bytes (see plain_stretch.h), each a character of its own, as if
  // added one by one.
  void AddPlain(const std::uint8_t *bytes, std::size_t length);
  void NoteWord() { summary_.word = true; }
  void NoteSeedRow() { seedRow_ = true; }
  // An 8-bit byte at or above 80: part of a UTF-8 sequence or not.
  void NoteHighByte(bool utf8);

  // Ends the run at disk offset `end` (exclusive).
  void End(std::uint64_t end);

 private:
  enum class State { kClosed, kUndecided, kKept, kDropped };

  void Decide();
  void AddToPreview(std::string_view shown);
  void AfterAdding();
  void FlushPending();
  RunEncoding FinalEncoding() const;

  RunSink &sink_;
  State state_ = State::kClosed;
  KeepCounters counters_;
  RunSummary summary_;
  bool seedRow_ = false;
  bool sawUtf8_ = false;
  bool sawOther8_ = false;
  bool endsWithLineFeed_ = false;
  std::uint32_t previewCharacters_ = 0;
  std::string pending_;  // output not yet handed to the sink
};

}  // namespace orlamo::thorough

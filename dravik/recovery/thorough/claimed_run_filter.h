#pragma once
// Between the text scanner and the run writer: a run that lies wholly in
// bytes a document reader claimed (a zip member's compressed data, PDF
// object syntax, the markup of an RTF file) is not kept, since the
// document's own file holds its text as a reader sees it. A run that
// reaches past the claims is kept whole: no text is lost to a claim.
//
// Runs come in disk order, behind the readers, which tell their claims as
// soon as they know them; a run is held up to kHeldBytes until its end
// shows whether it is covered, and passed on as it comes beyond that.

#include <cstdint>
#include <map>
#include <string>

#include "dravik/recovery/thorough/run_sink.h"

namespace orlamo::thorough {

class ClaimedRunFilter final : public RunSink {
 public:
  static constexpr std::size_t kHeldBytes = std::size_t{1} << 20;

  explicit ClaimedRunFilter(RunSink &next) : next_(next) {}

  // Bytes [from, to) of the disk are a document's syntax or compressed data.
  void Claim(std::uint64_t from, std::uint64_t to);

  void RunStarted(std::uint64_t offset, RunEncoding encoding) override;
  void RunBytes(std::string_view bytes) override;
  void RunEnded(const RunSummary &summary) override;

  std::uint64_t RunsLeftOut() const { return leftOut_; }

 private:
  bool Covered(std::uint64_t from, std::uint64_t to) const;
  void PassOn();

  RunSink &next_;
  std::map<std::uint64_t, std::uint64_t> claims_;  // from -> to, none touching another
  std::uint64_t runOffset_ = 0;
  RunEncoding runEncoding_ = RunEncoding::kAscii;
  std::string held_;
  bool passing_ = false;
  std::uint64_t leftOut_ = 0;
};

}  // namespace orlamo::thorough

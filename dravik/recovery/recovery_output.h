#pragma once
// The two output files of a pass. The appends of one block are written with
// one open-write-close per file when the block is done; the bytes, totals,
// messages and captions are those of one append per sector.

#include <cstdint>
#include <string>
#include <string_view>

#include "dravik/recovery/classified_block.h"
#include "dravik/recovery/pass_state.h"
#include "dravik/recovery/window_side.h"

namespace orlamo {

inline constexpr const char *kTextFileName = "recoveredtxt.txt";
inline constexpr const char *kDocumentFileName = "recoveredword.doc";

class RecoveryOutput {
 public:
  RecoveryOutput(PassState &state, WindowSide &window) : state_(state), window_(window) {}

  // Builds both paths from the destination folder (which ends with a
  // separator) and creates both files empty. A failure shows up at the
  // first append, as it would without this step.
  void CreateFiles(const std::string &destinationFolder);

  // Gather one sector's kept bytes for FlushBlock.
  void AppendText(const std::uint8_t *bytes, std::int32_t length) { gathered_.AddText(bytes, length); }
  void AppendDocument(const std::uint8_t *bytes, std::int32_t length) { gathered_.AddDocument(bytes, length); }
  bool FlushBlock();

  // Adds a block's pieces to the byte totals and appends them. False when
  // the text file could not be opened: the pass must end and the program
  // exit with status 1.
  bool WriteBlock(const ClassifiedBlock &block);

 private:
  using Kind = ClassifiedBlock::Kind;

  void AddToTotals(const ClassifiedBlock &block);
  void WriteDocuments(const ClassifiedBlock &block, std::size_t bytes, int pieces);
  void ShowWriteError(std::string_view caption);

  PassState &state_;
  WindowSide &window_;
  bool documentCreated_ = false;
  ClassifiedBlock gathered_;
};

}  // namespace orlamo

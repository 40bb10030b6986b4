#pragma once
// The two output files of a pass. Appends of one block are gathered and
// written with one open-write-close per file when the block is done; the
// bytes, totals, messages and captions are those of one append per sector.

#include <cstdint>
#include <string>
#include <vector>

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

  // Gather one sector's kept bytes; the byte totals grow at once.
  void AppendText(const std::uint8_t *bytes, std::int32_t length);
  void AppendDocument(const std::uint8_t *bytes, std::int32_t length);

  // Writes what the block gathered. False when the text file could not be
  // opened: the pass must end and the program exit with status 1.
  bool FlushBlock();

 private:
  enum class Kind : std::uint8_t { kText, kDocument };
  struct Piece {
    Kind kind;
    std::int32_t length;
  };

  void ShowWriteError(const std::string_view caption);
  bool FlushPieces(int textFd);
  void FinishFile(int fd, const std::vector<std::uint8_t> &bytes, Kind kind, std::string_view caption);
  int CountPieces(Kind kind) const;

  PassState &state_;
  WindowSide &window_;
  bool documentCreated_ = false;
  std::vector<Piece> pieces_;
  std::vector<std::uint8_t> textBytes_;
  std::vector<std::uint8_t> documentBytes_;
};

}  // namespace orlamo

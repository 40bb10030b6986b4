#pragma once
// What a pass has read of the disk, in GNU ddrescue's map file format, so
// that ddrescuelog, ddrescueview and ddrescue itself read it: a comment
// header, the status line ("current_pos current_status current_pass"),
// then one "pos size status" line for each stretch: '+' read, '-' a bad
// sector, '?' not tried yet. Positions and sizes are bytes, in hex.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlamo {

inline constexpr const char *kRescueMapName = "rescue.map";

// Where a pass can go on from, kept in the map's comments (ddrescue and
// its tools pass over them): the sector reading had reached when the
// output was last written whole, the disk's size then, and what the
// pass's own output held ("text=123 document=45").
// One `pos size status` line of a map file.
struct MapStretch {
  std::uint64_t from = 0;
  std::uint64_t size = 0;
  char status = '?';
};

// The stretches of a map file in GNU ddrescue's format (its own or ours),
// in their order; nothing when a line is malformed.
std::optional<std::vector<MapStretch>> ParseMapStretches(std::string_view text);

struct Checkpoint {
  std::uint64_t sector = 0;
  std::uint64_t deviceBytes = 0;
  std::string output;
};

class RescueMap {
 public:
  // `deviceBytes`: the disk's size; unknown, the map ends where reading did.
  explicit RescueMap(std::optional<std::uint64_t> deviceBytes) : deviceBytes_(deviceBytes) {}

  // Bytes [from, from + size) have `status`. Stretches come in disk order,
  // as blocks are read; one that lies before the last is ignored.
  void Mark(std::uint64_t from, std::uint64_t size, char status);

  // The file's text; `position` is where reading stands, `finished`
  // whether the pass is over; with a checkpoint, a pass can go on from it.
  std::string Text(std::uint64_t position, bool finished, const std::optional<Checkpoint> &checkpoint) const;

  // A map as Text wrote it, with its checkpoint; nothing when the text
  // is no such map or names no checkpoint. Stretches past the checkpoint
  // are left out: they are read again.
  struct Loaded;
  static std::optional<Loaded> Load(std::string_view text);

  // Bytes marked '-' or '*' so far.
  std::uint64_t UnreadableBytes() const;

  // Stretches kept so far (the map of a failing disk grows with its bad
  // areas, not with its size).
  std::size_t Stretches() const { return stretches_.size(); }

 private:
  struct Stretch {
    std::uint64_t from;
    std::uint64_t size;
    char status;
  };
  std::optional<std::uint64_t> deviceBytes_;
  std::vector<Stretch> stretches_;
};

struct RescueMap::Loaded {
  RescueMap map;
  Checkpoint checkpoint;
};

}  // namespace orlamo

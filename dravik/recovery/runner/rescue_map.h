#pragma once
// What a pass has read of the disk, in GNU ddrescue's map file format, so
// that ddrescuelog, ddrescueview and ddrescue itself read it: a comment
// header, the status line ("current_pos current_status current_pass"),
// then one "pos size status" line for each stretch: '+' read, '-' a bad
// sector, '?' not tried yet. Positions and sizes are bytes, in hex.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orlamo {

inline constexpr const char *kRescueMapName = "rescue.map";

class RescueMap {
 public:
  // `deviceBytes`: the disk's size; unknown, the map ends where reading did.
  explicit RescueMap(std::optional<std::uint64_t> deviceBytes) : deviceBytes_(deviceBytes) {}

  // Bytes [from, from + size) have `status`. Stretches come in disk order,
  // as blocks are read; one that lies before the last is ignored.
  void Mark(std::uint64_t from, std::uint64_t size, char status);

  // The file's text; `position` is where reading stands, `finished`
  // whether the pass is over.
  std::string Text(std::uint64_t position, bool finished) const;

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

}  // namespace orlamo

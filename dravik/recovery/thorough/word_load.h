#pragma once
// Eight bytes as one word, wherever they lie.

#include <cstdint>
#include <cstring>

namespace orlamo::thorough {

inline std::uint64_t LoadWord(const std::uint8_t *at) {
  std::uint64_t w;
  std::memcpy(&w, at, sizeof w);
  return w;
}

}  // namespace orlamo::thorough

#pragma once
// Eight bytes as one word, wherever they lie, and the masks that look at
// each of its bytes at once.

#include <cstdint>
#include <cstring>

namespace orlamo::thorough {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;
constexpr std::uint64_t kOnes = 0x0101010101010101ull;

inline std::uint64_t LoadWord(const std::uint8_t *at) {
  std::uint64_t w;
  std::memcpy(&w, at, sizeof w);
  return w;
}

}  // namespace orlamo::thorough

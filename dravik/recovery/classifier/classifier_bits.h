#pragma once
// One bit per sector position (bit i of the set stands for byte W[i]), so a
// rule over neighbouring bytes becomes a few word-wide operations instead of
// a loop over 512 bytes.

#include <array>
#include <bit>
#include <cstdint>

namespace orlamo::classifier {

// Without the POPCNT instruction std::popcount becomes a library call per
// word; the bit-parallel sum stays in registers.
inline int PopCount(std::uint64_t x) {
#if defined(__POPCNT__)
  return std::popcount(x);
#else
  x -= (x >> 1) & 0x5555555555555555u;
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((x * 0x0101010101010101u) >> 56);
#endif
}

class Bits512 {
 public:
  static constexpr int kBits = 512;
  static constexpr int kWords = kBits / 64;

  // Left unset, like a plain integer: the sets are built in bulk for every
  // sector, and clearing them first showed up as a tenth of the cost.
  Bits512() = default;

  static constexpr Bits512 None() {
    Bits512 r;
    r.words_.fill(0);
    return r;
  }

  std::uint64_t &Word(int j) { return words_[static_cast<std::size_t>(j)]; }
  std::uint64_t Word(int j) const { return words_[static_cast<std::size_t>(j)]; }

  bool Test(int i) const { return (Word(i >> 6) >> (i & 63)) & 1; }
  void Set(int i) { Word(i >> 6) |= std::uint64_t{1} << (i & 63); }

  // Bit i of the result is bit i+k of this set; positions past the end read
  // as `fill`, which is what the class says of the zero look-ahead bytes.
  // 1 <= k <= 63.
  Bits512 Next(int k, bool fill) const {
    Bits512 r;
    const std::uint64_t beyond = fill ? ~std::uint64_t{0} : 0;
    for (int j = 0; j < kWords; ++j) {
      const std::uint64_t high = j + 1 < kWords ? Word(j + 1) : beyond;
      r.Word(j) = (Word(j) >> k) | (high << (64 - k));
    }
    return r;
  }

  // Word j of Next(k, fill) alone, for rules that stop at the first word
  // holding an answer.
  std::uint64_t NextWord(int j, int k, bool fill) const {
    const std::uint64_t high = j + 1 < kWords ? Word(j + 1) : (fill ? ~std::uint64_t{0} : 0);
    return (Word(j) >> k) | (high << (64 - k));
  }
  // Word j of Previous(fill) alone.
  std::uint64_t PreviousWord(int j, bool fill) const {
    const std::uint64_t low = j > 0 ? Word(j - 1) >> 63 : (fill ? 1 : 0);
    return (Word(j) << 1) | low;
  }

  // Bit i of the result is bit i-1 of this set; position -1 reads as `fill`.
  Bits512 Previous(bool fill) const {
    Bits512 r;
    std::uint64_t carry = fill ? 1 : 0;
    for (int j = 0; j < kWords; ++j) {
      r.Word(j) = (Word(j) << 1) | carry;
      carry = Word(j) >> 63;
    }
    return r;
  }

  friend Bits512 operator&(const Bits512 &a, const Bits512 &b) { return Combine(a, b, [](auto x, auto y) { return x & y; }); }
  friend Bits512 operator|(const Bits512 &a, const Bits512 &b) { return Combine(a, b, [](auto x, auto y) { return x | y; }); }
  Bits512 operator~() const {
    Bits512 r;
    for (int j = 0; j < kWords; ++j) r.Word(j) = ~Word(j);
    return r;
  }

  bool Any() const {
    std::uint64_t acc = 0;
    for (auto w : words_) acc |= w;
    return acc != 0;
  }
  bool IsAll() const {
    std::uint64_t acc = ~std::uint64_t{0};
    for (auto w : words_) acc &= w;
    return acc == ~std::uint64_t{0};
  }

  int Count() const {
    int n = 0;
    for (auto w : words_) n += PopCount(w);
    return n;
  }
  // Set positions below n, for 0 <= n <= 512.
  int CountBelow(int n) const {
    int count = 0;
    for (int j = 0; j < n >> 6; ++j) count += PopCount(Word(j));
    if ((n & 63) != 0) count += PopCount(Word(n >> 6) & ((std::uint64_t{1} << (n & 63)) - 1));
    return count;
  }

  // Lowest set position at or after `from`, or 512 when there is none.
  int FirstFrom(int from) const {
    for (int j = from >> 6; j < kWords; ++j) {
      std::uint64_t w = Word(j);
      if (j == from >> 6) w &= ~std::uint64_t{0} << (from & 63);
      if (w != 0) return j * 64 + std::countr_zero(w);
    }
    return kBits;
  }
  int First() const { return FirstFrom(0); }

 private:
  template <class Op>
  static Bits512 Combine(const Bits512 &a, const Bits512 &b, Op op) {
    Bits512 r;
    for (int j = 0; j < kWords; ++j) r.Word(j) = op(a.Word(j), b.Word(j));
    return r;
  }

  std::array<std::uint64_t, kWords> words_;
};

}  // namespace orlamo::classifier

// Writes a disk image of shuffled sectors as a disk holds them (half text of
// several kinds, half binary and zero) for the pass benchmarks. With
// --no-zeros the sectors of zeros hold random bytes instead, as on a disk
// that was full.
// Usage: make_corpus_image IMAGE MEBIBYTES [--no-zeros]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "tests/support/classifier/classifier_corpus.h"

int main(int argc, char **argv) {
  const bool noZeros = argc == 4 && std::strcmp(argv[3], "--no-zeros") == 0;
  if (argc != 3 && !noZeros) {
    std::fprintf(stderr, "usage: make_corpus_image IMAGE MEBIBYTES [--no-zeros]\n");
    return 2;
  }
  const long mebibytes = std::strtol(argv[2], nullptr, 10);
  if (mebibytes <= 0) {
    std::fprintf(stderr, "make_corpus_image: size must be a positive number of MiB\n");
    return 2;
  }
  std::FILE *image = std::fopen(argv[1], "wb");
  if (image == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::mt19937 random(1);
  // 2048 sectors per MiB; a new stretch of the corpus for every MiB keeps
  // the image from repeating in a way a cache could exploit.
  for (long m = 0; m < mebibytes; ++m) {
    const auto corpus = orlamo::classifier::MakeDiskMix(2048, static_cast<std::uint32_t>(m + 1));
    for (auto sector : corpus) {
      if (noZeros && std::all_of(sector.begin(), sector.end(), [](std::uint8_t b) { return b == 0; }))
        for (auto &b : sector) b = static_cast<std::uint8_t>(random());
      if (std::fwrite(sector.data(), sector.size(), 1, image) != 1) {
        std::perror(argv[1]);
        return 1;
      }
    }
  }
  return std::fclose(image) == 0 ? 0 : 1;
}

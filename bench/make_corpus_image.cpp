// Writes a disk image of shuffled sectors as a disk holds them (half text of
// several kinds, half binary and zero) for the pass benchmarks.
// Usage: make_corpus_image IMAGE MEBIBYTES

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/support/classifier/classifier_corpus.h"

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_corpus_image IMAGE MEBIBYTES\n");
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
  // 2048 sectors per MiB; a new stretch of the corpus for every MiB keeps
  // the image from repeating in a way a cache could exploit.
  for (long m = 0; m < mebibytes; ++m) {
    const auto corpus = orlamo::classifier::MakeDiskMix(2048, static_cast<std::uint32_t>(m + 1));
    for (const auto &sector : corpus) {
      if (std::fwrite(sector.data(), sector.size(), 1, image) != 1) {
        std::perror(argv[1]);
        return 1;
      }
    }
  }
  return std::fclose(image) == 0 ? 0 : 1;
}

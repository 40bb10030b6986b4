// The thorough scanner's speed beside the classic sector classifier, on the
// same shuffled mixed corpus (plain, word, 16-bit, binary and zero sectors)
// and on each kind of sector alone, in bytes of disk per second on one core.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "tests/support/classifier/classifier_corpus.h"
#include "dravik/recovery/classifier/sector_classifier.h"
#include "dravik/recovery/thorough/run_sink.h"
#include "dravik/recovery/thorough/thorough_scanner.h"

namespace {

using orlamo::classifier::Sector;
using orlamo::classifier::SectorKind;

// 8192 sectors of 512 bytes each make the 4 MiB corpus.
constexpr int kCorpusSectors = 8192;  // 4 MiB
constexpr std::uint32_t kSeed = 0x7E0;
// Feed receives the corpus in 1 MiB pieces, so a 4 MiB corpus takes four Feed calls per iteration.
constexpr std::size_t kChunk = 1 << 20;

// Counts what it is given, so the work cannot be skipped.
class CountingSink final : public orlamo::thorough::RunSink {
 public:
  // Counts each run's start and adds up its byte lengths; run summaries are ignored.
  void RunStarted(std::uint64_t, orlamo::thorough::RunEncoding) override { ++runs; }
  void RunBytes(std::string_view bytes) override { this->bytes += bytes.size(); }
  void RunEnded(const orlamo::thorough::RunSummary &) override {}
  std::uint64_t runs = 0;
  std::uint64_t bytes = 0;
};

// Concatenates the sectors in order, so the scanner sees one continuous stream of bytes the way it
// would read a disk.
std::vector<std::uint8_t> Flatten(const std::vector<Sector> &sectors) {
  std::vector<std::uint8_t> bytes;
  for (const Sector &s : sectors) bytes.insert(bytes.end(), s.begin(), s.end());
  return bytes;
}

const std::vector<std::uint8_t> &Mixed() {
  // Built once, on first use, so the Mixed benchmarks share one corpus and never time its
  // creation.
  static const auto bytes = Flatten(orlamo::classifier::MakeMixedCorpus(kCorpusSectors, kSeed));
  return bytes;
}

// Every kind is generated from the same seed kSeed, not from a per-kind seed.
std::vector<std::uint8_t> KindCorpus(SectorKind kind) {
  std::mt19937 rng(kSeed);
  std::vector<Sector> sectors;
  for (int i = 0; i < kCorpusSectors; ++i) sectors.push_back(orlamo::classifier::MakeSector(kind, rng));
  return Flatten(sectors);
}

// A fresh sink and scanner are made in each iteration, so no state carries over from one iteration
// to the next, and their construction falls inside the timed loop.
void Scan(benchmark::State &state, const std::vector<std::uint8_t> &bytes) {
  for (auto _ : state) {
    CountingSink sink;
    orlamo::thorough::ThoroughScanner scanner(sink);
    // `at` is passed as the stream position of each piece; std::min shortens only a final partial
    // piece, and with 4 MiB every piece is a full 1 MiB.
    for (std::size_t at = 0; at < bytes.size(); at += kChunk)
      scanner.Feed(at, bytes.data() + at, std::min(kChunk, bytes.size() - at));
    scanner.Finish();
    // Using the sink's byte count keeps the scanning from being optimized away.
    benchmark::DoNotOptimize(sink.bytes);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// Unlike Scan, the classifier is built once, outside the timed loop, and reused for every sector.
void Classify(benchmark::State &state, const std::vector<std::uint8_t> &bytes) {
  orlamo::SectorClassifier classifier;
  for (auto _ : state) {
    std::int64_t kept = 0;
    // Steps in 512-byte sectors through the flat buffer and counts kText verdicts; the count
    // exists only to be kept alive by DoNotOptimize.
    for (std::size_t at = 0; at < bytes.size(); at += 512)
      kept += classifier.ClassifySector(bytes.data() + at) == orlamo::SectorVerdict::kText ? 1 : 0;
    benchmark::DoNotOptimize(kept);
  }
  // Counts the same bytes per iteration as Scan, so the Classic and Thorough rates can be compared
  // directly.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_ThoroughMixed(benchmark::State &state) { Scan(state, Mixed()); }
void BM_ClassicMixed(benchmark::State &state) { Classify(state, Mixed()); }

void BM_ThoroughKind(benchmark::State &state) {
  const auto kind = static_cast<SectorKind>(state.range(0));
  state.SetLabel(orlamo::classifier::SectorKindName(kind));
  // The per-kind corpus is built before Scan's timed loop, on each call of this function.
  Scan(state, KindCorpus(kind));
}

void AllKinds(benchmark::internal::Benchmark *b) {
  for (SectorKind kind : orlamo::classifier::kSectorKinds) b->Arg(static_cast<int>(kind));
}

BENCHMARK(BM_ClassicMixed)->Name("Mixed/Classic");
BENCHMARK(BM_ThoroughMixed)->Name("Mixed/Thorough");
// Only the thorough scanner is registered per kind; the classic classifier runs on the mixed
// corpus alone.
BENCHMARK(BM_ThoroughKind)->Name("Kind/Thorough")->Apply(AllKinds);

}  // namespace

BENCHMARK_MAIN();

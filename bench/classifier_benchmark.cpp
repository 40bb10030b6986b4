// Sector classification speed, product classifier beside the step-by-step
// reference, on the same generated sectors: a mix of every kind, the mix of
// the pass benchmarks' disk image, then each kind alone.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "tests/support/classifier/classifier_corpus.h"
#include "tests/support/classifier/classifier_reference.h"
#include "dravik/recovery/classifier/sector_classifier.h"

namespace {

using orlamo::classifier::Sector;
using orlamo::classifier::SectorKind;

// 4096 sectors, 2 MiB: the size of a few dozen read blocks of a pass.
constexpr int kCorpusSectors = 4096;
// Product and Reference are built from this same seed, so both classifiers see identical sectors.
constexpr std::uint32_t kSeed = 0x5EC7;

const std::vector<Sector> &MixedCorpus() {
  // The static local builds the corpus once, on first use, and every later benchmark run reuses
  // it, so generating the corpus is never timed.
  static const std::vector<Sector> corpus = orlamo::classifier::MakeMixedCorpus(kCorpusSectors, kSeed);
  return corpus;
}

const std::vector<Sector> &DiskMixCorpus() {
  static const std::vector<Sector> corpus = orlamo::classifier::MakeDiskMix(kCorpusSectors, kSeed);
  return corpus;
}

std::vector<Sector> KindCorpus(SectorKind kind) {
  // Each kind gets its own repeatable seed, kSeed plus the kind's number, so two runs of one kind
  // produce the same sectors.
  std::mt19937 rng(kSeed + static_cast<std::uint32_t>(kind));
  std::vector<Sector> corpus;
  for (int i = 0; i < kCorpusSectors; ++i) corpus.push_back(orlamo::classifier::MakeSector(kind, rng));
  return corpus;
}

template <class Classifier>
void ClassifyAll(benchmark::State &state, const std::vector<Sector> &corpus) {
  // The classifier is built once, outside the timed loop, and reused for every sector, so its
  // construction cost is not measured.
  Classifier classifier;
  for (auto _ : state) {
    std::int64_t kept = 0;
    for (const Sector &s : corpus) {
      const orlamo::SectorVerdict verdict = classifier.ClassifySector(s.data());
      // The added length depends on the verdict: TextLength for kText, DocumentLength for any
      // other verdict. The sum then depends on both the verdict and the length accessors, which
      // keeps the compiler from dropping the classification.
      kept += verdict == orlamo::SectorVerdict::kText ? classifier.TextLength() : classifier.DocumentLength();
    }
    benchmark::DoNotOptimize(kept);
  }
  // With 4096 sectors of 2 MiB in total, each iteration counts 2 MiB, so the reported rate is
  // bytes of sector data per second.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(corpus.size() * sizeof(Sector)));
}

template <class Classifier>
void BM_Mixed(benchmark::State &state) {
  ClassifyAll<Classifier>(state, MixedCorpus());
}

template <class Classifier>
void BM_DiskMix(benchmark::State &state) {
  ClassifyAll<Classifier>(state, DiskMixCorpus());
}

template <class Classifier>
void BM_Kind(benchmark::State &state) {
  // The corpus is built on each call of this function, before ClassifyAll's timed loop, so
  // building it is not measured.
  const std::vector<Sector> corpus = KindCorpus(static_cast<SectorKind>(state.range(0)));
  state.SetLabel(orlamo::classifier::SectorKindName(static_cast<SectorKind>(state.range(0))));
  ClassifyAll<Classifier>(state, corpus);
}

void AllKinds(benchmark::internal::Benchmark *b) {
  // Registers one run per entry of kSectorKinds; state.range(0) hands the kind back to BM_Kind.
  for (SectorKind kind : orlamo::classifier::kSectorKinds) b->Arg(static_cast<int>(kind));
}

BENCHMARK(BM_Mixed<orlamo::SectorClassifier>)->Name("Mixed/Product");
BENCHMARK(BM_Mixed<orlamo::ReferenceClassifier>)->Name("Mixed/Reference");
BENCHMARK(BM_DiskMix<orlamo::SectorClassifier>)->Name("DiskMix/Product");
BENCHMARK(BM_DiskMix<orlamo::ReferenceClassifier>)->Name("DiskMix/Reference");
BENCHMARK(BM_Kind<orlamo::SectorClassifier>)->Name("Kind/Product")->Apply(AllKinds);
BENCHMARK(BM_Kind<orlamo::ReferenceClassifier>)->Name("Kind/Reference")->Apply(AllKinds);

}  // namespace

// Supplies main(), which runs every benchmark registered above.
BENCHMARK_MAIN();

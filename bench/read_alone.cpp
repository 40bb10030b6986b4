// Reads a disk image the way the passes read it (the read pipeline with its
// stretches and buffers) and classifies nothing: what the disk gives a pass
// on this machine, the yardstick beside `dd`.
// Usage: read_alone IMAGE

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dravik/recovery/read_pipeline.h"
#include "platform/raw_device.h"
#include "tests/support/no_pump.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: read_alone IMAGE\n");
    return 2;
  }
  const orlamo::OpenResult opened = orlamo::OpenRawDevice(argv[1]);
  if (!opened.device) {
    std::fprintf(stderr, "read_alone: %s: %s\n", argv[1],
                 opened.error != 0 ? std::strerror(opened.error) : "not a disk");
    return 1;
  }
  orlamo::testing::NoPump window;
  orlamo::ReadPipeline pipeline(opened.device.get(), {}, window, orlamo::ReadPipeline::Stage::kRawOnly);
  std::uint64_t bytes = 0;
  std::uint64_t failed = 0;
  while (const orlamo::PipelineBlock *block = pipeline.Next()) {
    bytes += block->source.delivered;
    failed += block->source.readFailed ? 1 : 0;
  }
  std::printf("%llu bytes read, %llu blocks failed\n", static_cast<unsigned long long>(bytes),
              static_cast<unsigned long long>(failed));
  return failed == 0 ? 0 : 1;
}

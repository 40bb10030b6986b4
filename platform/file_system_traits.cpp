#include "platform/file_system_traits.h"

#include <sys/vfs.h>

namespace orlamo {
namespace {

// From the kernel's magic.h; not every header set has them all.
constexpr long kMsdosMagic = 0x4d44;
constexpr long kExfatMagic = 0x2011BAB0;
constexpr long kNtfsMagic = 0x5346544e;
constexpr long kFuseMagic = 0x65735546;

// FAT keeps a file's size in 32 bits.
constexpr std::uint64_t kFatLargestFile = 0xFFFFFFFFull;
// A FAT folder holds 65,536 entries of 32 bytes; a long name takes one per
// 13 characters and one more for its short form. The names written here are
// under 40 characters: at most 4 entries each, 16,384 names, with room left.
constexpr std::uint64_t kFatNamesPerFolder = 15000;

}  // namespace

FileSystemTraits TraitsOfFolder(int fd) {
  struct statfs info {};
  if (::fstatfs(fd, &info) != 0) return {};
  switch (static_cast<long>(info.f_type)) {
    case kMsdosMagic:
      return {false, {kFatLargestFile, kFatNamesPerFolder}};
    case kExfatMagic:
    case kNtfsMagic:
    case kFuseMagic:
      return {false, {}};
    default:
      return {};
  }
}

}  // namespace orlamo

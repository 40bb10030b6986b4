#pragma once
// Reads runs of sectors addressed by a drive descriptor.

#include <cstdint>

#include "dravik/disk/drive_descriptor.h"
#include "dravik/disk/drive_handle_table.h"
#include "dravik/disk/message_pump.h"

namespace orlamo {

constexpr std::uint8_t kUnreadableFill = 0xE5;

// Byte offset of the request's first sector: (ntRelativeSectors +
// relativeSectors) x 512, exact beyond 2^32 sectors.
constexpr std::uint64_t RequestOffset(const DriveDescriptor &request) {
  return (std::uint64_t{request.ntRelativeSectors} + request.relativeSectors) * kSectorSize;
}

// Reads request.numSectors sectors from request.drive into `buffer` (at
// least numSectors x 512 bytes). True when every sector arrived. On failure
// the buffer holds what the device delivered and zero bytes after it; when
// a failed multi-sector read cannot get its first sector alone either, that
// sector is filled with 0xE5. The request is not modified.
bool ReadSectors(const DriveHandleTable &handles, const DriveDescriptor &request, std::uint8_t *buffer,
                 MessagePump &pump);

}  // namespace orlamo

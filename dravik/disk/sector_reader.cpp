#include "dravik/disk/sector_reader.h"

#include <cstring>

namespace orlamo {

bool ReadSectors(const DriveHandleTable &handles, const DriveDescriptor &request, std::uint8_t *buffer,
                 MessagePump &pump) {
  pump.PumpOneMessage();
  const DriveDescriptor local = request;
  const std::size_t wanted = std::size_t{local.numSectors} * kSectorSize;
  std::size_t delivered = 0;
  if (BlockDevice *device = handles.Device(local.drive)) {
    delivered = device->ReadAt(RequestOffset(local), buffer, wanted).bytes;
  }
  // Nothing of an earlier read may stay behind in the part that did not arrive.
  std::memset(buffer + delivered, 0, wanted - delivered);
  if (delivered == wanted) return true;
  if (local.numSectors == 1) return false;

  DriveDescriptor first = local;
  first.numSectors = 1;
  if (!ReadSectors(handles, first, buffer, pump)) std::memset(buffer, kUnreadableFill, kSectorSize);
  return false;
}

}  // namespace orlamo

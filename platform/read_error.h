#pragma once
// What a failed read of a disk says about the disk. A read error is data to
// count and skip; only a disk that is gone ends a pass at once.

namespace orlamo {

enum class ReadErrorKind {
  kNone,
  kBadArea,  // the medium could not give these sectors (EIO and the like): the rest may read
  kGone,     // the device went away or lost its medium (ENXIO, ENODEV, ENOMEDIUM): nothing more will read
};

ReadErrorKind SortReadError(int error);

}  // namespace orlamo

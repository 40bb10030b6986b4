#include "platform/read_error.h"

#include <cerrno>

namespace orlamo {

ReadErrorKind SortReadError(int error) {
  switch (error) {
    case 0:
      return ReadErrorKind::kNone;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    // A file system under an image that was unmounted or a stale network
    // share: nothing more will come either.
    case ESTALE:
    case EBADF:
      return ReadErrorKind::kGone;
    default:
      return ReadErrorKind::kBadArea;
  }
}

}  // namespace orlamo

/*
 * Reports every host as kCurrent, without looking at the system.
 */
#include "platform/host_family.h"

namespace orlamo {

HostFamily QueryHostFamily() { return HostFamily::kCurrent; }

}  // namespace orlamo

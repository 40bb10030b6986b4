#pragma once
// Which family of host the programs run on. The programs refuse hosts of an
// old family that cannot give them raw disk access; Linux is never one.

namespace orlamo {

enum class HostFamily { kCurrent, kLegacy };

HostFamily QueryHostFamily();

}  // namespace orlamo

#pragma once
// A zip local file header, read from bytes that may be anything.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orlamo::documents {

inline constexpr std::size_t kZipFixedHeaderBytes = 30;

struct ZipLocalHeader {
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t crc = 0;
  std::uint64_t compressedSize = 0;
  std::uint64_t uncompressedSize = 0;
  std::uint16_t nameLength = 0;
  std::uint16_t extraLength = 0;
  std::string name;

  bool encrypted() const { return (flags & 0x0001) != 0; }
  // The sizes and CRC-32 follow the data in a descriptor; the header's are zero.
  bool sizesLater() const { return (flags & 0x0008) != 0; }
  std::size_t length() const { return kZipFixedHeaderBytes + nameLength + extraLength; }
};

// The fixed 30 bytes (signature included); nothing when they cannot be a
// local header (unknown method, reserved flags, no name, a stored member
// whose two sizes differ).
std::optional<ZipLocalHeader> ParseZipFixedHeader(std::string_view bytes);

// Adds the name and the 64-bit sizes of a zip64 extra field from the whole
// header; false when the name holds a NUL.
bool CompleteZipHeader(std::string_view bytes, ZipLocalHeader &header);

std::uint32_t ReadLe32(std::string_view bytes, std::size_t at);

}  // namespace orlamo::documents

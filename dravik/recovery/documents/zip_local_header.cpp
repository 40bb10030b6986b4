/*
 * Reads a zip local file header from bytes that may be anything, in two steps. ParseZipFixedHeader
 * checks the 30 fixed bytes and rejects implausible values. The caller then gathers
 * header.length() bytes, and CompleteZipHeader fills in the name and replaces all-ones 32-bit
 * sizes from a zip64 extra field. The little-endian readers do no bounds checks, so callers must
 * make sure every offset read exists.
 */
#include "dravik/recovery/documents/zip_local_header.h"

namespace orlamo::documents {
namespace {

std::uint16_t ReadLe16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

std::uint64_t ReadLe64(std::string_view bytes, std::size_t at) {
  return ReadLe32(bytes, at) | (static_cast<std::uint64_t>(ReadLe32(bytes, at + 4)) << 32);
}

// Only method numbers 0 to 20 and 93 to 99 are accepted.
bool KnownMethod(std::uint16_t method) { return method <= 20 || (method >= 93 && method <= 99); }

// A header with any of these flag bits set is rejected.
constexpr std::uint16_t kReservedFlags = 0x0780 | 0xD000;
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;

}  // namespace

std::uint32_t ReadLe32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(ReadLe16(bytes, at)) | (static_cast<std::uint32_t>(ReadLe16(bytes, at + 2)) << 16);
}

std::optional<ZipLocalHeader> ParseZipFixedHeader(std::string_view bytes) {
  if (bytes.size() < kZipFixedHeaderBytes || !bytes.starts_with(std::string_view("PK\x03\x04", 4))) return std::nullopt;
  ZipLocalHeader header;
  const std::uint16_t version = ReadLe16(bytes, 4);
  header.flags = ReadLe16(bytes, 6);
  header.method = ReadLe16(bytes, 8);
  header.crc = ReadLe32(bytes, 14);
  header.compressedSize = ReadLe32(bytes, 18);
  header.uncompressedSize = ReadLe32(bytes, 22);
  header.nameLength = ReadLe16(bytes, 26);
  header.extraLength = ReadLe16(bytes, 28);
  // Only the low byte of the version is compared, so 0x0314 gives 0x14, which is 20, and is
  // accepted.
  if ((version & 0xFF) > 63 || (header.flags & kReservedFlags) != 0 || !KnownMethod(header.method)) return std::nullopt;
  if (header.nameLength == 0) return std::nullopt;
  // A stored member that is not encrypted and gives its sizes up front must have equal sizes.
  if (header.method == 0 && !header.encrypted() && !header.sizesLater() &&
      header.compressedSize != header.uncompressedSize) {
    return std::nullopt;
  }
  return header;
}

bool CompleteZipHeader(std::string_view bytes, ZipLocalHeader &header) {
  // When the bytes are short, the header is left as it was. A name holding a NUL fails only after
  // the name was assigned.
  if (bytes.size() < header.length()) return false;
  header.name.assign(bytes.substr(kZipFixedHeaderBytes, header.nameLength));
  if (header.name.find('\0') != std::string::npos) return false;
  std::string_view extra = bytes.substr(kZipFixedHeaderBytes + header.nameLength, header.extraLength);
  while (extra.size() >= 4) {
    const std::uint16_t id = ReadLe16(extra, 0);
    const std::uint16_t size = ReadLe16(extra, 2);
    // A field claiming more bytes than remain ends the walk, but the header still counts as
    // complete.
    if (size > extra.size() - 4) break;
    if (id == 0x0001) {
      // The zip64 field holds the sizes whose 32-bit fields are all ones, in this order.
      std::string_view field = extra.substr(4, size);
      // The uncompressed size comes first, and each size is read only when its own field was all
      // ones. If only compressedSize was, it takes the first 8 bytes.
      if (header.uncompressedSize == kZip64Marker && field.size() >= 8) {
        header.uncompressedSize = ReadLe64(field, 0);
        field.remove_prefix(8);
      }
      if (header.compressedSize == kZip64Marker && field.size() >= 8) header.compressedSize = ReadLe64(field, 0);
    }
    extra.remove_prefix(4 + size);
  }
  return true;
}

}  // namespace orlamo::documents

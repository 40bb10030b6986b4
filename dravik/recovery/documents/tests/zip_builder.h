/*
 * RawDeflate and Crc32 give the compressed data and checksum that BuildZip writes into each local
 * header, its central directory record and an optional data descriptor, and that BuildGzip wraps
 * in a gzip header and trailer. BuildZip also returns where each header and data block starts,
 * each compressed size and the central directory offset, so tests can damage, cut or split an
 * archive at exact places. Every multi-byte field is written little-endian through PutLe16 and
 * PutLe32.
 */
#pragma once
// Builds small zip archives and gzip streams in tests, with zlib.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orlamo::documents::testing {

// Negative window bits give raw deflate with no zlib wrapper, as zip members store it;
// deflateBound makes the buffer big enough for one Z_FINISH call, and the string is then trimmed
// to total_out.
inline std::string RawDeflate(std::string_view data, int level = 6) {
  z_stream stream{};
  deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef *>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// crc32(0, Z_NULL, 0) gives the starting value, so the result is the standard CRC-32 of the whole
// input.
inline std::uint32_t Crc32(std::string_view data) {
  return static_cast<std::uint32_t>(
      crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef *>(data.data()), static_cast<uInt>(data.size())));
}

// Writes the low byte first and drops bits above 16, so 0x12345 writes 0x45 and then 0x23.
inline void PutLe16(std::string &out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

inline void PutLe32(std::string &out, std::uint32_t value) {
  PutLe16(out, value & 0xFFFF);
  PutLe16(out, value >> 16);
}

// deflate picks method 8 or stored data. Any descriptor other than kNone sets flag bit 3, zeroes
// the crc and sizes in the header, and writes them after the data instead, with or without the
// PK\x07\x08 signature.
struct ZipEntry {
  std::string name;
  std::string content;
  bool deflate = true;
  enum class Descriptor { kNone, kSigned, kUnsigned } descriptor = Descriptor::kNone;
};

// Offsets count from the start of bytes, dataSizes are compressed sizes, and centralDirectory is
// where the member bytes end.
struct BuiltZip {
  std::string bytes;
  std::vector<std::size_t> headerOffsets;
  std::vector<std::size_t> dataOffsets;
  std::vector<std::size_t> dataSizes;
  std::size_t centralDirectory = 0;
};

inline BuiltZip BuildZip(const std::vector<ZipEntry> &entries) {
  BuiltZip zip;
  std::string central;
  for (const ZipEntry &entry : entries) {
    const std::string data = entry.deflate ? RawDeflate(entry.content) : entry.content;
    const bool later = entry.descriptor != ZipEntry::Descriptor::kNone;
    const std::uint32_t crc = Crc32(entry.content);
    std::string header("PK\x03\x04", 4);
    PutLe16(header, 20);
    PutLe16(header, later ? 0x0008 : 0);
    PutLe16(header, entry.deflate ? 8 : 0);
    PutLe32(header, 0);  // time and date
    PutLe32(header, later ? 0 : crc);
    PutLe32(header, later ? 0 : static_cast<std::uint32_t>(data.size()));
    PutLe32(header, later ? 0 : static_cast<std::uint32_t>(entry.content.size()));
    PutLe16(header, static_cast<std::uint32_t>(entry.name.size()));
    PutLe16(header, 0);
    header += entry.name;
    std::string record("PK\x01\x02", 4);
    PutLe16(record, 20);
    PutLe16(record, 20);
    // The record copies header bytes 6 to 29 (flags, method, time, crc, both sizes, name and extra
    // lengths), so the header and the record always agree; with a descriptor, the record's crc and
    // sizes are zero as well.
    record += header.substr(6, 24);
    PutLe16(record, 0);  // comment length
    PutLe16(record, 0);  // disk
    PutLe16(record, 0);  // internal attributes
    PutLe32(record, 0);  // external attributes
    // The member's local header offset is taken before the header is appended, so it points at the
    // header's signature.
    PutLe32(record, static_cast<std::uint32_t>(zip.bytes.size()));
    record += entry.name;
    central += record;
    zip.headerOffsets.push_back(zip.bytes.size());
    zip.bytes += header;
    zip.dataOffsets.push_back(zip.bytes.size());
    zip.dataSizes.push_back(data.size());
    zip.bytes += data;
    if (later) {
      if (entry.descriptor == ZipEntry::Descriptor::kSigned) zip.bytes += std::string("PK\x07\x08", 4);
      PutLe32(zip.bytes, crc);
      PutLe32(zip.bytes, static_cast<std::uint32_t>(data.size()));
      PutLe32(zip.bytes, static_cast<std::uint32_t>(entry.content.size()));
    }
  }
  zip.centralDirectory = zip.bytes.size();
  zip.bytes += central;
  std::string end("PK\x05\x06", 4);
  // Disk numbers are zero; then come the entry count for this disk and in total, the directory's
  // size and offset, and an empty comment.
  PutLe32(end, 0);
  PutLe16(end, static_cast<std::uint32_t>(entries.size()));
  PutLe16(end, static_cast<std::uint32_t>(entries.size()));
  PutLe32(end, static_cast<std::uint32_t>(central.size()));
  PutLe32(end, static_cast<std::uint32_t>(zip.centralDirectory));
  PutLe16(end, 0);
  zip.bytes += end;
  return zip;
}

// Each non-empty string sets its flag bit and adds its field in that order; headerCrc adds a
// two-byte header checksum.
struct GzipOptions {
  std::string name;
  std::string comment;
  std::string extra;
  bool headerCrc = false;
};

inline std::string BuildGzip(std::string_view content, const GzipOptions &options = {}) {
  std::string out("\x1f\x8b\x08", 3);
  const std::uint8_t flags = (options.headerCrc ? 0x02 : 0) | (!options.extra.empty() ? 0x04 : 0) |
                             (!options.name.empty() ? 0x08 : 0) | (!options.comment.empty() ? 0x10 : 0);
  out += static_cast<char>(flags);
  PutLe32(out, 0x5F000000);
  out += '\0';
  out += '\x03';
  if (!options.extra.empty()) {
    PutLe16(out, static_cast<std::uint32_t>(options.extra.size()));
    out += options.extra;
  }
  if (!options.name.empty()) out += options.name + std::string(1, '\0');
  if (!options.comment.empty()) out += options.comment + std::string(1, '\0');
  // The header checksum covers every header byte written so far and keeps the low 16 bits of their
  // CRC-32.
  if (options.headerCrc) PutLe16(out, Crc32(out) & 0xFFFF);
  out += RawDeflate(content);
  // The trailer holds the CRC-32 and the length of the uncompressed content, with the length cut
  // to 32 bits.
  PutLe32(out, Crc32(content));
  PutLe32(out, static_cast<std::uint32_t>(content.size()));
  return out;
}

}  // namespace orlamo::documents::testing

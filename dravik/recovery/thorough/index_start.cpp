/*
 * Judges an index already at the destination by its size, header and last byte. IndexLead turns
 * that verdict into what a pass writes before its first row.
 */
#include "dravik/recovery/thorough/index_start.h"

#include <cstring>

#include "dravik/recovery/thorough/run_writer.h"

namespace orlamo::thorough {

IndexStart ExistingIndex(WritableFile &index) {
  const std::uint64_t size = index.SizeAtOpen();
  if (size == 0) return IndexStart::kNew;
  const std::size_t headerSize = std::strlen(kIndexHeader);
  if (size < headerSize) return IndexStart::kForeign;
  std::string head(headerSize, '\0');
  if (index.ReadAt(0, reinterpret_cast<std::uint8_t *>(head.data()), headerSize) !=
          static_cast<long long>(headerSize) ||
      head != kIndexHeader)
    return IndexStart::kForeign;
  std::uint8_t last = 0;
  // A last byte other than a line end means the final row was cut off.
  if (index.ReadAt(size - 1, &last, 1) != 1) return IndexStart::kForeign;
  return last == '\n' ? IndexStart::kContinue : IndexStart::kAfterTorn;
}

std::string IndexLead(IndexStart start) {
  switch (start) {
    case IndexStart::kNew:
      return kIndexHeader;
    case IndexStart::kAfterTorn:
      // Ends the torn line so the first new row starts on a line of its own.
      return "\n";
    case IndexStart::kContinue:
    case IndexStart::kForeign:
      return "";
  }
  return "";
}

}  // namespace orlamo::thorough

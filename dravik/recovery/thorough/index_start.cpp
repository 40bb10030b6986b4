#include "dravik/recovery/thorough/index_start.h"

#include <cstring>
#include <fstream>

#include "dravik/recovery/thorough/run_writer.h"

namespace orlamo::thorough {

IndexStart ExistingIndex(const std::string &path, std::uint64_t size) {
  if (size == 0) return IndexStart::kNew;
  const std::size_t headerSize = std::strlen(kIndexHeader);
  if (size < headerSize) return IndexStart::kForeign;
  std::ifstream in(path, std::ios::binary);
  std::string head(headerSize, '\0');
  if (!in.read(head.data(), static_cast<std::streamsize>(headerSize)) || head != kIndexHeader)
    return IndexStart::kForeign;
  char last = 0;
  if (!in.seekg(static_cast<std::streamoff>(size - 1)) || !in.get(last)) return IndexStart::kForeign;
  return last == '\n' ? IndexStart::kContinue : IndexStart::kAfterTorn;
}

std::string IndexLead(IndexStart start) {
  switch (start) {
    case IndexStart::kNew:
      return kIndexHeader;
    case IndexStart::kAfterTorn:
      return "\n";
    case IndexStart::kContinue:
    case IndexStart::kForeign:
      return "";
  }
  return "";
}

}  // namespace orlamo::thorough

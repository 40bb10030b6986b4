#pragma once
// The thorough pass's index: one tab-separated line for each text run or
// document, in index.tsv (index-2.tsv ... where a file system's largest
// file would be passed). The pass writes it and `dravik-recover index`
// reads it; both take its names and columns from here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orlamo::thorough {

inline constexpr const char *kIndexFileName = "index.tsv";
inline constexpr const char *kIndexHeader =
    "offset\tend\tsector\tenc\tkind\tbytes_out\tlines\tfile\tfile_offset\tstate\tpreview\n";
// The state column of a text run, which has none: documents are complete,
// partial or reassembled.
inline constexpr const char *kRunState = "-";

// "index.tsv", "index-2.tsv", ...
std::string IndexPartName(unsigned part);

struct IndexRow {
  std::uint64_t offset = 0;  // on the disk, in bytes
  std::uint64_t end = 0;
  std::string encoding;
  std::string kind;          // plain, word, or a document's kind (docx, pdf, ...)
  std::uint64_t bytesOut = 0;
  std::uint64_t lines = 0;
  std::string file;          // below the destination: text/...
  std::uint64_t fileOffset = 0;
  std::string state;
  std::string preview;
};

// A line of the index without its line end; nothing when it is no row (a
// line a full disk cut off, or one somebody wrote in): wrong columns, a
// number that is none, or a file that is not one of the pass's own names
// below text/.
std::optional<IndexRow> ParseIndexRow(std::string_view line);

// Whether `file` can be a file the pass wrote: below text/, of letters,
// digits, '-', '_' and '.', with no part that leads out of the folder.
bool IsRunFileName(std::string_view file);

}  // namespace orlamo::thorough

#pragma once
// The rows of a thorough pass's index, and the search for a text in the
// files they point at. Both read what anyone who can write the folder may
// have changed: only regular files below it are read, rows naming anything
// else are passed over, and no file is held in memory whole.

#include <cstdint>
#include <string>
#include <vector>

#include "dravik/recovery/thorough/index_format.h"

namespace orlamo {

using IndexRow = thorough::IndexRow;

struct IndexRead {
  std::vector<IndexRow> rows;
  std::string error;  // empty when the index was read
  // Lines that are no index row (one a full disk cut off, or one naming a
  // file that is none of the pass's), by part and number: passed over, so
  // the rows after them still count.
  struct PassedOver {
    std::string part;
    std::uint64_t line;
  };
  std::vector<PassedOver> passedOver;
};

// Reads DEST/index.tsv and the parts after it; `folder` ends with a separator.
IndexRead ReadIndex(const std::string &folder);

// One table line for a row: offset in MiB, encoding, kind, size, preview.
std::string IndexTableLine(const IndexRow &row);
std::string IndexTableHeader();

struct GrepHit {
  std::size_t row;      // index into the rows
  std::uint64_t line;   // 1-based line in the row's file
  std::string text;     // that line, as UTF-8, at most a screen line of it
};

// Every line of every run that holds `needle`: ASCII letters match in
// either case; Windows-1252 runs are searched for its Windows-1252 form.
std::vector<GrepHit> GrepRuns(const std::string &folder, const std::vector<IndexRow> &rows, const std::string &needle);

}  // namespace orlamo

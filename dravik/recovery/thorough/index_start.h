#pragma once
// What an index.tsv already in the destination lets a pass do. An earlier
// pass's index is continued: its rows keep describing the files they name,
// which later passes only append to.

#include <cstdint>
#include <string>

#include "platform/writable_folder.h"

namespace orlamo::thorough {

enum class IndexStart {
  kNew,         // absent or empty: the header goes first
  kContinue,    // an earlier pass's index: rows follow its last line
  kAfterTorn,   // an earlier pass's index whose last line was cut off: a line end first
  kForeign,     // some other file of that name: left as it is
};

// Looks at the index as it was opened.
IndexStart ExistingIndex(WritableFile &index);

// What a pass writes into the index before its first row.
std::string IndexLead(IndexStart start);

}  // namespace orlamo::thorough

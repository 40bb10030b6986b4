#pragma once
// The PartText for each kind of part.

#include <memory>

#include "dravik/recovery/documents/part_text.h"

namespace orlamo::documents {

// Nothing for PartKind::kNone.
std::unique_ptr<PartText> MakePartText(PartKind kind, LineSink &lines);

}  // namespace orlamo::documents

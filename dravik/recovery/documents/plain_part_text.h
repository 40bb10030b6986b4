#pragma once
// The text of a plain text member (.txt, .csv, .md) or of a gzip stream's
// text: lines split at LF, a CR before it dropped.

#include <memory>

#include "dravik/recovery/documents/part_text.h"

namespace orlamo::documents {

enum class TextEncoding { kUtf8, kLatin1 };

std::unique_ptr<PartText> MakePlainPartText(LineSink &lines, TextEncoding encoding = TextEncoding::kUtf8);

}  // namespace orlamo::documents

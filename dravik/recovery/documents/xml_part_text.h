#pragma once
// The text of an XML part (Word, Excel, PowerPoint, OpenDocument, the
// properties parts, other XML) read with expat while the part is whole, and
// with the tolerant FragmentReader once it goes on after a lost stretch or
// once expat has refused it.

#include <memory>

#include "dravik/recovery/documents/part_text.h"

namespace orlamo::documents {

std::unique_ptr<PartText> MakeXmlPartText(PartKind kind, LineSink &lines);

}  // namespace orlamo::documents

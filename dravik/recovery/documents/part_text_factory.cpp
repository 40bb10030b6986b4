/*
 * Picks the reader for a part: no reader for kNone, the plain-text reader for kPlainText, and the
 * XML reader for every other kind.
 */
#include "dravik/recovery/documents/part_text_factory.h"

#include "dravik/recovery/documents/plain_part_text.h"
#include "dravik/recovery/documents/xml_part_text.h"

namespace orlamo::documents {

std::unique_ptr<PartText> MakePartText(PartKind kind, LineSink &lines) {
  switch (kind) {
    case PartKind::kNone:
      return nullptr;
    case PartKind::kPlainText:
      return MakePlainPartText(lines);
    default:
      return MakeXmlPartText(kind, lines);
  }
}

}  // namespace orlamo::documents

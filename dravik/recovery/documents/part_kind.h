#pragma once
// What a zip member holds, and what kind of document an archive is, from
// the names of its members.

#include <optional>
#include <string_view>

#include "dravik/recovery/documents/document_kind.h"
#include "dravik/recovery/documents/part_text.h"

namespace orlamo::documents {

// The part kind of a member named `name` (its full path in the archive).
PartKind PartKindOfName(std::string_view name);

// The document kind a member's name shows (word/... is a Word document);
// nothing for names every kind of archive may hold.
std::optional<DocumentKind> DocumentKindOfName(std::string_view name);

// The document kind an OpenDocument `mimetype` member names; nothing for
// other contents.
std::optional<DocumentKind> DocumentKindOfMimetype(std::string_view content);

}  // namespace orlamo::documents

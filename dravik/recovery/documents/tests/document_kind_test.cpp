#include "dravik/recovery/documents/document_kind.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orlamo::documents {
namespace {

// File names and index rows tell documents apart by these names: each kind
// needs its own.
TEST(DocumentKindTest, EveryKindHasItsOwnName) {
  const DocumentKind kinds[] = {DocumentKind::kDocx, DocumentKind::kXlsx, DocumentKind::kPptx, DocumentKind::kOdt,
                                DocumentKind::kOds,  DocumentKind::kOdp,  DocumentKind::kZip,  DocumentKind::kPdf,
                                DocumentKind::kGz,   DocumentKind::kRtf,  DocumentKind::kHtml, DocumentKind::kEml};
  std::set<std::string> names;
  for (DocumentKind kind : kinds) names.insert(std::string(KindName(kind)));
  EXPECT_EQ(names.size(), std::size(kinds));
  EXPECT_EQ(KindName(DocumentKind::kOdp), "odp");
  EXPECT_EQ(StateName(DocumentState::kReassembled), "reassembled");
}

}  // namespace
}  // namespace orlamo::documents

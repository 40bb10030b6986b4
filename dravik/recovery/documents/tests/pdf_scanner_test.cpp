#include "dravik/recovery/documents/pdf_scanner.h"

#include <gtest/gtest.h>

namespace orlamo::documents {
namespace {
TEST(PdfScannerTest, Placeholder) {}
}  // namespace
}  // namespace orlamo::documents

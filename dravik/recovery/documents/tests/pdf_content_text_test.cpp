#include "dravik/recovery/documents/pdf_content_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dravik/recovery/documents/pdf_document.h"

namespace orlamo::documents {
namespace {

using Lines = std::vector<std::string>;

// The lines of one content stream in a document without fonts (bytes read
// as WinAnsi).
Lines LinesOf(std::string_view content) {
  Lines lines;
  PdfDocument document([&](std::string_view line) { lines.emplace_back(line); });
  document.AddStream(1, PdfValue{}, content);
  document.Flush();
  return lines;
}

struct ContentCase {
  std::string content;
  Lines lines;
};

void Check(const std::vector<ContentCase> &cases) {
  for (const ContentCase &c : cases) EXPECT_EQ(LinesOf(c.content), c.lines) << c.content;
}

// An adjustment reads as a space only when it is wider than the threshold.
TEST(PdfContentTextTest, KernAroundTheSpaceThreshold) {
  Check({
      {"BT [(a) -249 (b)] TJ ET", {"ab"}},
      {"BT [(a) -250 (b)] TJ ET", {"ab"}},
      {"BT [(a) -251 (b)] TJ ET", {"a b"}},
      {"BT [(a) -1000 (b) 400 (c)] TJ ET", {"a bc"}},
      {"BT [(a) -300.5 -300 (b)] TJ ET", {"a b"}},
      {"BT [-900 (a)] TJ ET", {"a"}},
      {"BT [(a ) -900 (b)] TJ ET", {"a b"}},
  });
}

// Character spacing as wide as a space sets each character apart (a
// producer's way to set the word space between the letters around it).
TEST(PdfContentTextTest, CharacterSpacingAroundTheSpaceThreshold) {
  Check({
      {"BT /F1 10 Tf 1.99 Tc (ef) Tj ET", {"ef"}},
      {"BT /F1 10 Tf 2 Tc (ef) Tj ET", {"e f"}},
      {"BT /F1 10 Tf (naiv) Tj 2.5 Tc 20 0 Td (ef) Tj 0 Tc 10 0 Td (acade) Tj ET", {"naive facade"}},
      {"BT /F1 -10 Tf 3 Tc [(ab) -100 (c)] TJ ET", {"a b c"}},
      // An adjustment that takes the spacing back joins the strings.
      {"BT /F1 10 Tf 2.5 Tc [(da) 250.015 (sal)] TJ ET", {"d as a l"}},
      {"BT /F1 10 Tf 2.5 Tc [(da) 49 (sal)] TJ ET", {"d a s a l"}},
      {"BT /F1 10 Tf 2.5 Tc [(da) 51 (sal)] TJ ET", {"d as a l"}},
      {"BT /F1 10 Tf 1 Tc [(a) -150 (b)] TJ ET", {"ab"}},
      {"BT /F1 10 Tf 1 Tc [(a) -151 (b)] TJ ET", {"a b"}},
      {"BT /F1 10 Tf 14 TL 1 3 (ab) \" 0 0 (cd) \" ET", {"a b", "cd"}},
      {"BT 3 Tc (no size) Tj ET", {"no size"}},
  });
}

TEST(PdfContentTextTest, LineBreaksFollowTheBaseline) {
  Check({
      {"BT (a) Tj 20 0 Td (b) Tj ET", {"ab"}},
      {"BT (a) Tj 0 -14 Td (b) Tj ET", {"a", "b"}},
      {"BT (a) Tj 5 0.5 Td (b) Tj ET", {"a", "b"}},
      {"BT (a) Tj 0 -14 TD (b) Tj T* (c) Tj ET", {"a", "b", "c"}},
      {"BT 14 TL (a) Tj (b) ' ET", {"a", "b"}},
      {"BT 14 TL (a) Tj 1 2 (b) \" ET", {"a", "b"}},
      {"BT 1 0 0 1 72 700 Tm (a) Tj 1 0 0 1 90 700 Tm (b) Tj ET", {"ab"}},
      {"BT 1 0 0 1 72 700 Tm (a) Tj 1 0 0 1 72 686 Tm (b) Tj ET", {"a", "b"}},
      {"BT 1 0 0 1 72 700 Tm (a) Tj ET BT 1 0 0 1 90 700 Tm (b) Tj ET", {"ab"}},
      {"BT 1 0 0 1 72 700 Tm (a) Tj ET BT 1 0 0 1 72 680 Tm (b) Tj ET", {"a", "b"}},
      // The same text matrix under another transformation is another line.
      {"q 1 0 0 1 0 700 cm BT (a) Tj ET Q q 1 0 0 1 0 680 cm BT (b) Tj ET Q", {"a", "b"}},
      {"q 1 0 0 1 0 700 cm BT (a) Tj ET Q q 1 0 0 1 0 700 cm BT (b) Tj ET Q", {"ab"}},
  });
}

TEST(PdfContentTextTest, OnlyTextOperatorsShowText) {
  Check({
      {"q 0 0 1 rg 10 10 m 20 20 l S Q", {}},
      {"BT /F1 12 Tf (caf\\351 \\200) Tj ET", {"caf\xC3\xA9 \xE2\x82\xAC"}},
      {"BT <48656C6C6F> Tj ET", {"Hello"}},
      {"BI /W 2 /H 1 /BPC 8 /CS /G ID \x01(x) Tj EI BT (after) Tj ET", {"after"}},
      {"/P <</MCID 0>> BDC BT (marked) Tj ET EMC", {"marked"}},
      {"BT (un) Tj (cut before its operator", {"un"}},
      {"BT 1 0 0 1 0 0 Tm ET BT (a\\nb) Tj ET", {"ab"}},
  });
}

TEST(PdfContentTextTest, EachContentStreamStartsItsOwnLine) {
  Lines lines;
  PdfDocument document([&](std::string_view line) { lines.emplace_back(line); });
  document.AddStream(1, PdfValue{}, "BT (first page) Tj ET");
  document.AddStream(2, PdfValue{}, "BT (second page) Tj ET");
  document.Flush();
  EXPECT_EQ(lines, (Lines{"first page", "second page"}));
}

}  // namespace
}  // namespace orlamo::documents

#include "dravik/recovery/documents/pdf_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orlamo::documents {
namespace {

using Lines = std::vector<std::string>;

// The lines of a page shown in font object 5 (resource /F1), its dictionary
// stored after the page's content, as on many disks.
Lines LinesWithFont(std::string_view content, std::string_view font, std::string_view cmap = "") {
  Lines lines;
  PdfDocument document([&](std::string_view line) { lines.emplace_back(line); });
  document.AddObject(3, "<< /Type /Page /Contents 4 0 R /Resources 8 0 R >>");
  document.AddStream(4, PdfValue{}, content);
  document.AddObject(8, "<< /Font << /F1 5 0 R >> >>");
  document.AddObject(5, font);
  document.AddObject(6, "<< /Type /Font /Subtype /CIDFontType2 /DW 500 /W [ 1 [ 250 750 ] 10 12 1000 ] >>");
  if (!cmap.empty()) document.AddStream(7, PdfValue{}, cmap);
  document.Flush();
  return lines;
}

constexpr std::string_view kSimple = "<< /Type /Font /Subtype /Type1 /FirstChar 97 /Widths [ 500 500 500 ] >>";
constexpr std::string_view kNoWidths = "<< /Type /Font /Subtype /Type1 >>";
constexpr std::string_view kComposite =
    "<< /Type /Font /Subtype /Type0 /Encoding /Identity-H /DescendantFonts [ 6 0 R ] /ToUnicode 7 0 R >>";
constexpr std::string_view kCmap =
    "begincmap 1 beginbfrange <0001> <0002> <0061> endbfrange 2 beginbfrange <000A> <000C> <0063> <0020> <0020> "
    "<0078> endbfrange endcmap";

struct GapCase {
  std::string content;
  std::string_view font;
  Lines lines;
};

// A blank between two strings on one line, measured from the font's widths,
// is a space when wider than 150 thousandths of the font size (1.5 at 10).
TEST(PdfDocumentTest, BlankBetweenStringsFromTheFontsWidths) {
  const GapCase cases[] = {
      // "ab" reaches 10 at size 10.
      {"BT /F1 10 Tf (ab) Tj 11.49 0 Td (c) Tj ET", kSimple, {"abc"}},
      {"BT /F1 10 Tf (ab) Tj 11.51 0 Td (c) Tj ET", kSimple, {"ab c"}},
      {"BT /F1 10 Tf (ab) Tj 10 0 Td (c) Tj ET", kSimple, {"abc"}},
      {"BT /F1 10 Tf (ab) Tj 5 0 Td (c) Tj ET", kSimple, {"abc"}},  // back over the text: no blank
      // Character spacing and horizontal scaling widen the string.
      {"BT /F1 10 Tf 1 Tc (ab) Tj 13.4 0 Td (c) Tj ET", kSimple, {"abc"}},
      {"BT /F1 10 Tf 1 Tc (ab) Tj 13.6 0 Td (c) Tj ET", kSimple, {"ab c"}},
      {"BT /F1 10 Tf 200 Tz (ab) Tj 21.4 0 Td (c) Tj ET", kSimple, {"abc"}},
      // A TJ adjustment moves the end; a page scaled by cm scales all.
      {"BT /F1 10 Tf [(ab) -100] TJ 12.4 0 Td (c) Tj ET", kSimple, {"abc"}},
      {"q 2 0 0 2 0 0 cm BT /F1 10 Tf (ab) Tj 11.4 0 Td (c) Tj ET Q", kSimple, {"abc"}},
      {"BT 1 0 0 1 0 700 Tm /F1 10 Tf (ab) Tj 1 0 0 1 12 700 Tm (c) Tj ET", kSimple, {"ab c"}},
      // Without widths no blank can be told.
      {"BT /F1 10 Tf (ab) Tj 40 0 Td (c) Tj ET", kNoWidths, {"abc"}},
      // CID widths: <0001> 250, <0002> 750 (1 at size 1 ... 10 at 10), <000A> 1000, others 500.
      {"BT /F1 10 Tf <00010002> Tj 11.4 0 Td <000A> Tj ET", kComposite, {"abc"}},
      {"BT /F1 10 Tf <00010002> Tj 11.6 0 Td <000A> Tj ET", kComposite, {"ab c"}},
      {"BT /F1 10 Tf <000A0005> Tj 16.4 0 Td <000B> Tj ET", kComposite, {"cd"}},
      {"BT /F1 10 Tf <000A0005> Tj 16.6 0 Td <000B> Tj ET", kComposite, {"c d"}},
  };
  for (const GapCase &c : cases) EXPECT_EQ(LinesWithFont(c.content, c.font, kCmap), c.lines) << c.content;
}

}  // namespace
}  // namespace orlamo::documents

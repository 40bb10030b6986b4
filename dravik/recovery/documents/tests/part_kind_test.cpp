/*
 * Checks how archive member names map to a PartKind, and how member names and an OpenDocument
 * mimetype map to a DocumentKind. A table of paths runs through PartKindOfName to show which parts
 * are read for text, which are read as generic XML, HTML or plain text, and which are left alone.
 * A second test shows that only a kind's main part names the document kind, and that only three
 * exact mimetypes are known.
 */
#include "dravik/recovery/documents/part_kind.h"

#include <gtest/gtest.h>

namespace orlamo::documents {
namespace {

struct NameCase {
  const char *name;
  PartKind kind;
};

// The rows show that matching goes by the whole path: numbered header and footer parts are Word
// text, relationship, style, theme and media parts are none, a content.xml below a folder is only
// other XML, and a known name with a further suffix such as .bak is none. The .HTML row shows
// extensions matched without regard to case.
TEST(PartKindTest, MemberNamesGiveTheirPartKinds) {
  const NameCase cases[] = {
      {"word/document.xml", PartKind::kWordText},
      {"word/footnotes.xml", PartKind::kWordText},
      {"word/endnotes.xml", PartKind::kWordText},
      {"word/comments.xml", PartKind::kWordText},
      {"word/header1.xml", PartKind::kWordText},
      {"word/footer12.xml", PartKind::kWordText},
      {"word/styles.xml", PartKind::kNone},
      {"word/fontTable.xml", PartKind::kNone},
      {"word/numbering.xml", PartKind::kNone},
      {"word/webSettings.xml", PartKind::kNone},
      {"word/settings.xml", PartKind::kNone},
      {"word/theme/theme1.xml", PartKind::kNone},
      {"word/_rels/document.xml.rels", PartKind::kNone},
      {"word/media/image1.png", PartKind::kNone},
      {"xl/sharedStrings.xml", PartKind::kExcelSharedStrings},
      {"xl/worksheets/sheet1.xml", PartKind::kExcelSheet},
      {"xl/worksheets/_rels/sheet1.xml.rels", PartKind::kNone},
      {"xl/styles.xml", PartKind::kNone},
      {"ppt/slides/slide3.xml", PartKind::kSlideText},
      {"ppt/notesSlides/notesSlide3.xml", PartKind::kSlideText},
      {"ppt/slideLayouts/slideLayout1.xml", PartKind::kNone},
      {"ppt/slideMasters/slideMaster1.xml", PartKind::kNone},
      {"content.xml", PartKind::kOdfContent},
      {"meta.xml", PartKind::kOdfMeta},
      {"styles.xml", PartKind::kNone},
      {"settings.xml", PartKind::kNone},
      {"META-INF/manifest.xml", PartKind::kNone},
      {"mimetype", PartKind::kNone},
      {"docProps/core.xml", PartKind::kCoreProperties},
      {"docProps/app.xml", PartKind::kNone},
      {"[Content_Types].xml", PartKind::kNone},
      {"_rels/.rels", PartKind::kNone},
      {"OEBPS/chapter1.xhtml", PartKind::kXhtml},
      {"site/index.HTML", PartKind::kXhtml},
      {"old/page.htm", PartKind::kXhtml},
      {"notes/todo.txt", PartKind::kPlainText},
      {"data.csv", PartKind::kPlainText},
      {"README.md", PartKind::kPlainText},
      {"feeds/news.xml", PartKind::kOtherXml},
      {"photo.jpg", PartKind::kNone},
      {"word/document.xml.bak", PartKind::kNone},
      {"sub/content.xml", PartKind::kOtherXml},
  };
  // The name is streamed with each failure so the failing row is named.
  for (const NameCase &c : cases) EXPECT_EQ(PartKindOfName(c.name), c.kind) << c.name;
}

TEST(PartKindTest, NamesAndMimetypeShowTheDocumentKind) {
  EXPECT_EQ(DocumentKindOfName("word/document.xml"), DocumentKind::kDocx);
  EXPECT_EQ(DocumentKindOfName("xl/workbook.xml"), DocumentKind::kXlsx);
  EXPECT_EQ(DocumentKindOfName("ppt/presentation.xml"), DocumentKind::kPptx);
  // Parts that several kinds can hold, such as the core properties or an ODF content.xml, name no
  // kind and give nullopt.
  EXPECT_EQ(DocumentKindOfName("docProps/core.xml"), std::nullopt);
  EXPECT_EQ(DocumentKindOfName("content.xml"), std::nullopt);

  EXPECT_EQ(DocumentKindOfMimetype("application/vnd.oasis.opendocument.text"), DocumentKind::kOdt);
  EXPECT_EQ(DocumentKindOfMimetype("application/vnd.oasis.opendocument.spreadsheet"), DocumentKind::kOds);
  EXPECT_EQ(DocumentKindOfMimetype("application/vnd.oasis.opendocument.presentation"), DocumentKind::kOdp);
  // Only the three base ODF types give a kind; a template, a drawing or an EPUB mimetype gives
  // nullopt.
  EXPECT_EQ(DocumentKindOfMimetype("application/vnd.oasis.opendocument.text-template"), std::nullopt);
  EXPECT_EQ(DocumentKindOfMimetype("application/vnd.oasis.opendocument.graphics"), std::nullopt);
  EXPECT_EQ(DocumentKindOfMimetype("application/epub+zip"), std::nullopt);
}

}  // namespace
}  // namespace orlamo::documents

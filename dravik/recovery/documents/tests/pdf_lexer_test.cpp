/*
 * Checks PdfLexer token by token and ParsePdfValue on whole values. FirstString walks tokens until
 * the first string, so each row shows how literal and hex string syntax becomes bytes. Other tests
 * cover the cap on a string's length, a dictionary with every value kind, and input nested 100000
 * deep.
 */
#include "dravik/recovery/documents/pdf_lexer.h"

#include <gtest/gtest.h>

#include <string>

#include "dravik/recovery/documents/pdf_value.h"

namespace orlamo::documents {
namespace {

std::string FirstString(std::string_view text) {
  PdfLexer lexer(text);
  PdfToken token;
  while (lexer.Next(token)) {
    if (token.type == PdfTokenType::kString) return token.text;
  }
  return "<none>";
}

struct StringCase {
  std::string source;
  std::string bytes;
};

TEST(PdfLexerTest, StringSyntax) {
  using namespace std::string_literals;
  // In the \4011 row, three octal digits are read (401, that is 257) and only the low byte 0x01 is
  // kept, then the fourth digit is text. A hex string with an odd digit count is read as if a 0
  // followed its last digit.
  const StringCase cases[] = {
      {"(plain)", "plain"},
      {"(a (nested (twice)) b)", "a (nested (twice)) b"},
      {R"((\n\r\t\b\f))", "\n\r\t\b\f"},
      {R"((\(\)\\))", "()\\"},
      {R"((\q))", "q"},                 // an unknown escape is the byte itself
      {R"((\351t\351))", "\xE9t\xE9"},  // three octal digits
      {R"((\53x))", "+x"},              // two
      {R"((\0x))", "\0x"s},             // one
      {R"((\4011))",
       "\x01"
       "1"},                       // a fourth digit is text; 0401 keeps its low byte
      {"(one\\\ntwo)", "onetwo"},  // line continuation
      {"(one\\\r\ntwo)", "onetwo"},
      {"(a\r\nb\rc)", "a\nb\nc"},  // ends of lines read as \n
      {"<48656C6C6F>", "Hello"},
      {"<48 65 6c\n6c 6F>", "Hello"},
      {"<48656>", "He`"},  // odd count: a last 0
      {"<4>", "@"},
      {"<>", ""},
      {"(unterminated", "unterminated"},
  };
  for (const StringCase &c : cases) EXPECT_EQ(FirstString(c.source), c.bytes) << c.source;
}

TEST(PdfLexerTest, LongStringKeepsItsFirstBytesAndTheTokensAfterIt) {
  // The string runs 100 bytes past the cap; the lexer must still find its closing parenthesis so
  // the Tj after it comes out as a keyword.
  const std::string source = "(" + std::string(kMaxPdfStringBytes + 100, 'x') + ") Tj";
  PdfLexer lexer(source);
  PdfToken token;
  ASSERT_TRUE(lexer.Next(token));
  EXPECT_EQ(token.text.size(), kMaxPdfStringBytes);
  ASSERT_TRUE(lexer.Next(token));
  EXPECT_EQ(token.type, PdfTokenType::kKeyword);
  EXPECT_EQ(token.text, "Tj");
}

TEST(PdfLexerTest, ValuesOfADictionary) {
  // "12 0 R" becomes one reference to object 12, #20 in a name is an escaped byte that becomes the
  // name's space, the % comment is skipped to its line end, and true is kept as text.
  const PdfValue value = ParsePdfValue(
      "<< /Length 12 0 R /Filter [/FlateDecode] /N 3 /Name#20x (s) /Sub << /Deep true >> % note\n /Neg -1.5 >>");
  ASSERT_EQ(value.kind, PdfValue::Kind::kDict);
  ASSERT_NE(value.Find("Length"), nullptr);
  EXPECT_EQ(value.Find("Length")->kind, PdfValue::Kind::kRef);
  EXPECT_EQ(value.Find("Length")->object, 12u);
  EXPECT_TRUE(value.Find("Filter")->items.at(0).IsName("FlateDecode"));
  EXPECT_EQ(value.Find("N")->number, 3);
  EXPECT_TRUE(value.Find("N")->integer);
  EXPECT_EQ(value.Find("Name x")->text, "s");
  EXPECT_EQ(value.Find("Sub")->Find("Deep")->text, "true");
  EXPECT_EQ(value.Find("Neg")->number, -1.5);
}

TEST(PdfLexerTest, DeepNestingEndsWithoutExhaustingTheStack) {
  // 100000 open brackets; the parse must end and still report an array at the top.
  const std::string source = std::string(100000, '[') + "1" + std::string(100000, ']');
  const PdfValue value = ParsePdfValue(source);
  EXPECT_EQ(value.kind, PdfValue::Kind::kArray);
}

}  // namespace
}  // namespace orlamo::documents

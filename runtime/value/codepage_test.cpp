#include "runtime/value/codepage.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(CodePage, RomanianTextRoundTripsThroughUtf8In1250) {
  const std::string utf8 = "Ăă Ââ Îî Şş Ţţ – „ghilimele” €";
  const std::string bytes = cp::from_utf8(utf8, CodePage::Cp1250);
  EXPECT_EQ(bytes, "\xC3\xE3 \xC2\xE2 \xCE\xEE \xAA\xBA \xDE\xFE \x96 \x84ghilimele\x94 \x80");
  EXPECT_EQ(cp::to_utf8(bytes, CodePage::Cp1250), utf8);
}

TEST(CodePage, CommaBelowLettersBecomeCedillaLetters) {
  EXPECT_EQ(cp::from_utf8("ș ț Ș Ț", CodePage::Cp1250), "\xBA \xFE \xAA \xDE");
  EXPECT_EQ(cp::to_utf8(cp::from_utf8("Țară, școală", CodePage::Cp1250), CodePage::Cp1250),
            "Ţară, şcoală");
}

TEST(CodePage, WhatThePageLacksBecomesAQuestionMark) {
  struct Case {
    const char* utf8;
    CodePage page;
    const char* bytes;
  };
  const Case cases[] = {
      {"a\xE2\x82\xACz", CodePage::Cp437, "a?z"},       // no euro sign in 437
      {"日本", CodePage::Cp1250, "??"},                 // one mark per character
      {"x\xF0\x9F\x98\x80y", CodePage::Cp1250, "x?y"},  // outside the BMP
      {"a\xC3(b", CodePage::Cp1250, "a?(b"},            // broken sequence
      {"\xE2\x82", CodePage::Cp1250, "??"},             // cut short
      {"\xC0\xAF", CodePage::Cp1250, "??"},             // overlong '/'
      {"ș", CodePage::Cp1252, "?"},                     // no cedilla s in 1252 either
      {"Привет", CodePage::Cp1251, "\xCF\xF0\xE8\xE2\xE5\xF2"},
  };
  for (const auto& c : cases) EXPECT_EQ(cp::from_utf8(c.utf8, c.page), c.bytes) << c.utf8;
}

TEST(CodePage, EveryPageDecodesAndEncodesAllItsBytes) {
  const CodePage pages[] = {CodePage::Cp437,  CodePage::Cp850,  CodePage::Cp852,  CodePage::Cp866,
                            CodePage::Cp1250, CodePage::Cp1251, CodePage::Cp1252, CodePage::Cp1253,
                            CodePage::Cp1254, CodePage::Cp1257};
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (CodePage p : pages) {
    EXPECT_EQ(cp::from_utf8(cp::to_utf8(all, p), p), all) << static_cast<int>(p);
  }
  EXPECT_EQ(cp::to_utf8("\xE9", CodePage::Cp437), "Θ");
  EXPECT_EQ(cp::to_utf8("\xE9", CodePage::Cp852), "Ú");
  EXPECT_EQ(cp::to_utf8("\xE9", CodePage::Cp1253), "ι");
}

TEST(CodePage, CaseMapsFollowThePage) {
  const std::string lower_ro = cp::from_utf8("ăâîşţ xyz", CodePage::Cp1250);
  const std::string upper_ro = cp::from_utf8("ĂÂÎŞŢ XYZ", CodePage::Cp1250);
  EXPECT_EQ(cp::upper(lower_ro, CodePage::Cp1250), upper_ro);
  EXPECT_EQ(cp::lower(upper_ro, CodePage::Cp1250), lower_ro);
  // The same byte is another letter, or none, on another page.
  EXPECT_EQ(cp::upper('\xE3', CodePage::Cp1250), '\xC3');  // ă -> Ă
  EXPECT_EQ(cp::upper('\xE3', CodePage::Cp1251), '\xC3');  // г -> Г
  EXPECT_EQ(cp::upper('\xBA', CodePage::Cp1252), '\xBA');  // º has no capital
  EXPECT_EQ(cp::upper('\xDF', CodePage::Cp1250), '\xDF');  // ß stays
  EXPECT_EQ(cp::lower("1+2=3.", CodePage::Cp1250), "1+2=3.");
}

TEST(CodePage, LettersPerPage) {
  struct Case {
    char c;
    CodePage page;
    bool alpha;
  };
  const Case cases[] = {
      {'a', CodePage::Cp1250, true},     {'Z', CodePage::Cp1250, true},
      {'5', CodePage::Cp1250, false},    {' ', CodePage::Cp1250, false},
      {'\xBA', CodePage::Cp1250, true},   // ş
      {'\xDE', CodePage::Cp1250, true},   // Ţ
      {'\x96', CodePage::Cp1250, false},  // en dash
      {'\xBA', CodePage::Cp1252, true},   // º counts as a letter in Unicode
      {'\xB0', CodePage::Cp1250, false},  // degree sign
      {'\xB0', CodePage::Cp437, false},   // shade block
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp::is_alpha(c.c, c.page), c.alpha)
        << static_cast<int>(static_cast<unsigned char>(c.c)) << " in " << static_cast<int>(c.page);
  }
}

TEST(CodePage, DbfMarksBothWays) {
  const std::pair<uint8_t, CodePage> marks[] = {
      {0x01, CodePage::Cp437},  {0x02, CodePage::Cp850},  {0x03, CodePage::Cp1252},
      {0x64, CodePage::Cp852},  {0x65, CodePage::Cp866},  {0xC8, CodePage::Cp1250},
      {0xC9, CodePage::Cp1251}, {0xCA, CodePage::Cp1254}, {0xCB, CodePage::Cp1253},
      {0xCC, CodePage::Cp1257},
  };
  for (const auto& [mark, page] : marks) {
    EXPECT_EQ(cp::from_dbf_mark(mark), page) << static_cast<int>(mark);
    EXPECT_EQ(cp::dbf_mark(page), mark) << static_cast<int>(page);
  }
  EXPECT_FALSE(cp::from_dbf_mark(0x00));
  EXPECT_FALSE(cp::from_dbf_mark(0x57));
}

}  // namespace
}  // namespace rt

#include "runtime/value/ascii.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(Ascii, OnlyAsciiLettersFold) {
  EXPECT_EQ(ascii_upper("fisdoc_1.Nr"), "FISDOC_1.NR");
  EXPECT_EQ(ascii_lower("FISDOC_1.Nr"), "fisdoc_1.nr");
  // Bytes of the code page (here cp1250 a-breve and A-breve) are left alone.
  EXPECT_EQ(ascii_upper("\xE3x"), "\xE3X");
  EXPECT_EQ(ascii_lower("\xC3X"), "\xC3x");
  EXPECT_TRUE(ascii_iequal("ConnectString", "CONNECTSTRING"));
  EXPECT_FALSE(ascii_iequal("\xE3", "\xC3"));
  EXPECT_FALSE(ascii_iequal("abc", "abcd"));
  EXPECT_FALSE(ascii_iequal("[", "{"));  // 0x5B and 0x7B differ by the case bit only
}

}  // namespace
}  // namespace rt

#include "runtime/os/name_case.h"

#include <gtest/gtest.h>

namespace rt::os {
namespace {

TEST(NameCaseTest, FoldsTheLettersWindowsFolds) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"TRAN.DBF", "tran.dbf"},
      {"\305\242AR\304\202.TXT", "\305\243ar\304\203.txt"},                      // ŢARĂ -> ţară
      {"\303\216\303\202\305\236", "\303\256\303\242\305\237"},                  // ÎÂŞ -> îâş
      {"\310\230\310\232", "\310\231\310\233"},                                  // ȘȚ -> șț
      {"\305\201\305\271\305\275\305\270", "\305\202\305\272\305\276\303\277"},  // ŁŹŽŸ
      {"\303\227\303\237", "\303\227\303\237"},  // × and ß have no other case
      {"a\377B\303", "a\377b\303"},              // stray bytes kept
      {"\342\202\254", "\342\202\254"},          // €
  };
  for (const auto& c : cases) EXPECT_EQ(fold_case(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace rt::os

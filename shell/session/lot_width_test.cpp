#include "shell/session/lot_width.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace shell {
namespace {

int lot_of(const std::string& path) {
  rt::Session s;
  auto a = s.use(path);
  EXPECT_TRUE(a) << a.error().message;
  for (const rt::FieldInfo& f : (*a)->afields()) {
    if (f.name == "LOT") return f.width;
  }
  return 0;
}

TEST(LotWidth, TemplatesFollowTheFirmsOption) {
  tst::TempDir dir;
  {
    rt::Session s;
    ASSERT_TRUE(s.create_table(dir.file("stst.dbf"), {{"artnr", 'N', 8}, {"lot", 'C', 8}}));
    ASSERT_TRUE(s.create_table(dir.file("sttr.dbf"), {{"artnr", 'N', 8}, {"lot", 'C', 8}}));
    ASSERT_TRUE(s.create_table(dir.file("sttf.dbf"), {{"artnr", 'N', 8}}));  // no lot field
  }
  struct Row {
    const char* cspeci;
    int width;
  };
  for (const Row r : {Row{"lt12", 12}, Row{"lt", 8}, Row{"", 8}}) {
    rt::Session s;
    auto w = lotwi(s, dir.path().string(), r.cspeci);
    ASSERT_TRUE(w) << w.error().message;
    EXPECT_EQ(*w, r.width);
    EXPECT_EQ(lot_of(dir.file("stst.dbf")), r.width) << r.cspeci;
    EXPECT_EQ(lot_of(dir.file("sttr.dbf")), r.width) << r.cspeci;
    EXPECT_EQ(lot_of(dir.file("sttf.dbf")), 0);
    EXPECT_TRUE(s.aused().empty());
  }
}

}  // namespace
}  // namespace shell

#include "data/sql/data_model/local_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/sql/data_model/table_fields.h"
#include "data/sql/data_model/test_profiles.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

using LocalTableTest = tst::TempDirTest;

std::vector<std::string> upper(const std::vector<Tag>& tags) {
  std::vector<std::string> out;
  for (const Tag& t : tags) out.push_back(rt::ascii_upper(t.name));
  return out;
}

// Every table of the data model, under every profile, is created with its fields and tags,
// opens again from its file, and takes a row whose keys every tag can build.
TEST_F(LocalTableTest, EveryTableIsCreatedWithItsTagsAndTakesARow) {
  int n = 0;
  for (const auto& [label, p] : test::profiles()) {
    const auto folder = dir() / std::to_string(++n);
    std::filesystem::create_directories(folder);
    rt::Session session;
    for (const TableDef* t : test::all_tables()) {
      if (!present(*t, p)) continue;
      SCOPED_TRACE(std::string(label) + ": " + std::string(t->name));
      const auto macros = test::macros_for(p);
      const rt::Status made = create_local_table(session, *t, p, macros, folder.string());
      ASSERT_TRUE(made) << made.error().message;
      EXPECT_FALSE(session.used("_" + rt::ascii_lower(t->name)));

      auto area = session.use((folder / local_file_name(*t)).string());
      ASSERT_TRUE(area) << area.error().message;
      auto fields = table_fields(*t, p);
      ASSERT_TRUE(fields);
      ASSERT_EQ((*area)->fcount(), fields->size());
      for (size_t i = 0; i < fields->size(); ++i) {
        const lib::DB_FIELD& want = fields->fields()[i];
        EXPECT_EQ((*area)->field(i), want.name);
        const rt::dbf::Field& got = (*area)->table().structure().fields[i];
        EXPECT_EQ(got.type, want.ftype) << want.name;
        if (want.ftype == 'C' || want.ftype == 'N') {
          EXPECT_EQ(got.width, want.fwidth) << want.name;
          EXPECT_EQ(got.decimals, want.fdecim) << want.name;
        }
        EXPECT_FALSE(got.autoinc()) << want.name;
      }
      auto tags = tags_of(*t, p, macros);
      ASSERT_TRUE(tags);
      EXPECT_EQ((*area)->tags(), upper(*tags));
      // A blank row: every key builds; a FOR condition (all of them logical) leaves it out.
      ASSERT_TRUE((*area)->append_blank());
      for (const Tag& tag : *tags) {
        ASSERT_TRUE((*area)->set_order(tag.name)) << tag.name;
        ASSERT_TRUE((*area)->go_top());
        EXPECT_EQ((*area)->eof(), !tag.for_cond.empty()) << tag.name;
      }
      session.close(area.value()->alias()).check();
    }
  }
}

// A firm whose lot width changed gets its stock table again with keys of the new width,
// not the index file of the old table.
TEST_F(LocalTableTest, ATableMadeAgainGetsAFreshIndex) {
  rt::Session session;
  Profile p;
  for (int lotwi : {8, 10}) {
    p.lotwi = lotwi;
    const rt::Status made =
        create_local_table(session, test::table("stoc"), p, test::macros_for(p), dir().string());
    ASSERT_TRUE(made) << made.error().message;
  }
  auto area = session.use((dir() / "stoc.dbf").string());
  ASSERT_TRUE(area) << area.error().message;
  ASSERT_TRUE((*area)->append_blank());
  ASSERT_TRUE((*area)->set_order("alp"));
}

// A table that cannot be made anew (it is in use) keeps its file and its index: it opens
// again afterwards with its tags.
TEST_F(LocalTableTest, ATableThatCannotBeMadeAgainKeepsItsIndex) {
  rt::Session session;
  const Profile p;
  const TableDef& stoc = test::table("stoc");
  ASSERT_TRUE(create_local_table(session, stoc, p, test::macros_for(p), dir().string()));
  rt::UseOptions in_use;
  in_use.alias = "busy";
  in_use.in = 0;
  ASSERT_TRUE(session.use((dir() / "stoc.dbf").string(), in_use));
  ASSERT_TRUE(session.select(1));
  const rt::Status again =
      create_local_table(session, stoc, p, test::macros_for(p), dir().string());
  ASSERT_FALSE(again);
  EXPECT_NE(again.error().message.find("table stoc"), std::string::npos) << again.error().message;
  EXPECT_EQ(session.selected(), 1);
  session.close("busy").check();
  auto area = session.use((dir() / "stoc.dbf").string());
  ASSERT_TRUE(area) << area.error().message;
  EXPECT_TRUE((*area)->set_order("alp"));
  EXPECT_FALSE(std::filesystem::exists(dir() / "stoc.cdx.old"));
}

TEST_F(LocalTableTest, AFailingTagNamesTheTableAndTheTag) {
  const TableDef t{.name = "bad", .fields = {{"cod N(5.0)"}}, .tags = {{"cod", "uppe(cod)"}}};
  rt::Session session;
  const rt::Status st = create_local_table(session, t, Profile{}, {}, dir().string());
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().message.find("table bad, tag cod"), std::string::npos) << st.error().message;
  EXPECT_FALSE(session.used("_bad"));
}

}  // namespace
}  // namespace sql

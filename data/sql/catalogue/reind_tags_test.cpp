/*
 * Rebuilds tags on cursors made in a fresh session and checks the tags, the order, the progress
 * texts and the errors. The cursors need the fields that the catalogue's tag expressions name,
 * because the tags are built on the cursor and not on the table.
 */
#include "data/sql/catalogue/reind_tags.h"

#include <gtest/gtest.h>

#include "data/sql/catalogue/vztru.h"
#include "runtime/session/session.h"

namespace sql {
namespace {

const std::vector<TableDef>& model() {
  static const std::vector<TableDef> defs = {
      {.name = "fismat",
       .fields = {{"artnr n(8.0), denu c(35), deal l(1)"}},
       .tags = {{.name = "artnr", .expr = "artnr", .primary = true},
                {.name = "dden", .expr = "uppe(denu)", .for_cond = "deal"},
                {.name = "Desc", .expr = "artnr", .descending = true}}},
      {.name = "cli", .fields = {{"codi n(5.0)"}}, .tags = {{.name = "codi", .expr = "codi bad"}}},
  };
  return defs;
}

// Notes the calls in one list, so a single comparison covers their order, their texts and the step
// count given to begin.
struct Recorder : ReindTalk {
  std::vector<std::string> seen;
  void begin(std::string_view caption, int steps) override {
    seen.push_back(std::string(caption) + " /" + std::to_string(steps));
  }
  void step(std::string_view text) override { seen.emplace_back(text); }
  void complete() override { seen.emplace_back("done"); }
};

rt::Value n(int v) { return rt::Value::numeric(rt::Decimal(v)); }

TEST(Reind, AnAliasOfTheTableTakesItsTagsAndKeepsItsOrder) {
  auto v = Vztru::create({.definitions = &model()});
  ASSERT_TRUE(v);
  rt::Session s;
  auto c = s.create_cursor("fmdc", "artnr N(8,0), denu C(35), deal L");
  ASSERT_TRUE(c);
  rt::WorkArea* a = *c;
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(a->append_blank());
    // deal is true in rows 1 and 3 and false in row 2, so the FOR condition of dden leaves two of
    // the three rows.
    ASSERT_TRUE(a->replace({{"artnr", n(i)}, {"deal", rt::Value::logical(i != 2)}}));
  }
  Recorder talk;
  ASSERT_TRUE(reind(*v, s, "FMDC", &talk));
  EXPECT_EQ(a->tags(), (std::vector<std::string>{"ARTNR", "DDEN", "DESC"}));
  // No order was set before the call, so none may be left selected by the three builds.
  EXPECT_EQ(a->order(), "");
  EXPECT_EQ(talk.seen, (std::vector<std::string>{
                           "REINDEXARE (3) [FISMAT] /3", "        \xbb\xbb (1) [artnr]",
                           "        \xbb\xbb (2) [dden]", "        \xbb\xbb (3) [desc]", "done"}));
  ASSERT_TRUE(a->set_order("dden"));
  auto rows = a->count();
  ASSERT_TRUE(rows);
  EXPECT_EQ(*rows, 2u);  // the FOR condition holds for two rows
}

TEST(Reind, Failures) {
  auto v = Vztru::create({.definitions = &model()});
  ASSERT_TRUE(v);
  rt::Session s;
  // Must come before a cursor is created, while the session has no table in its work area.
  EXPECT_EQ(reind(*v, s, "fismat").error().number, rt::err::kNoTableInUse);
  ASSERT_TRUE(s.create_cursor("x", "codi N(5,0)"));
  auto unknown = reind(*v, s, "nosuch");
  EXPECT_EQ(unknown.error().number, rt::err::kAliasNotFound);
  EXPECT_NE(unknown.error().message.find("NOSUCH"), std::string::npos);
  // The cursor has the field codi, so the error comes from the tag's expression and not from a
  // missing field.
  auto bad = reind(*v, s, "cli");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().message.find("tag codi of CLI"), std::string::npos) << bad.error().message;
}

}  // namespace
}  // namespace sql

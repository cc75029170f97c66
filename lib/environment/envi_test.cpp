/*
 * Drives DB_STATUS and ENVI against a live session holding three related cursors, rebuilt by SetUp
 * for each test. A test takes a record, changes the session behind its back, calls the class, and
 * then checks both the returned result or report and the session's own order, filter and
 * relations. Questions to the user are answered by ScriptedMessages, where the answer has to be
 * queued before the check that asks.
 */
#include "lib/environment/envi.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace lib {
namespace {

rt::Value C(const char* s) { return rt::Value::character(s); }
rt::Value N(int n) { return rt::Value::numeric(rt::Decimal(n)); }

rt::cdx::TagSpec tag(const char* expression, const char* name) {
  rt::cdx::TagSpec t;
  t.expression = expression;
  t.tag = name;
  return t;
}

// Binary mode keeps the CR LF pairs that the report comparison needs.
std::string read(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// tran lines relate into stoc and art by article code; tran steps through stoc one to many.
class EnviTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.create_cursor("stoc", "cod C(5), cant N(5)").is_ok());
    // Chosen so that exact and prefix keys count differently: "a    " matches two rows, "ab   "
    // one, and a bare "a" three.
    for (auto [cod, cant] : {std::pair{"a", 1}, {"a", 2}, {"b", 3}, {"ab", 4}})
      ASSERT_TRUE(s.insert_into("stoc", {{"cod", C(cod)}, {"cant", N(cant)}}).is_ok());
    ASSERT_TRUE(area("stoc").index_on(tag("cod", "cod")).is_ok());
    ASSERT_TRUE(s.create_cursor("art", "cod C(5)").is_ok());
    ASSERT_TRUE(area("art").index_on(tag("cod", "cod")).is_ok());
    ASSERT_TRUE(s.create_cursor("tran", "nr N(3), cod C(5)").is_ok());
    ASSERT_TRUE(s.insert_into("tran", {{"nr", N(1)}, {"cod", C("a")}}).is_ok());
    ASSERT_TRUE(area("tran").index_on(tag("nr", "nr")).is_ok());
    ASSERT_TRUE(area("tran").set_relation("cod", "stoc").is_ok());
    ASSERT_TRUE(area("tran").set_relation("cod", "art").is_ok());
    area("tran").set_skip("stoc");
    ASSERT_TRUE(area("tran").set_filter("nr > 0").is_ok());
  }
  // Dereferenced without a check, so the alias must be open.
  rt::WorkArea& area(const char* alias) { return *s.area(alias); }
  // Gives "target:expression" in relation order, so comparisons also catch a changed order.
  std::vector<std::string> relations(const char* alias) {
    std::vector<std::string> out;
    for (const rt::Relation& r : area(alias).relations())
      out.push_back(r.target + ":" + r.expression);
    return out;
  }
  rt::Session s;
  lib::ScriptedMessages messages;
};

TEST_F(EnviTest, StatusRecordsTheAliasAndLaysItsRelationsOntoAReopenedOne) {
  DB_STATUS st(s, "tran");
  // The tag was named "nr", but the order is reported in upper case; the filter keeps its
  // spelling.
  EXPECT_EQ(st.od, "NR");
  EXPECT_EQ(st.flt, "nr > 0");
  EXPECT_EQ(st.sskip, "stoc");
  ASSERT_EQ(st.trgs.count(), 2);
  // Given a position, getkey returns the key there; given a key, as in the library code, it
  // returns the position, with 0 for none.
  EXPECT_EQ(st.trgs.getkey(1), "STOC");
  EXPECT_EQ(st.trgs.item("ART")->text(), "cod");

  // Reopened: the same alias, no relations; the second call adds nothing.
  ASSERT_TRUE(s.close("tran").is_ok());
  ASSERT_TRUE(s.create_cursor("tran", "nr N(3), cod C(5)").is_ok());
  // With only art related beforehand, trgs_ ends with one entry, and stoc is added behind art
  // although it was recorded first.
  ASSERT_TRUE(area("tran").set_relation("cod", "art").is_ok());
  ASSERT_TRUE(st.setrelas("tran", st.trgs).is_ok());
  EXPECT_EQ(st.trgs_.count(), 1);
  EXPECT_EQ(relations("tran"), (std::vector<std::string>{"art:cod", "stoc:cod"}));
  // Both targets are present now, so trgs_ counts two and no relation is added twice.
  ASSERT_TRUE(st.setrelas("tran", st.trgs).is_ok());
  EXPECT_EQ(st.trgs_.count(), 2);
  EXPECT_EQ(relations("tran"), (std::vector<std::string>{"art:cod", "stoc:cod"}));
  EXPECT_FALSE(st.setrelas("nosuch", st.trgs).is_ok());
}

TEST_F(EnviTest, KeyRangeIsSetOnlyWhenItsValueChanges) {
  DB_STATUS st(s, "stoc", {}, true);
  // The count evaluates idxe on each row, so it is set before the first key range.
  st.idxe = "cod";
  ASSERT_TRUE(s.select("tran").is_ok());
  ASSERT_TRUE(area("tran").go_top().is_ok());
  // cod is C(5), so the value arrives padded as "a    " and leaves out the "ab" row.
  EXPECT_TRUE(*st.sk_expr("tran.cod"));
  EXPECT_EQ(st.vkey.text(), "a    ");
  EXPECT_EQ(st.rcc.first, 2);
  EXPECT_FALSE(*st.sk());
  // The row ekey reads changes: one sk() sets the range, the next does nothing.
  ASSERT_TRUE(area("tran").replace({{"cod", C("ab")}}).is_ok());
  EXPECT_TRUE(*st.sk());
  EXPECT_FALSE(*st.sk());
  EXPECT_EQ(st.rcc.first, 1);
  // Counting through the area itself shows that the range is really in force, not just computed in
  // rcc.
  EXPECT_EQ(*area("stoc").count(), 1u);
  // The value has not changed, so sk() would return false; the forced form sets the range
  // regardless.
  EXPECT_TRUE(*st.sk_force());
  // A value given directly; a prefix keeps every row that begins with it.
  EXPECT_TRUE(*st.sk_value(C("a")));
  EXPECT_EQ(st.ekey, "");
  EXPECT_EQ(st.rcc.first, 3);
  EXPECT_EQ(*area("stoc").count(), 3u);
  EXPECT_FALSE(*st.sk_value(C("a")));
  // ekey was emptied by sk_value, so there is nothing to evaluate.
  EXPECT_FALSE(*st.sk());
}

TEST_F(EnviTest, IxBuildsOnlyAnIndexNotInForce) {
  // The pointer comes from a temporary string, which is enough because the constructor copies the
  // text into idxfile.
  DB_STATUS st(s, "stoc", file("tmpix").c_str(), std::nullopt, &messages);
  ASSERT_TRUE(area("stoc").set_order("cod").is_ok());
  EXPECT_FALSE(*st.ix("cod"));
  EXPECT_TRUE(messages.texts("ww").empty());
  auto built = st.ix("str(cant,5)");
  ASSERT_TRUE(built.is_ok()) << built.error().message;
  EXPECT_TRUE(*built);
  EXPECT_EQ(area("stoc").current_order()->key_expression(), "str(cant,5)");
  EXPECT_EQ(messages.texts("ww"), (std::vector<std::string>{"Indexare.. (2)"}));
  EXPECT_EQ(messages.status_line(), "");
  EXPECT_TRUE(std::filesystem::exists(dir() / "tmpix.cdx"));
  // With no argument idxe keeps "str(cant,5)" from the last call, which is now the live key.
  EXPECT_FALSE(*st.ix());
}

TEST_F(EnviTest, CheckReportsAndRepairsEveryKindOfChange) {
  ENVI env(s, messages);
  // The default is the current folder, so this keeps the report inside the temporary directory.
  env.folder = dir();
  ASSERT_TRUE(s.select("tran").is_ok());
  env.read();
  EXPECT_EQ(env.nra, 3);
  EXPECT_EQ(env.selected, "TRAN");

  ASSERT_TRUE(s.select("stoc").is_ok());
  rt::WorkArea& tran = area("tran");
  ASSERT_TRUE(tran.set_order("").is_ok());
  ASSERT_TRUE(tran.set_filter("").is_ok());
  // stoc stays cleared and is reported as "trg-"; art comes back with another expression and is
  // reported as "trg[ART]". The new relation on stoc supplies the "trg+" case.
  ASSERT_TRUE(tran.clear_relation("stoc").is_ok());
  ASSERT_TRUE(tran.clear_relation("art").is_ok());
  ASSERT_TRUE(tran.set_relation("upper(cod)", "art").is_ok());
  ASSERT_TRUE(area("stoc").set_relation("cod", "art").is_ok());
  tran.set_skip("");

  ASSERT_TRUE(env.check().is_ok());
  // The selection comes first with a blank line after it, then the aliases in area order. ART is
  // absent because nothing on it changed.
  const std::string expected =
      " > selected:\tTRAN\t=>\tSTOC\r\n"
      "\r\n"
      "STOC\r\n"
      " > trg+\t[ART]:\tcod\t\t\r\n"
      "TRAN\r\n"
      " > od:\tNR\t=>\t\r\n"
      " > flt:\tnr > 0\t=>\t\r\n"
      " > trg-\t[STOC]:\tcod\t\t\r\n"
      " > trg[ART]:\tcod\t=>\tupper(cod)\r\n"
      " > sskip:\tstoc\t=>\t\r\n";
  EXPECT_EQ(env.clog, expected);
  const std::string log = read(dir() / "envi.txt");
  ASSERT_NE(log.find("\r\n"), std::string::npos);
  // The first line of the file is the date and time, which varies, so it is cut off.
  EXPECT_EQ(log.substr(log.find("\r\n") + 2), expected);
  EXPECT_TRUE(messages.shown().empty());

  EXPECT_EQ(s.alias(), "TRAN");
  EXPECT_EQ(tran.order(), "NR");
  EXPECT_EQ(tran.filter(), "nr > 0");
  // Repair starts from art alone, adds stoc behind it, then clears and sets art again, which puts
  // art last and happens to restore the recorded order.
  EXPECT_EQ(relations("tran"), (std::vector<std::string>{"stoc:cod", "art:cod"}));
  EXPECT_TRUE(relations("stoc").empty());
  EXPECT_EQ(tran.skip_list(), "stoc");

  // Put back, a second check finds nothing and leaves the last report file as it was.
  std::filesystem::remove(dir() / "envi.txt");
  ASSERT_TRUE(env.check().is_ok());
  EXPECT_EQ(env.clog, "");
  EXPECT_FALSE(std::filesystem::exists(dir() / "envi.txt"));
}

TEST_F(EnviTest, TalkSaysOkOrAsksBeforeRepairing) {
  ENVI env(s, messages, "envi2");
  EXPECT_EQ(env.logfile, "envi_2.txt");
  env.folder = dir();
  env.talk = true;
  env.read();
  ASSERT_TRUE(env.check().is_ok());
  EXPECT_EQ(messages.texts("ww"),
            (std::vector<std::string>{"ENVIRONMENT OK." + std::string(lib::kPressAKey)}));
  ASSERT_TRUE(area("tran").set_order("").is_ok());
  // 7 declines: the order stays empty, yet the report file is there.
  messages.answer(7);
  ASSERT_TRUE(env.check().is_ok());
  ASSERT_EQ(messages.texts("msgbox").size(), 1u);
  EXPECT_EQ(messages.shown().back().title, " Environment changes exists.  REPAIR ?");
  EXPECT_EQ(area("tran").order(), "");
  EXPECT_TRUE(std::filesystem::exists(dir() / "envi_2.txt"));
  // The snapshot was not taken again, so this check finds the same difference, and 6 lets the
  // repair run.
  messages.answer(6);
  ASSERT_TRUE(env.check().is_ok());
  EXPECT_EQ(area("tran").order(), "NR");
  EXPECT_EQ(ENVI(s, messages, "oEnvi").logfile, "envi_o.txt");
}

}  // namespace
}  // namespace lib

// Data sessions: opening under aliases, selecting, closing, cursors, and the session as the
// resolver of expressions (fields, alias.field, work-area functions, outer variables).
#include "runtime/session/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "runtime/expr/test_resolver.h"
#include "runtime/session/test_tables.h"
#include "testing/temp_dir.h"

namespace rt {
namespace {

using test::num;
using test::text_of;
using test::txt;

class SessionTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::make_stock(file("stock.dbf"), {{1, "cui", 10}, {2, "surub", 0, true}, {3, "piulita", 5}});
  }
  // An expression evaluated in the session, as display text.
  static std::string eval(Session& s, std::string_view text) {
    auto v = evaluate(text, s, s.settings());
    if (!v) return "error " + std::to_string(v.error().number);
    return v->display(s.settings());
  }
};

TEST_F(SessionTest, AliasesAreasAndAgain) {
  Session s;
  auto fma = s.use(file("stock.dbf"), test::as("fma"));
  ASSERT_TRUE(fma) << fma.error().message;
  EXPECT_EQ((*fma)->number(), 1);
  EXPECT_EQ(s.alias(), "FMA");

  // The same alias on the same file is reused, not reopened.
  auto again = s.use(file("STOCK.DBF"), test::as("Fma"));
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *fma);

  // Another alias needs AGAIN; with it, each alias has its own pointer.
  auto refused = s.use(file("stock.dbf"), test::as("fma1"));
  EXPECT_EQ(refused.error().number, err::kFileInUse);
  UseOptions o = test::as("fma1");
  o.again = true;
  auto fma1 = s.use(file("stock.dbf"), o);
  ASSERT_TRUE(fma1) << fma1.error().message;
  EXPECT_EQ((*fma1)->number(), 2);
  ASSERT_TRUE((*fma1)->go_bottom());
  EXPECT_EQ((*fma)->recno(), 1);
  EXPECT_EQ((*fma1)->recno(), 3);

  test::make_stock(file("other.dbf"), {});
  EXPECT_EQ(s.use(file("other.dbf"), test::as("fma")).error().number, err::kAliasInUse);

  ASSERT_TRUE(s.select("fma"));
  EXPECT_EQ(s.selected(), 1);
  ASSERT_TRUE(s.select(0));
  EXPECT_EQ(s.selected(), 3);
  EXPECT_EQ(s.select("nosuch").error().number, err::kAliasNotFound);
  EXPECT_EQ(s.errors().front().number, err::kAliasNotFound);

  EXPECT_TRUE(s.used("FMA1"));
  ASSERT_TRUE(s.close("fma1"));
  EXPECT_FALSE(s.used("fma1"));
  EXPECT_EQ(s.lowest_free(), 2);
  EXPECT_EQ(s.aused().size(), 1u);
  s.close_all();
  EXPECT_TRUE(s.aused().empty());
}

TEST_F(SessionTest, ExclusiveOpenIsRefusedWhileAnotherSessionHasTheTable) {
  Session a, b;
  ASSERT_TRUE(a.use(file("stock.dbf")));
  UseOptions o;
  o.mode = dbf::OpenMode::Exclusive;
  auto r = b.use(file("stock.dbf"), o);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().number, err::kFileAccessDenied);
  a.close_all();
  EXPECT_TRUE(b.use(file("stock.dbf"), o));
}

TEST_F(SessionTest, ReadOnlyAreasRefuseChanges) {
  Session s;
  UseOptions o;
  o.mode = dbf::OpenMode::ReadOnly;
  auto a = s.use(file("stock.dbf"), o);
  ASSERT_TRUE(a) << a.error().message;
  EXPECT_EQ(*(*a)->count(), 3u);
  ASSERT_TRUE((*a)->go_top());
  Status st = (*a)->replace({{"qty", num(1)}});
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().number, err::kFileIsReadOnly);
  EXPECT_FALSE((*a)->append_blank());
  EXPECT_EQ(text_of(**a, "qty"), "10");
}

TEST_F(SessionTest, SessionsKeepTheirOwnSettingsAndAreas) {
  Session one, two;
  two.settings().deleted = true;
  ASSERT_TRUE(one.use(file("stock.dbf")));
  ASSERT_TRUE(two.use(file("stock.dbf"), test::as("st", 4)));
  EXPECT_EQ(*one.current()->count(), 3u);
  EXPECT_EQ(*two.current()->count(), 2u);
  EXPECT_EQ(two.selected(), 4);
  EXPECT_EQ(one.area("st"), nullptr);
}

TEST_F(SessionTest, ExpressionsReadFieldsAndWorkAreaFunctions) {
  test::MapResolver vars;
  vars.vars["lim"] = num(4);
  vars.vars["qty"] = num(1000);  // a field of the current area wins over a variable
  Session s;
  s.set_outer(&vars);
  ASSERT_TRUE(s.use(file("stock.dbf"), test::as("fma")));
  UseOptions o = test::as("fmb");
  o.again = true;
  ASSERT_TRUE(s.use(file("stock.dbf"), o));
  ASSERT_TRUE(s.area("fmb")->go(3));
  ASSERT_TRUE(s.select("fma"));

  struct Case {
    std::string expr;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"qty > lim", ".T."},
      {"m.qty", "1000"},
      {"fmb.id + id", "4"},
      {"fmb->name", "piulita   "},
      {"RECNO()", "1"},
      {"RECNO('fmb')", "3"},
      {"RECCOUNT(fmb)", "3"},
      {"EOF() OR BOF('fmb')", ".F."},
      {"ALIAS()", "FMA"},
      {"ALIAS(2)", "FMB"},
      {"USED('fmb') AND !USED('nosuch')", ".T."},
      {"SELECT()", "1"},
      {"SELECT('fmb')", "2"},
      {"SELECT(0)", "1"},
      {"SELECT(1)", "32767"},
      {"FCOUNT()", "3"},
      {"FIELD(2)", "NAME"},
      {"DELE('fmb')", ".F."},
      {"GETFLDSTATE('qty')", "1"},
      {"GETFLDSTATE(-1)", "1111"},
      {"OLDVAL('qty')", "10.00"},
      {"CURVAL('fmb.name')", "piulita   "},
      {"nosuch", "error 12"},
      {"RECNO('nosuch')", "error 13"},
      {"fmb.nosuch", "error 47"},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(s, c.expr), c.want) << c.expr;
  EXPECT_NE(eval(s, "DBF('fmb')").find("STOCK.DBF"), std::string::npos);
}

TEST_F(SessionTest, ABoundConditionReadsTheTextFieldOfTheAreaInItsNumberNow) {
  test::make_stock(file("other.dbf"), {{7, "surub", 1}});
  Session s;
  ASSERT_TRUE(s.use(file("stock.dbf"), test::as("fma")));
  UseOptions again = test::as("fmb", 2);
  again.again = true;
  ASSERT_TRUE(s.use(file("stock.dbf"), again));
  ASSERT_TRUE(s.select("fma"));
  auto bound = s.area("fma")->bind("fmb.name = \"surub\"");
  ASSERT_TRUE(bound) << bound.error().message;
  const auto holds = [&]() -> std::string {
    auto r = bound->condition(s.settings());
    return r ? (*r ? "yes" : "no") : "error";
  };
  ASSERT_TRUE(s.area("fmb")->go(2));
  EXPECT_EQ(holds(), "yes");
  ASSERT_TRUE(s.area("fmb")->go(3));
  EXPECT_EQ(holds(), "no");
  s.close(2);
  EXPECT_EQ(holds(), "error");
  // The same table again in that number, then another one: each time the area there now.
  ASSERT_TRUE(s.use(file("stock.dbf"), again));
  ASSERT_TRUE(s.area("fmb")->go(2));
  EXPECT_EQ(holds(), "yes");
  s.close(2);
  ASSERT_TRUE(s.use(file("other.dbf"), test::as("fmb", 2)));
  EXPECT_EQ(holds(), "yes");
}

TEST_F(SessionTest, CursorsLiveInATemporaryTableThatGoesWithThem) {
  std::string path;
  {
    Session s;
    auto c = s.create_cursor("tmp", {{"cod", 'C', 5, 0}, {"val", 'N', 10, 2}, {"nota", 'M', 0, 0}});
    ASSERT_TRUE(c) << c.error().message;
    WorkArea& a = **c;
    EXPECT_TRUE(a.is_cursor());
    path = a.dbf();
    EXPECT_TRUE(std::filesystem::exists(path));
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(a.append_blank());
      ASSERT_TRUE(a.replace({{"cod", txt("c" + std::to_string(i))},
                             {"val", num(i * 10)},
                             {"nota", Value::memo("text " + std::to_string(i))}}));
    }
    EXPECT_EQ(*a.count(Scope::where("val >= 10")), 2u);
    ASSERT_TRUE(a.go(2));
    EXPECT_EQ(text_of(a, "nota"), "text 1");
    auto fields = a.afields();
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[1].name, "VAL");
    EXPECT_EQ(fields[1].width, 10);
    EXPECT_EQ(fields[1].decimals, 2);
    // ALTER TABLE on a cursor keeps its rows and memos.
    Status added = a.add_column({"extra", 'L', 0, 0});
    ASSERT_TRUE(added) << added.error().message;
    EXPECT_EQ(a.fcount(), 4u);
    ASSERT_TRUE(a.go(3));
    EXPECT_EQ(text_of(a, "nota"), "text 2");
    ASSERT_TRUE(s.close("tmp"));
    EXPECT_FALSE(std::filesystem::exists(path));

    // From a field-list text, and read back through AFIELDS into an array.
    test::MapResolver vars;
    s.set_outer(&vars);
    ASSERT_TRUE(s.create_cursor("lst", "cod C(3), val N(6,1) NULL, d D"));
    auto n = evaluate("AFIELDS(arr)", s, s.settings());
    ASSERT_TRUE(n) << n.error().message;
    EXPECT_EQ(n->as_int(), 3);
    Array& arr = vars.arrays["arr"];
    EXPECT_EQ(arr.rows(), 3u);
    EXPECT_EQ(arr.cols(), 18u);
    EXPECT_EQ(arr.at(2, 1).text(), "VAL");
    EXPECT_EQ(arr.at(2, 3).as_int(), 6);
    EXPECT_EQ(arr.at(2, 4).as_int(), 1);
    EXPECT_TRUE(arr.at(2, 5).logical());
    EXPECT_EQ(arr.at(3, 2).text(), "D");
    EXPECT_EQ(s.create_cursor("bad", "cod C(300)").error().number, err::kSyntax);

    // Cursors take indexes like tables.
    WorkArea& lst = *s.area("lst");
    for (const char* cod : {"zz", "aa", "mm"}) {
      ASSERT_TRUE(lst.append_blank());
      ASSERT_TRUE(lst.replace({{"cod", txt(cod)}}));
    }
    cdx::TagSpec tag;
    tag.expression = "cod";
    tag.tag = "cod";
    ASSERT_TRUE(lst.index_on(tag));
    EXPECT_EQ(text_of(lst, "cod"), "aa");
    ASSERT_TRUE(lst.seek(txt("mm")));
    EXPECT_EQ(lst.recno(), 3);
  }
}

TEST_F(SessionTest, ACursorNeverMeetsTheFilesOfAKilledProgramWithTheSameNumber) {
  namespace fs = std::filesystem;
  // What a killed program leaves: its cursor "stoc" with an index on a column that the new
  // cursor of that name has not, in the folders a session of this process could have taken by
  // its number alone.
  std::vector<fs::path> left;
  {
    Session maker(Settings{}, dir() / "made");
    auto c = maker.create_cursor("stoc", "cod C(5)");
    ASSERT_TRUE(c) << c.error().message;
    cdx::TagSpec tag;
    tag.expression = "cod";
    tag.tag = "cod";
    ASSERT_TRUE((*c)->index_on(tag));
    const fs::path made = dir() / "made" / "c1_stoc";
    ASSERT_TRUE(fs::exists(made.string() + ".cdx"));
    for (int serial = 0; serial < 64; ++serial) {
      const fs::path folder =
          fs::temp_directory_path() /
          ("tarvel-session-" + std::to_string(::getpid()) + "-" + std::to_string(serial));
      if (fs::exists(folder)) continue;
      fs::create_directory(folder);
      left.push_back(folder);
      for (const char* ext : {".dbf", ".cdx"})
        for (const char* name : {"c1_stoc", "c2_stoc"})
          fs::copy_file(made.string() + ext, (folder / name).string() + ext);
    }
  }
  {
    Session s;
    auto c = s.create_cursor("stoc", "artnr N(8,0), stoc N(11,3)");
    ASSERT_TRUE(c) << c.error().message;
    for (const fs::path& folder : left) EXPECT_FALSE(fs::equivalent(s.temp_folder(), folder));
    ASSERT_TRUE((*c)->append_blank());
    ASSERT_TRUE((*c)->replace({{"artnr", num(1001)}}));
    EXPECT_EQ(eval(s, "TAG(1)"), "");
    EXPECT_EQ(eval(s, "RECCOUNT()"), "1");
  }
  for (const fs::path& folder : left) fs::remove_all(folder);
}

}  // namespace
}  // namespace rt

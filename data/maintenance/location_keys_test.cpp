/*
 * Builds a definition table and two small source tables for each test, then runs the full build or
 * the refresh and reads the resulting lpk table back. The sources are written through sessions of
 * their own, while session_ stands for the caller whose open tables and selection must survive.
 * Since the refresh goes by file times, the tests set the target's time by hand instead of
 * waiting. Most refresh tests therefore build with mc first, then move the time, then call uc.
 */
#include "data/maintenance/location_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/expression.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

namespace fs = std::filesystem;
using rt::Value;

// Type, then the code padded to five places, as in "EX    1". The padding makes codes sort by
// number within a type.
constexpr const char* kKey = "tl+str(lp,5)";

// Read in binary, so that a comparison shows any byte written to the table.
std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// External places (lopae, every row a place) and internal ones (lopa, the active rows); a
// level-2 row names a table that does not exist and must be left alone.
class LocationKeysTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    rt::Session s;
    auto d = s.create_table(file("cslpk.dbf"), {{"level", 'N', 1},
                                                {"lopa", 'C', 40},
                                                {"lp", 'C', 20},
                                                {"tl", 'C', 20},
                                                {"table", 'C', 20},
                                                {"wher", 'C', 40}});
    ASSERT_TRUE(d);
    // The inner quotes belong to the stored text: the tl column holds an expression, and 'EX' is a
    // constant one. For lopa the condition is simply the logical field activ.
    for (auto [lv, n, p, t, tb, w] : {std::tuple{1, "den", "cod", "'EX'", "lopae", ""},
                                      std::tuple{1, "den", "cod", "'IN'", "lopa", "activ"},
                                      std::tuple{2, "den", "cod", "'XX'", "nosuch", ""}}) {
      ASSERT_TRUE((*d)->append_blank());
      ASSERT_TRUE((*d)->replace({{"level", Value::numeric(lv)},
                                 {"lopa", Value::character(n)},
                                 {"lp", Value::character(p)},
                                 {"tl", Value::character(t)},
                                 {"table", Value::character(tb)},
                                 {"wher", Value::character(w)}}));
    }
    // Five source rows give three places: the second Magazie is a repeat, and Inchisa is not
    // active.
    places("lopae", {{1, "Depozit extern", true}, {2, "Magazie", true}, {2, "Magazie", true}});
    places("lopa", {{1, "Gestiune", true}, {3, "Inchisa", false}});
  }

  void places(const std::string& name,
              const std::vector<std::tuple<int, std::string, bool>>& rows) {
    rt::Session s;
    auto a =
        s.create_table(file(name + ".dbf"), {{"cod", 'N', 5}, {"den", 'C', 30}, {"activ", 'L', 1}});
    ASSERT_TRUE(a);
    for (const auto& [c, n, act] : rows) add(**a, c, n, act);
    // The tag on den gives the refresh test an order of its own for the caller's table.
    rt::cdx::TagSpec t;
    t.tag = "den";
    t.expression = "den";
    ASSERT_TRUE((*a)->index_on(t));
  }

  static void add(rt::WorkArea& a, int c, const std::string& n, bool act = true) {
    ASSERT_TRUE(a.append_blank());
    ASSERT_TRUE(a.replace({{"cod", Value::numeric(c)},
                           {"den", Value::character(n)},
                           {"activ", Value::logical(act)}}));
  }

  // Reads in order ci, so the list comes sorted by key and the test also fails if the build left
  // no such tag.
  std::vector<std::string> lpk() {
    rt::Session s;
    rt::UseOptions o;
    o.in = 0;
    o.order = "ci";
    auto a = s.use(file("lpk.dbf"), o);
    EXPECT_TRUE(a);
    std::vector<std::string> out;
    if (!a) return out;
    (void)(*a)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      auto v = rt::evaluate("tl+str(lp,5)+' '+trim(lopa)", s, s.settings());
      if (!v) return v.error();
      out.push_back(v->text());
      return true;
    });
    return out;
  }

  // Moves a file's time relative to now; a negative number makes it older. Stamps count whole
  // seconds, so files made in the same test could otherwise have equal ones.
  void age(const std::string& name, int seconds) {
    fs::last_write_time(file(name),
                        fs::file_time_type::clock::now() + std::chrono::seconds(seconds));
  }

  rt::Session session_;
  lib::ScriptedMessages messages_;
  LocationKeys k_{session_, messages_, dir().string() + "/"};
};

TEST_F(LocationKeysTest, BuildGathersTheLevelOneSelectionsOnce) {
  auto n = mc(k_, file("cslpk.dbf"), "lpk", kKey);
  ASSERT_TRUE(n) << n.error().message;
  EXPECT_EQ(*n, 3);
  EXPECT_EQ(lpk(), (std::vector<std::string>{"EX    1 Depozit extern", "EX    2 Magazie",
                                             "IN    1 Gestiune"}));
  EXPECT_TRUE(session_.aused().empty());
  // The working file must have been renamed, not copied.
  EXPECT_FALSE(fs::exists(file("lpk_mc.dbf")));
}

TEST_F(LocationKeysTest, RefreshAddsAndRenamesButNeverRemoves) {
  ASSERT_TRUE(mc(k_, file("cslpk.dbf"), "lpk", kKey));
  // An hour back makes both sources newer than the target, so both are scanned; lopa brings no
  // change.
  age("lpk.dbf", -3600);
  {
    rt::Session s;
    rt::UseOptions o;
    o.in = 0;
    auto a = s.use(file("lopae.dbf"), o);
    ASSERT_TRUE(a);
    // One place is added, one renamed, and both Magazie rows are marked deleted. Just the first
    // two count, hence 2, and Magazie must still be listed.
    add(**a, 7, "Depozit nou");
    ASSERT_TRUE((*a)->go(1));
    ASSERT_TRUE((*a)->replace({{"den", Value::character("Depozit redenumit")}}));
    ASSERT_TRUE((*a)->go(2));
    ASSERT_TRUE((*a)->delete_records());
    ASSERT_TRUE((*a)->go(3));
    ASSERT_TRUE((*a)->delete_records());
  }
  // Hides rows marked as deleted, so the refresh no longer meets Magazie in the source at all.
  session_.settings().deleted = true;
  // The caller has the source open in its own order on its second row.
  rt::UseOptions o;
  o.in = 0;
  o.order = "den";
  ASSERT_TRUE(session_.use(file("lopae.dbf"), o));
  // The scan walks through the whole table, so finding record 4 current afterwards shows that the
  // row was put back.
  ASSERT_TRUE(session_.current()->go(4));
  const int selected = session_.selected();
  auto n = uc(k_, file("cslpk.dbf"), "lpk", kKey);
  ASSERT_TRUE(n) << n.error().message;
  EXPECT_EQ(*n, 2);
  EXPECT_EQ(lpk(), (std::vector<std::string>{"EX    1 Depozit redenumit", "EX    2 Magazie",
                                             "EX    7 Depozit nou", "IN    1 Gestiune"}));
  rt::WorkArea* src = session_.area("lopae");
  ASSERT_NE(src, nullptr);
  EXPECT_EQ(src->order(), "DEN");
  EXPECT_EQ(src->recno(), 4);
  EXPECT_EQ(session_.selected(), selected);
  // The caller did not have the target open, so the refresh has to close it again.
  EXPECT_FALSE(session_.used("lpk"));
  EXPECT_TRUE(messages_.texts("msgbox").empty());
}

TEST_F(LocationKeysTest, NoNewerSourceWritesNothing) {
  ASSERT_TRUE(mc(k_, file("cslpk.dbf"), "lpk", kKey));
  // An hour ahead, so no source counts as newer.
  age("lpk.dbf", 3600);
  const std::string before = bytes_of(file("lpk.dbf"));
  auto n = uc(k_, file("cslpk.dbf"), "lpk", kKey);
  ASSERT_TRUE(n) << n.error().message;
  EXPECT_EQ(*n, 0);
  EXPECT_EQ(bytes_of(file("lpk.dbf")), before);
  EXPECT_TRUE(session_.aused().empty());
}

// No build ran before, so the target does not exist. Its stamp is empty, the sources count as
// newer, and opening the target gives the error.
TEST_F(LocationKeysTest, AMissingTargetIsAnErrorNamingIt) {
  auto n = uc(k_, file("cslpk.dbf"), "lpk", kKey);
  ASSERT_FALSE(n);
  EXPECT_NE(n.error().message.find("lpk.dbf"), std::string::npos);
  EXPECT_TRUE(session_.aused().empty());
}

TEST_F(LocationKeysTest, ASourceOutsideTheDataFolderIsRefused) {
  {
    rt::Session s;
    rt::UseOptions o;
    o.in = 0;
    auto d = s.use(file("cslpk.dbf"), o);
    ASSERT_TRUE(d);
    // Changes the first definition row, the one for lopae. The error must quote the name as it is
    // written there, and it comes before any target file is made.
    ASSERT_TRUE((*d)->replace({{"table", Value::character("../lopae")}}));
  }
  auto n = mc(k_, file("cslpk.dbf"), "lpk", kKey);
  ASSERT_FALSE(n);
  EXPECT_NE(n.error().message.find("../lopae"), std::string::npos);
  EXPECT_FALSE(fs::exists(file("lpk.dbf")));
}

}  // namespace
}  // namespace data

#include "shell/users/kinds_per_user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/blanks.h"
#include "shell/users/employees.h"
#include "shell/users/query_rights.h"
#include "shell/users/users_table.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

using rt::Value;

class KindsPerUserTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    rt::Session s;
    ASSERT_TRUE(create_users_table(s, dir().string()));
    auto u = s.use(file("users.dbf"));
    ASSERT_TRUE(u);
    for (const auto& [n, l] : {std::pair{"ana", 3}, std::pair{"ion", 5}}) add_user(**u, n, l);
    auto f = s.create_table(
        file("fetr.dbf"),
        {{"cdetr", 'C', 3}, {"cdotr", 'C', 2}, {"ulevel", 'N', 1}, {"detr", 'C', 30}});
    ASSERT_TRUE(f);
    struct K {
      const char* k;
      const char* f;
      int level;
    };
    for (const K& k : {K{"va", "FA", 4}, K{"va", "FA", 6}, K{"va", "AV", 3}, K{"ic", "IC", 6},
                       K{"XX", "ZZ", 6}}) {
      ASSERT_TRUE((*f)->append_blank());
      ASSERT_TRUE((*f)->replace({{"cdetr", Value::character(k.k)},
                                 {"cdotr", Value::character(k.f)},
                                 {"ulevel", Value::numeric(rt::Decimal(k.level))}}));
    }
  }
  static void add_user(rt::WorkArea& u, const char* name, int level) {
    ASSERT_TRUE(u.append_blank());
    ASSERT_TRUE(u.replace(
        {{"name", Value::character(name)}, {"level", Value::numeric(rt::Decimal(level))}}));
  }
  // name/cdetr/cdotr -> (ulevel, ok, deleted)
  std::map<std::string, std::tuple<int, bool, bool>> rows(
      const std::string& table = "usersft.dbf") {
    rt::Session s;
    auto a = s.use(file(table));
    EXPECT_TRUE(a);
    std::map<std::string, std::tuple<int, bool, bool>> out;
    (void)(*a)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      std::string key = std::string(rt::trim_right_blanks((*a)->value("name")->text()));
      if ((*a)->field_index("cdetr")) {
        key += "/" + std::string(rt::trim_right_blanks((*a)->value("cdetr")->text())) + "/" +
               std::string(rt::trim_right_blanks((*a)->value("cdotr")->text()));
      } else {
        key += "/" + std::to_string((*a)->value("cod")->as_int());
      }
      out[key] = {(*a)->value("ulevel")->as_int(), (*a)->value("ok")->logical(), (*a)->deleted()};
      return true;
    });
    return out;
  }
  rt::Session session;
  lib::ScriptedMessages messages;
};

TEST_F(KindsPerUserTest, TheTableFollowsTheUsersAndTheKinds) {
  auto c = usersft_sync(session, messages, dir().string(), file("fetr.dbf"));
  ASSERT_TRUE(c) << c.error().message;
  EXPECT_TRUE(c->created);
  using R = std::tuple<int, bool, bool>;
  EXPECT_EQ(rows(), (std::map<std::string, R>{{"ana/ic/IC", R{6, true, false}},
                                              {"ana/va/AV", R{3, true, false}},
                                              {"ana/va/FA", R{6, true, false}},
                                              {"ion/ic/IC", R{6, true, false}},
                                              {"ion/va/AV", R{3, false, false}},
                                              {"ion/va/FA", R{6, true, false}}}));
  {
    rt::Session s;
    auto t = s.use(file("usersft.dbf"));
    EXPECT_EQ((*t)->tags(), (std::vector<std::string>{"NCC", "CCN"}));
    // Root's edit survives the next opening.
    ASSERT_TRUE((*t)->locate("name = 'ion' and cdetr = 'va' and cdotr = 'FA'"));
    ASSERT_TRUE((*t)->replace({{"ok", Value::logical(false)}}));
    auto f = s.use(file("fetr.dbf"), {});
    ASSERT_TRUE(f);
    ASSERT_TRUE((*f)->append_blank());
    ASSERT_TRUE((*f)->replace({{"cdetr", Value::character("re")},
                               {"cdotr", Value::character("NR")},
                               {"ulevel", Value::numeric(rt::Decimal(4))}}));
    auto u = s.use(file("users.dbf"), {});
    ASSERT_TRUE((*u)->locate("name = 'ana'"));
    ASSERT_TRUE((*u)->delete_records());
  }
  messages.clear();
  c = usersft_sync(session, messages, dir().string(), file("fetr.dbf"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->added, 1);
  EXPECT_EQ(c->marked, 3);
  EXPECT_EQ(
      messages.texts("ww"),
      (std::vector<std::string>{"1 pozitii adaugate" + std::string(lib::kPressAKey),
                                "3 pozitii marcate la stergere" + std::string(lib::kPressAKey)}));
  const auto r = rows();
  EXPECT_EQ(r.at("ion/va/FA"), (R{6, false, false}));
  EXPECT_EQ(r.at("ion/re/NR"), (R{4, false, false}));
  EXPECT_TRUE(std::get<2>(r.at("ana/va/FA")));
  // After the question the marked rows go; a table held elsewhere keeps them.
  {
    rt::Session other;
    ASSERT_TRUE(other.use(file("usersft.dbf")));
    pack_marked(session, messages, file("usersft.dbf"));
    EXPECT_EQ(messages.texts("ww").back(),
              "Stergera efectiva nu s-a efectuat. Probabil fisierul este folosit." +
                  std::string(lib::kPressAKey));
    EXPECT_EQ(rows().size(), 7u);
  }
  pack_marked(session, messages, file("usersft.dbf"));
  EXPECT_EQ(messages.texts("nuda").back(), "Stergeti 3 pozitii marcate? ");
  EXPECT_EQ(rows().size(), 4u);
}

TEST_F(KindsPerUserTest, QueryRightsFollowTheUserLevel) {
  {
    rt::Session s;
    auto u = s.use(file("users.dbf"));
    add_user(**u, "sef", 6);
  }
  const std::vector<QueryLevel> q = {{1, 0}, {2, 2}, {3, 3}, {3, 5}};
  auto c = usersqry_sync(session, messages, dir().string(), dir().string(), q, true);
  ASSERT_TRUE(c) << c.error().message;
  const auto r = rows("usersqry.dbf");
  ASSERT_EQ(r.size(), 9u);
  EXPECT_TRUE(std::get<1>(r.at("ana/1")));   // level 3: every query
  EXPECT_FALSE(std::get<1>(r.at("sef/2")));  // level 6: only queries of level 3 or above
  EXPECT_TRUE(std::get<1>(r.at("sef/3")));
  EXPECT_EQ(std::get<0>(r.at("sef/3")), 5);
  EXPECT_FALSE(std::get<1>(r.at("ion/1")));
  EXPECT_TRUE(std::get<1>(r.at("ion/2")));
  // A query gone: its rows are marked and, without log, packed silently.
  messages.clear();
  c = usersqry_sync(session, messages, dir().string(), dir().string(), {{1, 0}, {3, 3}}, false);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->marked, 3);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(rows("usersqry.dbf").size(), 6u);
}

TEST_F(KindsPerUserTest, BulkQueryRightsAreRootsOnlyAndTouchOnlyTheirQueries) {
  // Users ana (3) and ion (5); queries 1 (level 0) and 2 (level 2).
  ASSERT_TRUE(
      usersqry_sync(session, messages, dir().string(), dir().string(), {{1, 0}, {2, 2}}, false));
  using Oks = std::map<std::string, bool>;
  auto oks = [&] {
    Oks out;
    for (const auto& [k, v] : rows("usersqry.dbf")) out[k] = std::get<1>(v);
    return out;
  };
  const Oks defaults = {{"ana/1", true}, {"ana/2", true}, {"ion/1", false}, {"ion/2", true}};
  ASSERT_EQ(oks(), defaults);
  struct Case {
    std::map<int, int> queries;
    QueryRightsBulk what;
    int editor;
    Oks after;
  };
  const Case cases[] = {
      {{{2, 2}}, QueryRightsBulk::ClearAll, 2, defaults},
      {{{2, 2}},
       QueryRightsBulk::ClearAll,
       1,
       {{"ana/1", true}, {"ana/2", false}, {"ion/1", false}, {"ion/2", false}}},
      {{{1, 0}},
       QueryRightsBulk::SetAll,
       1,
       {{"ana/1", true}, {"ana/2", false}, {"ion/1", true}, {"ion/2", false}}},
      {{{1, 0}, {2, 2}},
       QueryRightsBulk::Implicit,
       3,
       {{"ana/1", true}, {"ana/2", false}, {"ion/1", true}, {"ion/2", false}}},
      {{{1, 0}, {2, 2}}, QueryRightsBulk::Implicit, 1, defaults},
  };
  rt::UseOptions o;
  o.order = "name";
  auto q = session.use(file("usersqry.dbf"), o);
  ASSERT_TRUE(q);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.what) * 10 + c.editor);
    // A key range on the area (the window's current query) does not narrow a bulk edit.
    ASSERT_TRUE((*q)->set_key(Value::character("  1")));
    EXPECT_EQ(usersqry_bulk(**q, c.queries, c.what, c.editor).is_ok(), c.editor == 1);
    EXPECT_EQ(oks(), c.after);
  }
}

TEST(Employees, OneActiveRowPerUser) {
  tst::TempDir d;
  rt::Session s;
  ASSERT_TRUE(create_angajati(s, d.path().string()));
  auto a = s.use(d.file("angajati.dbf"));
  ASSERT_TRUE(a);
  EXPECT_EQ((*a)->tags(), std::vector<std::string>{"ANAME"});
  for (const auto& [n, pas] : {std::pair{"Ana Veche", true}, std::pair{"Ana Noua", false}}) {
    ASSERT_TRUE((*a)->append_blank());
    ASSERT_TRUE((*a)->replace({{"uname", Value::character("ana")},
                               {"name", Value::character(n)},
                               {"pasiv", Value::logical(pas)}}));
  }
  EXPECT_EQ(active_employee(**a, "ana").name, "Ana Noua");
  // Making the older row active again makes the newer one passive.
  ASSERT_TRUE((*a)->go(1));
  ASSERT_TRUE((*a)->replace({{"pasiv", Value::logical(false)}}));
  ASSERT_TRUE(make_others_passive(**a, 1));
  EXPECT_EQ(active_employee(**a, "ana").name, "Ana Veche");
  ASSERT_TRUE((*a)->go(2));
  EXPECT_TRUE((*a)->value("pasiv")->logical());
  EXPECT_FALSE(active_employee(**a, "ion").found);
}

}  // namespace
}  // namespace shell

namespace shell {
namespace {

TEST(KindLevel, TheFirstRowOfADescriptionSetsTheWholeKindOthersOnlyThemselves) {
  tst::TempDir d;
  struct Case {
    int32_t recno;
    int editor;
    std::vector<int> after;  // ulevel of rows 1..4
  };
  // Rows: va/FA "Factura" (first of it), va/FA "Factura", va/AV "Aviz" (first of it), re/NR
  // "Factura".
  for (const Case& c :
       {Case{1, 1, {2, 2, 2, 6}}, Case{2, 1, {6, 2, 6, 6}}, Case{3, 1, {2, 2, 2, 6}},
        Case{4, 1, {6, 6, 6, 2}}, Case{1, 2, {6, 6, 6, 6}}}) {
    SCOPED_TRACE(c.recno);
    rt::Session s;
    std::filesystem::remove(d.file("fetr.dbf"));
    auto f = s.create_table(
        d.file("fetr.dbf"),
        {{"cdetr", 'C', 3}, {"cdotr", 'C', 2}, {"ulevel", 'N', 1}, {"detr", 'C', 30}});
    ASSERT_TRUE(f);
    for (auto [k, fo, detr] : {std::tuple{"va", "FA", "Factura"},
                               {"va", "FA", "Factura"},
                               {"va", "AV", "Aviz"},
                               {"re", "NR", "Factura"}}) {
      ASSERT_TRUE((*f)->append_blank());
      ASSERT_TRUE((*f)->replace({{"cdetr", rt::Value::character(k)},
                                 {"cdotr", rt::Value::character(fo)},
                                 {"ulevel", rt::Value::numeric(rt::Decimal(6))},
                                 {"detr", rt::Value::character(detr)}}));
    }
    ASSERT_TRUE((*f)->go(c.recno));
    EXPECT_EQ(set_kind_level(**f, 2, c.editor).is_ok(), c.editor == 1);
    EXPECT_EQ((*f)->recno(), c.recno);
    std::vector<int> after;
    (void)(*f)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      after.push_back((*f)->value("ulevel")->as_int());
      return true;
    });
    EXPECT_EQ(after, c.after);
  }
}

}  // namespace
}  // namespace shell

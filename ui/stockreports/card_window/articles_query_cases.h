// For the tests of the stock card's articles statement on both back ends: the list firm with
// the articles of the average-price cases and one without stock rows, and the rows each level
// must give, the same on local tables and on the server.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lists/fixture/list_firm.h"
#include "runtime/session/session.h"
#include "stockreports/card_window/articles_query.h"

namespace stockui::test {

inline lists::test::ListFirm articles_firm() {
  lists::test::ListFirm f = lists::test::ListFirm::standard();
  f.articles.push_back({110, "BOLT", "A", 2});
  f.articles.push_back({111, "BOLT", "B", 2});
  f.articles.push_back({112, "ZAVOR", "", 2});  // no stock row
  f.kstoc.push_back({110, " ", 1, "10", "2"});
  f.kstoc.push_back({110, " ", 1, "13", "1"});
  f.kstoc.push_back({111, " ", 1, "10", "5"});
  f.kstoc.push_back({111, " ", 1, "20", "-5"});
  return f;
}

// The articles firm as local tables in `folder`, open as the stock card opens them.
inline void open_articles_firm(rt::Session& session, const std::string& folder) {
  lists::test::write_local(articles_firm(), folder);
  trans::test::open_tables(session, folder);
  for (const char* t : {"LPK", "grdic"}) {
    rt::UseOptions o;
    o.alias = rt::ascii_lower(t);
    o.in = 0;
    ASSERT_TRUE(session.use(trans::test::table_path(folder, t), o));
  }
  // The articles by name, the stock tables by the stock key, the places by type and number.
  for (auto [alias, order] :
       {std::pair{"fmdc", "dc"}, {"stoc", "alp"}, {"kstoc", "alp"}, {"lpk", "ci"}})
    ASSERT_TRUE(session.area(alias)->set_order(order)) << alias;
}

inline std::string cell(rt::WorkArea& c, std::string_view field) {
  auto v = c.value(field);
  if (!v) return "<" + v.error().message + ">";
  if (v->is_null()) return "null";
  std::string s = v->is_text() ? v->text() : v->number().to_string();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// artnr|lopa|prun|stoc|stoci of every row of the cursor, in its order.
inline std::vector<std::string> rows_of(rt::Session& session, std::string_view cursor) {
  std::vector<std::string> out;
  rt::WorkArea* c = session.area(cursor);
  if (c == nullptr) return {"<no cursor>"};
  for (uint32_t r = 1; r <= c->reccount(); ++r) {
    EXPECT_TRUE(c->go(r));
    out.push_back(cell(*c, "artnr") + "|" + cell(*c, "lopa") + "|" + cell(*c, "prun") + "|" +
                  cell(*c, "stoc") + "|" + cell(*c, "stoci"));
  }
  return out;
}

inline std::vector<std::string> only(const std::vector<std::string>& rows,
                                     const std::vector<std::string>& artnrs) {
  std::vector<std::string> out;
  for (const std::string& r : rows)
    for (const std::string& a : artnrs)
      if (r.rfind(a + "|", 0) == 0) out.push_back(r);
  return out;
}

using Run = std::function<std::vector<std::string>(const stock::ArticlesQueryOptions&,
                                                   const stock::ArticlesSelection&)>;

// The cases both back ends must pass.
inline void expect_articles_cases(const Run& run, bool issqs) {
  using V = std::vector<std::string>;
  stock::ArticlesQueryOptions o;
  o.issqs = issqs;
  const stock::ArticlesSelection all;
  const V avg = {"110", "111"};
  o.mode = 2;
  EXPECT_EQ(only(run(o, all), avg), (V{"110|DEPOZIT CENTRAL|11.0000|3.000|3.000",
                                       "111|DEPOZIT CENTRAL|15.0000|0.000|0.000"}));
  o.mode = 1;
  EXPECT_EQ(
      only(run(o, all), avg),
      (V{"110|DEPOZIT CENTRAL|10.0000|2.000|2.000", "110|DEPOZIT CENTRAL|13.0000|1.000|1.000",
         "111|DEPOZIT CENTRAL|10.0000|5.000|5.000", "111|DEPOZIT CENTRAL|20.0000|-5.000|-5.000"}));
  o.mode = 3;
  // Article 100: two places, the initial stock of both rows summed (its stock moved by the
  // lines, as each back end moves it).
  const V three = only(run(o, all), {"100", "110"});
  ASSERT_EQ(three.size(), 2u);
  EXPECT_EQ(three[0], "110|#2|11.0000|3.000|3.000");
  EXPECT_EQ(three[1].substr(0, 14), "100|#2|2.5000|") << three[1];
  EXPECT_EQ(three[1].substr(three[1].size() - 7), "|10.000") << three[1];
  o.nstz = true;
  EXPECT_EQ(only(run(o, all), avg), (V{"110|#2|11.0000|3.000|3.000"}));
  o.nstz = false;
  // Without the whole nomenclature an article without stock rows is absent at every level.
  for (int mode = 0; mode <= 3; ++mode) {
    o.mode = mode;
    EXPECT_EQ(only(run(o, all), {"112"}), V{}) << mode;
  }
  o.fullnm = true;
  o.mode = 3;
  EXPECT_EQ(only(run(o, all), {"112"}), (V{"112|#1|null|null|null"}));
  o.mode = 0;
  EXPECT_EQ(only(run(o, all), {"112"}), (V{"112|null|null|null|null"}));
  o.fullnm = false;
  // The detail: one row per stock row, in name order.
  EXPECT_EQ(only(run(o, all), {"110"}), (V{"110|DEPOZIT CENTRAL|10.0000|2.000|2.000",
                                           "110|DEPOZIT CENTRAL|13.0000|1.000|1.000"}));
  // The name selection.
  stock::ArticlesSelection name;
  name.ntdema = true;
  name.dema = "BOLT";
  name.cath = "A";
  EXPECT_EQ(run(o, name), (V{"110|DEPOZIT CENTRAL|10.0000|2.000|2.000",
                             "110|DEPOZIT CENTRAL|13.0000|1.000|1.000"}));
}

}  // namespace stockui::test

// The list windows on the list documents (offscreen): made hidden with every column and no
// rows, one shown at a time after a fresh query, the remembered row choosing the first list.
#include "ui/lists/list_windows.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "ui/lists/test_list_run_firm.h"

namespace ui {
namespace {

using test::ListFirmRun;

std::vector<lists::ListDefinition> three_rows() {
  return {{"vanztot", "010", "", "Pe documente"},
          {"vanztot", "020", "", "Pe clienti"},
          {"vanztot", "030", "", "Produse"}};
}

int rows_of(rt::Session& s, const std::string& alias) {
  rt::WorkArea* w = s.area(alias);
  return w ? static_cast<int>(w->reccount()) : -1;
}

TEST(ListWindows, HiddenWithTheirColumnsUntilAListIsChosen) {
  ListFirmRun t;
  FormEnv env;
  env.messages = &t.messages;
  ListRun run({env, t.s, t.hosts, t.messages, t.source}, "va", sql::ServerKind::Native, {},
              three_rows(), 0);
  run.set_form_window(&t.parent);
  output::Listare form(run);
  run.lst_dospeci(form);
  EXPECT_EQ(form.externc, "Client");
  EXPECT_EQ(form.totxv, "totvanzv");
  ASSERT_NE(run.window(3), nullptr);
  EXPECT_EQ(run.window(4), nullptr);
  for (int n : {1, 2, 3}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(run.window(n)->isVisible());
    EXPECT_EQ(rows_of(t.s, "lc" + std::to_string(n)), 0);
    rt::WorkArea* w = t.s.area("lc" + std::to_string(n));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->fcount(), run.window(n)->fld_list().size());
  }
  // The period of the kind: its latest sale, from the 1st of that month.
  EXPECT_EQ(run.dat1(), *rt::Date::from_ymd(2026, 12, 1));
  EXPECT_EQ(run.dat2(), *rt::Date::from_ymd(2026, 12, 10));

  run.set_lstip(2);
  EXPECT_TRUE(run.window(2)->isVisible());
  EXPECT_FALSE(run.window(1)->isVisible());
  EXPECT_EQ(rows_of(t.s, "lc2"), 3);
  EXPECT_EQ(rows_of(t.s, "lc1"), 0);  // not asked again until chosen

  run.set_lstip(1);
  EXPECT_TRUE(run.window(1)->isVisible());
  EXPECT_FALSE(run.window(2)->isVisible());
  EXPECT_EQ(rows_of(t.s, "lc1"), 3);
  // A narrower period waits for OK.
  run.set_dat1(*rt::Date::from_ymd(2026, 12, 4));
  EXPECT_EQ(rows_of(t.s, "lc1"), 3);
  run.hrefr();
  EXPECT_EQ(rows_of(t.s, "lc1"), 2);
}

}  // namespace
}  // namespace ui

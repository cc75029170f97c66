// The list windows on the list documents (offscreen): made hidden with every column and no
// rows, one shown at a time after a fresh query, the remembered row choosing the first list;
// their shaded columns, their place under the listing form, the waits of the period and of
// a fill, and the client orders' filter without places.
#include "ui/lists/list_windows.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>

#include "ui/grid/grid_widget/grid_model.h"
#include "ui/lists/cntn_flt.h"
#include "ui/lists/test_list_run_firm.h"
#include "ui/output/listing_listare_window.h"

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

ListRun::Env env_of(ListFirmRun& t) {
  FormEnv env;
  env.messages = &t.messages;
  return {env, t.s, t.hosts, t.messages, t.source};
}

// The shaded columns of a window's grid, by caption.
std::vector<std::string> shaded(Frmglc& w) {
  std::vector<std::string> out;
  grid::GridModel* m = w.model();
  if (!m || m->rowCount() == 0) return out;
  for (int i = 0; i < static_cast<int>(w.columns().size()); ++i) {
    const QVariant v = m->data(m->index(0, i), Qt::BackgroundRole);
    if (v.isValid() && v.value<QColor>() == QColor(242, 242, 242))
      out.push_back(w.columns()[static_cast<size_t>(i)].caption);
  }
  return out;
}

TEST(ListWindows, TheDocumentNumberAndTheTotalsOrTheQuantityShaded) {
  ListFirmRun t;
  ListRun run(env_of(t), "va", sql::ServerKind::Native, {}, three_rows(), 0);
  run.set_form_window(&t.parent);
  output::Listare form(run);
  run.lst_dospeci(form);
  const std::vector<std::string> totals = {"nrdo", "vgest", "ftva"};
  for (int n : {1, 2, 3}) {
    SCOPED_TRACE(n);
    run.set_lstip(n);
    const std::vector<std::string> want =
        n == 3 ? std::vector<std::string>{"nrdo", "cant"} : totals;
    EXPECT_EQ(shaded(*run.window(n)), want);
  }
  // A fresh query builds the columns again, shaded again.
  run.hrefr();
  EXPECT_EQ(shaded(*run.window(3)), (std::vector<std::string>{"nrdo", "cant"}));
}

TEST(ListWindows, PlacedUnderTheListingFormDownToTheScreensBottom) {
  struct Case {
    QRect form, screen, at;
  } cases[] = {
      {{100, 0, 400, 300}, {0, 0, 1024, 768}, {0, 300, 1024, 468}},
      {{0, 20, 600, 200}, {0, 20, 1280, 1000}, {0, 220, 1280, 800}},
      // A form down to the screen's bottom leaves the window one line.
      {{0, 0, 600, 900}, {0, 0, 1024, 768}, {0, 767, 1024, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(ListRun::place_under(c.form, c.screen), c.at);

  ListFirmRun t;
  ListRun run(env_of(t), "va", sql::ServerKind::Native, {}, three_rows(), 0);
  t.parent.setGeometry(40, 30, 300, 200);
  t.parent.show();
  run.set_form_window(&t.parent);
  output::Listare form(run);
  run.lst_dospeci(form);
  run.set_lstip(2);
  const QRect screen = t.parent.screen()->availableGeometry();
  const QRect at = run.window(2)->frameGeometry();
  EXPECT_EQ(at.top(), t.parent.frameGeometry().bottom() + 1);
  EXPECT_EQ(at.left(), screen.left());
  EXPECT_EQ(at.width(), screen.width());
  t.parent.hide();
}

TEST(ListWindows, ThePeriodAndEachFillShowTheirWaitsAndClearThem) {
  ListFirmRun t;
  ListRun run(env_of(t), "va", sql::ServerKind::Native, {}, three_rows(), 0);
  run.set_form_window(&t.parent);
  output::Listare form(run);
  run.lst_dospeci(form);
  std::vector<std::string> fill = {"Selectie date..", "Indexare.."};
  std::vector<std::string> want = {"Calcul perioada.."};
  // The three windows made with their columns.
  for (int i = 0; i < 3; ++i) want.insert(want.end(), fill.begin(), fill.end());
  EXPECT_EQ(t.messages.texts("ww"), want);
  EXPECT_EQ(t.messages.status_line(), "");
  t.messages.clear();
  run.d12("va", true);
  EXPECT_EQ(t.messages.texts("ww"), std::vector<std::string>{"Calcul perioada.."});
  EXPECT_EQ(t.messages.status_line(), "");
}

TEST(ListWindows, ClientOrdersDisableThePlaceOptionsAndThePlaceBox) {
  ListFirmRun t;
  for (const char* host : {"cc", "va"}) {
    SCOPED_TRACE(host);
    ListRun run(env_of(t), host, sql::ServerKind::Native, {}, three_rows(), 0);
    output::Listare form(run);
    ListareWindow w(form, cntn_flt_factory(run.o, 3, t.messages), {}, &t.parent);
    run.set_form_window(&w);
    w.show();
    auto* c = dynamic_cast<CntnFlt*>(w.cntn_flt1());
    ASSERT_NE(c, nullptr);
    const bool orders = std::string(host) == "cc";
    for (int n = lists::kCtlPropriu; n <= lists::kCtlGlobal; ++n)
      EXPECT_EQ(c->optg1()->option(n)->isEnabled(), !orders) << n;
    EXPECT_EQ(c->ctbklopa()->tb1->isEnabled(), !orders);
    EXPECT_TRUE(c->ctbkgrupa()->tb1->isEnabled());
    EXPECT_EQ(run.o.ctl(), orders ? lists::kCtlGlobal : lists::kCtlPropriu);
    w.hide();
  }
}

}  // namespace
}  // namespace ui

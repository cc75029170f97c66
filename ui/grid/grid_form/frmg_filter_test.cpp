#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/value/blanks.h"
#include "ui/grid/grid_form/frmg.h"
#include "ui/grid/grid_form/quick_filter_window.h"
#include "ui/grid/grid_widget/test_grid.h"

namespace grid {
namespace {

rt::Value txt(std::string s) { return rt::Value::character(std::move(s)); }
rt::Value num(long long n) { return rt::Value::numeric(rt::Decimal::from_units(n, 0)); }

// A grid form whose filters go where the test says, and which counts its quick filter
// windows.
class FilterForm : public Frmg {
 public:
  using Frmg::Frmg;
  FilterTarget filter_target() const override { return target ? *target : Frmg::filter_target(); }
  std::unique_ptr<QuickFilterWindow> make_quick_filter(int column) override {
    ++windows;
    return Frmg::make_quick_filter(column);
  }
  std::optional<FilterTarget> target;
  int windows = 0;
};

class FrmgFilterTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    ui::test::app();
    session.set_outer(&vars);
    auto t = session.create_table(
        file("art.dbf"),
        {{"denu", 'C', 20, 0}, {"cant", 'N', 8, 2}, {"data", 'D', 8, 0}, {"denu1", 'C', 10, 0}},
        "art");
    ASSERT_TRUE(t) << t.error().message;
    const std::vector<std::pair<std::string, int>> rows = {
        {"Apa minerala", 5}, {"apa plata", 0}, {"Bere blonda", 12}, {"apa plata mare", 0}};
    for (const auto& [d, c] : rows) {
      ASSERT_TRUE(session.insert_into("art", {{"denu", txt(d)}, {"cant", num(c)}}));
    }
    ASSERT_TRUE(session.area("art")->go(1));
    env.messages = &msgs;
    env.user_level = 2;
    f = std::make_unique<FilterForm>(env, session, hosts, "frmflt");
    f->resize(500, 300);
    f->grsource = "art";
    f->fillarray("art", "denu", "Denumire art", 120);
    f->fillarray("art", "cant", "Cant", 60);
    f->fillarray("art", "data", "Data", 60);
    ASSERT_TRUE(ui::test::show_active(*f));
    ASSERT_NE(f->model(), nullptr);
  }

  std::string header(int column) { return f->model()->column(column).header; }

  // The records the alias shows with the form's conditions as its filter.
  std::vector<int> filtered() {
    bool calc = false;
    const std::string text = f->flt_flds(calc);
    rt::WorkArea* art = session.area("art");
    const size_t at = text.find("and ");
    EXPECT_TRUE(art->set_filter(at == std::string::npos ? "" : text.substr(at + 4))) << text;
    auto recs = art->visible_records();
    EXPECT_TRUE(art->set_filter(""));
    return recs ? std::vector<int>(recs->begin(), recs->end()) : std::vector<int>{-1};
  }

  rt::Session session;
  rt::test::MapResolver vars;
  lib::ScriptedMessages msgs;
  ui::FormEnv env;
  HostRegistry hosts;
  std::unique_ptr<FilterForm> f;
};

TEST_F(FrmgFilterTest, TogglingFromTheCellFiltersByItsValueAndTogglingAgainRestores) {
  const int saved = f->header_height();
  f->grd1().setCurrentIndex(f->model()->index(1, 0));
  ASSERT_TRUE(f->flt_toggle(0));
  EXPECT_EQ(f->columns()[0].flt_op, "=");
  EXPECT_EQ(header(0), "DENUMIRE ART =\napa plata");
  EXPECT_EQ(f->header_height(), static_cast<int>(std::lround(saved * 1.6)));
  // Locally "=" keeps the rows that begin with the value.
  EXPECT_EQ(filtered(), (std::vector<int>{2, 4}));

  ASSERT_TRUE(f->flt_toggle(0));
  EXPECT_EQ(f->columns()[0].flt_op, "");
  EXPECT_EQ(header(0), "DENUMIRE ART");
  EXPECT_EQ(f->header_height(), saved);
  EXPECT_EQ(filtered(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(FrmgFilterTest, TheHeaderStaysTallWhileAnotherColumnIsFiltered) {
  const int saved = f->header_height();
  const int tall = static_cast<int>(std::lround(saved * 1.6));
  ASSERT_TRUE(f->flt_set(0, "%%", txt("apa mare")));
  ASSERT_TRUE(f->flt_set(1, ">", num(1)));
  EXPECT_EQ(header(0), "DENUMIRE ART =\n%apa%mare%");
  EXPECT_EQ(header(1), "CANT >\n1");
  f->flt_reset(1);
  EXPECT_EQ(header(1), "CANT");
  EXPECT_EQ(f->header_height(), tall);
  EXPECT_EQ(filtered(), (std::vector<int>{4}));
  f->flt_reset(0);
  EXPECT_EQ(f->header_height(), saved);
  // flt_clearall takes every filter off.
  ASSERT_TRUE(f->flt_set(0, "_%", txt("APA")));
  ASSERT_TRUE(f->flt_set(1, "<", num(6)));
  f->flt_clearall();
  EXPECT_EQ(header(0), "DENUMIRE ART");
  EXPECT_EQ(header(1), "CANT");
  EXPECT_EQ(f->header_height(), saved);
  EXPECT_EQ(filtered(), (std::vector<int>{1, 2, 3, 4}));
}

// A 0 is a value like any other: the filter stays and keeps the rows with 0.
TEST_F(FrmgFilterTest, AZeroFilterKeepsTheRowsWithZero) {
  ASSERT_TRUE(f->flt_set(1, "=", num(0)));
  EXPECT_EQ(filtered(), (std::vector<int>{2, 4}));
  EXPECT_EQ(f->columns()[1].flt_op, "=");
  EXPECT_EQ(header(1), "CANT =\n0");
}

TEST_F(FrmgFilterTest, NullOperatorsAndRefusals) {
  ASSERT_TRUE(session.area("art")->go(1));
  ASSERT_TRUE(
      session.area("art")->replace({{"data", rt::Value::date(*rt::Date::from_ymd(2026, 1, 2))}}));
  f->model()->reload();
  ASSERT_TRUE(f->flt_set(2, "=\u00d8", rt::Value::date(rt::Date())));
  const std::string h = header(2);
  EXPECT_EQ(h.substr(0, 7), "DATA =?");
  EXPECT_EQ(h.substr(h.find('\n') + 1), "");
  EXPECT_EQ(filtered(), (std::vector<int>{2, 3, 4}));
  // A pattern on a number is refused with its reason, and the filter stays as it was.
  EXPECT_FALSE(f->flt_set(2, "%%", num(1)));
  EXPECT_EQ(f->columns()[2].flt_op, "=\u00d8");
  EXPECT_NE(msgs.texts("ww").back().find("doar coloanelor text"), std::string::npos);
}

TEST_F(FrmgFilterTest, QueryConditionsNameTheShortAliasAndACalculatedColumnGoesToHaving) {
  f->target = FilterTarget::Query;
  ASSERT_TRUE(f->flt_set(1, "=", num(5)));
  bool calc = true;
  EXPECT_EQ(f->flt_flds(calc), " and art.cant=?qp_flt ");
  EXPECT_FALSE(calc);
  EXPECT_EQ(f->sql.params.at("qp_flt").number(), rt::Decimal::from_units(5, 0));
  // The conditions built again replace the values bound last time.
  EXPECT_EQ(f->flt_flds(calc), " and art.cant=?qp_flt ");
  EXPECT_EQ(f->sql.params.size(), 1u);

  // The columns built again keep the filter they had.
  f->fillarray("<>", "x.dublu", "Dublu", 40);
  f->grdrepair();
  ASSERT_EQ(f->columns().size(), 4u);
  ASSERT_TRUE(f->flt_set(3, ">", num(4)));
  EXPECT_EQ(f->flt_flds(calc), " and art.cant=?qp_flt  and dublu>?qp_flt2 ");
  EXPECT_TRUE(calc);
}

TEST_F(FrmgFilterTest, CorderBringsTheFirstMatchingColumnToThePosition) {
  EXPECT_TRUE(f->corder("art.data", 1));
  EXPECT_EQ(f->grd1().horizontalHeader()->visualIndex(2), 0);
  EXPECT_FALSE(f->corder("art.nosuch", 1));
  // The first column in numbering order whose source begins with the text is taken.
  EXPECT_TRUE(f->corder("art.d", 3));
  EXPECT_EQ(f->grd1().horizontalHeader()->visualIndex(0), 2);
}

TEST_F(FrmgFilterTest, AFilteredColumnOpensNoWindowWithoutDirectset) {
  ASSERT_TRUE(f->flt_set(0, "=", txt("apa")));
  EXPECT_EQ(f->qfl_brow(0, false), -1);
  EXPECT_EQ(f->windows, 0);
}

// The window's three answers as the grid form reads them.
TEST_F(FrmgFilterTest, QuickFilterAnswersFilterSearchOrNothing) {
  f->grd1().setCurrentIndex(f->model()->index(1, 0));  // "apa plata"
  // Enter: the window opened on the row's value with "%%"; the column is filtered by it.
  ui::test::when_modal_opens([](QWidget& w) {
    auto& q = dynamic_cast<QuickFilterWindow&>(w);
    EXPECT_EQ(q.op(q.current_row()), "%%");
    EXPECT_EQ(std::string(rt::trim_right_blanks(q.value(q.current_row()).text())), "apa plata");
    QTest::keyClick(&q.grid(), Qt::Key_Return);
  });
  EXPECT_EQ(f->qfl_brow(0, false), 1);
  EXPECT_EQ(f->columns()[0].flt_op, "%%");
  EXPECT_EQ(f->columns()[0].flt_val.text(), "apa plata");
  EXPECT_FALSE(session.used("_br_qf"));
  EXPECT_EQ(filtered(), (std::vector<int>{2, 4}));
  f->flt_clearall();

  // Esc: nothing is filtered and nothing is searched.
  ASSERT_TRUE(session.area("art")->go(1));
  f->model()->reload();
  f->grd1().sync_to_pointer();
  ui::test::when_modal_opens([](QWidget& w) {
    auto& q = dynamic_cast<QuickFilterWindow&>(w);
    q.set_current_row(2);
    QTest::keyClick(&q.grid(), Qt::Key_Escape);
  });
  EXPECT_EQ(f->qfl_brow(0, false), -1);
  EXPECT_EQ(f->columns()[0].flt_op, "");
  EXPECT_EQ(session.area("art")->recno(), 1);
  EXPECT_FALSE(session.used("_br_qf"));

  // Ctrl+Enter: the grid goes to the first row holding the chosen value.
  ui::test::when_modal_opens([](QWidget& w) {
    auto& q = dynamic_cast<QuickFilterWindow&>(w);
    for (int r = 0; r < q.rows(); ++r) {
      if (q.value(r).text().rfind("Bere", 0) == 0) q.set_current_row(r);
    }
    QTest::keyClick(&q.grid(), Qt::Key_Return, Qt::ControlModifier);
  });
  EXPECT_EQ(f->qfl_brow(0, false), 0);
  EXPECT_EQ(f->columns()[0].flt_op, "");
  EXPECT_EQ(session.area("art")->recno(), 3);
  EXPECT_EQ(f->grd1().currentIndex().row(), 2);
  EXPECT_FALSE(session.used("_br_qf"));
}

}  // namespace
}  // namespace grid

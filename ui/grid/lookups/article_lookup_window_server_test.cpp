// The article lookup window on the test server: activated while the document's lines work on
// the server, it runs its own grouped query there (the local article alias `fmdc` reads the
// article table `fismat`), and Ctrl+H runs it again without the zero stocks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "runtime/odbc/connection.h"
#include "runtime/session/session.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/frms.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/lookups/article_lookup.h"
#include "ui/grid/query/grid_query_runner.h"

namespace grid {
namespace {

// Keeps one MariaDB scratch database per test, filled through a short-lived link, while the window
// under test queries over its own connection. The window holds plain pointers and references to
// the runner, session, messages and hosts, so these members must outlive it.
class MariaDbArticleWindow : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    tst::OdbcLink link(db_.connection_string());
    link.exec(
        "CREATE TABLE fismat (artnr CHAR(6), dema VARCHAR(20), cath VARCHAR(10), gr1 CHAR(1))");
    link.exec(
        "CREATE TABLE stoc (artnr CHAR(6), tl CHAR(2), lp INT, stoc DECIMAL(10,2), "
        "prun DECIMAL(10,2))");
    link.exec("CREATE TABLE lpk (tl CHAR(2), lp INT, lopa CHAR(5))");
    link.exec("INSERT INTO fismat VALUES ('A1','bere','','1'), ('A2','apa','','')");
    // A1 sums to 2+3+5 = 10 pieces and a stock-weighted price of (2*10+3*20+5*30)/10 = 23. A2 has
    // only zero stocks, so no weight exists and its price is the plain mean (4+8)/2 = 6.
    link.exec(
        "INSERT INTO stoc VALUES ('A1','G1',1,2,10), ('A1','G1',2,3,20), ('A1','G1',3,5,30), "
        "('A2','G1',1,0,4), ('A2','G1',2,0,8)");
    link.exec("INSERT INTO lpk VALUES ('G1',1,'P1'), ('G1',2,'P2'), ('G1',3,'P3')");
    auto c = rt::odbc::Connection::open(db_.connection_string());
    ASSERT_TRUE(c) << c.error().message;
    conn_ = std::move(c).value();
    runner_ = std::make_unique<ServerRunner>(session_, *conn_);
    env_.messages = &messages_;
    env_.user_level = 3;
    set_ = std::make_unique<ui::Frms>(env_);
    auto f = std::make_unique<FrmgKdex>(env_, session_, hosts_);
    f->query().set_folder(dir());
    f->fullwidth = f->fullheight = false;
    f->resize(600, 300);
    f->runner = runner_.get();
    // Stands in for the document's answer; with true, the activation chooses mode 3, the query
    // mode.
    f->lines_on_server = [] { return true; };
    f->fillarray("", "dema", "Denumire articol", 200, true);
    f->fillarray("", "cath", "Caracteristici", 75, true);
    f->fillarray("stoc", "prun", "PretGest", 95);
    f->fillarray("stoc", "stoc", "Stoc", 85);
    f->fillarray("lpk", "lopa", "LocPas", 60);
    f->fillarray("", "gr1", "Tip", 60, true);
    f->fillarray("", "artnr", "Cod", 60);
    // The form set owns the window; form_ only borrows it and dangles once set_ is reset.
    form_ = &set_->add(std::move(f));
  }
  // The window goes first, while the runner, session and hosts it refers to still exist.
  void TearDown() override { set_.reset(); }
  // Reads the query cursor itself, row by row, rather than the grid's model, and brings the values
  // to a form that compares as plain text.
  std::vector<std::string> column(std::string_view field) {
    std::vector<std::string> out;
    rt::WorkArea* c = session_.area(form_->cursor_name());
    // A missing cursor gives a marker that matches no expected list, so the test fails with a
    // readable difference instead of a null access.
    if (c == nullptr) return {"<no cursor>"};
    for (uint32_t r = 1; r <= c->reccount(); ++r) {
      EXPECT_TRUE(c->go(r));
      auto v = c->value(field);
      std::string s = v->is_text() ? v->text() : v->number().to_string();
      while (!s.empty() && s.back() == ' ') s.pop_back();
      // Only a text with a decimal point loses its zeros: "23.00" becomes "23", while a whole "10"
      // must not shrink to "1".
      if (!v->is_text() && s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
      }
      out.push_back(s);
    }
    return out;
  }
  tst::ScratchDatabase db_;
  std::unique_ptr<rt::odbc::Connection> conn_;
  std::unique_ptr<ServerRunner> runner_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
  ui::FormEnv env_;
  HostRegistry hosts_;
  std::unique_ptr<ui::Frms> set_;
  FrmgKdex* form_ = nullptr;
};

TEST_F(MariaDbArticleWindow, TheActivationRunsTheGroupedQueryOnTheServer) {
  // The search mode is set before the activation, in the order the lookup box uses.
  form_->set_keres(form_->keres_);
  ASSERT_TRUE(ui::test::show_active(*form_));
  form_->activate();
  QApplication::processEvents();
  ASSERT_EQ(form_->rstype(), 3) << runner_->server_text();
  // A1 was inserted first, yet "apa" leads: the rows come by article name, one per article.
  EXPECT_EQ(column("dema"), (std::vector<std::string>{"apa", "bere"})) << runner_->server_text();
  EXPECT_EQ(column("stoc"), (std::vector<std::string>{"0", "10"}));
  EXPECT_EQ(column("prun"), (std::vector<std::string>{"6", "23"}));
  // In the grouped rows this column holds the number of stock places, 2 for A2 and 3 for A1, not a
  // place code.
  EXPECT_EQ(column("lopa"), (std::vector<std::string>{"2", "3"}));
  ASSERT_NE(form_->model(), nullptr);
  EXPECT_EQ(form_->model()->rowCount(), 2);

  // Both stock rows of A2 are zero, so the article vanishes as a whole; all three rows of A1 pass.
  QTest::keyClick(&form_->grd1(), Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(column("dema"), (std::vector<std::string>{"bere"})) << runner_->server_text();
  QTest::keyClick(&form_->grd1(), Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(column("dema"), (std::vector<std::string>{"apa", "bere"}));
  // The refresh runs the grouping again.
  ASSERT_TRUE(form_->dorefresh()) << runner_->server_text();
  EXPECT_EQ(column("stoc"), (std::vector<std::string>{"0", "10"}));
}

}  // namespace
}  // namespace grid

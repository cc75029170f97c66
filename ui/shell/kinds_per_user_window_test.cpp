#include "ui/shell/kinds_per_user_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/blanks.h"
#include "shell/users/kinds_per_user.h"
#include "shell/users/users_table.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/windows/help_pane_window.h"

namespace ui {
namespace {

using rt::Value;

class KindsWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    rt::Session s;
    ASSERT_TRUE(shell::create_users_table(s, dir().string()));
    auto u = s.use(file("users.dbf"));
    ASSERT_TRUE(u);
    for (auto [n, l] : {std::pair{"root", 1}, {"ana", 3}, {"ion", 5}}) {
      ASSERT_TRUE((*u)->append_blank());
      ASSERT_TRUE((*u)->replace(
          {{"name", Value::character(n)}, {"level", Value::numeric(rt::Decimal(l))}}));
    }
    auto f = s.create_table(file("fetr.dbf"), {{"cdetr", 'C', 3},
                                               {"cdotr", 'C', 2},
                                               {"ulevel", 'N', 1},
                                               {"detr", 'C', 30},
                                               {"dotr", 'C', 30}});
    ASSERT_TRUE(f);
    add_kind(**f, "va", "FA", 4, "Vanzare", "Factura");
    add_kind(**f, "va", "AV", 4, "Vanzare", "Aviz");
    add_kind(**f, "ic", "IC", 6, "Inchidere", "Nota");
    add_kind(**f, "XX", "ZZ", 6, "Mare", "Nota");
  }
  static void add_kind(rt::WorkArea& f, const char* k, const char* fo, int level, const char* detr,
                       const char* dotr) {
    ASSERT_TRUE(f.append_blank());
    ASSERT_TRUE(f.replace({{"cdetr", Value::character(k)},
                           {"cdotr", Value::character(fo)},
                           {"ulevel", Value::numeric(rt::Decimal(level))},
                           {"detr", Value::character(detr)},
                           {"dotr", Value::character(dotr)}}));
  }
  KindsSetup setup() const { return {dir().string(), file("fetr.dbf"), file("policy.dbf")}; }
  FormEnv env(int level) {
    FormEnv e;
    e.messages = &messages;
    e.user_level = level;
    return e;
  }
  static std::string cell(grid::Pgfg& g, int row, int col) {
    return g.model()->index(row, col).data().toString().trimmed().toStdString();
  }
  static std::vector<std::string> column(grid::Pgfg& g, int col) {
    std::vector<std::string> out;
    for (int r = 0; r < g.model()->rowCount(); ++r) out.push_back(cell(g, r, col));
    return out;
  }
  int usersft_rows() {
    rt::Session s;
    auto a = s.use(file("usersft.dbf"));
    return a ? static_cast<int>((*a)->reccount()) : -1;
  }

  rt::Session session;
  lib::ScriptedMessages messages;
  grid::HostRegistry hosts;
};

TEST_F(KindsWindowTest, ANewKindAddsOneRowPerUserAndTheLowerGridFollowsTheKind) {
  // The first opening makes the table and shows it once, then the window.
  int browsed = -1;
  test::when_modal_opens([&](QWidget& w) {
    auto* browse = dynamic_cast<grid::Frmgw*>(&w);
    ASSERT_NE(browse, nullptr);
    browsed = browse->model()->rowCount();
    test::when_modal_opens([](QWidget& k) { static_cast<QDialog&>(k).reject(); });
    static_cast<QDialog*>(browse)->reject();
  });
  ASSERT_TRUE(ftrancfg(env(1), session, hosts, setup()));
  EXPECT_EQ(browsed, 9);
  EXPECT_EQ(usersft_rows(), 9);  // 3 users x 3 lower-case kinds and forms
  {
    rt::Session s;
    auto f = s.use(file("fetr.dbf"));
    ASSERT_TRUE(f);
    add_kind(**f, "re", "NR", 5, "Receptie", "NIR");
  }
  messages.clear();
  bool seen = false;
  test::when_modal_opens([&](QWidget& w) {
    auto* win = dynamic_cast<KindsPerUserWindow*>(&w);
    ASSERT_NE(win, nullptr);
    seen = true;
    EXPECT_EQ(win->windowTitle().toStdString(), kKindsWindowCaption);
    grid::Pgfg& k = win->kinds();
    grid::Pgfg& u = win->users();
    // Neither "ic" nor an upper-case code is listed.
    EXPECT_EQ(column(k, 0), (std::vector<std::string>{"va", "va", "re"}));
    EXPECT_EQ(u.tba().text().toStdString(), "Vanzare-Factura");
    EXPECT_EQ(column(u, 0), (std::vector<std::string>{"ana", "ion", "root"}));
    // A user whose level is above the kind's is grey.
    const int ion = 1;
    EXPECT_EQ(u.model()->index(ion, 0).data(Qt::ForegroundRole).value<QColor>(),
              QColor(122, 122, 122));
    EXPECT_NE(u.model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(),
              QColor(122, 122, 122));
    k.grd1().setCurrentIndex(k.model()->index(2, 0));
    EXPECT_EQ(u.tba().text().toStdString(), "Receptie-NIR");
    EXPECT_EQ(column(u, 0), (std::vector<std::string>{"ana", "ion", "root"}));
    EXPECT_EQ(column(u, 2).size(), 3u);
    static_cast<QDialog*>(win)->reject();
  });
  ASSERT_TRUE(ftrancfg(env(1), session, hosts, setup()));
  EXPECT_TRUE(seen);
  EXPECT_EQ(messages.texts("ww").front(), "3 pozitii adaugate" + std::string(lib::kPressAKey));
  EXPECT_EQ(usersft_rows(), 12);
  EXPECT_FALSE(session.used("usersft"));
}

TEST_F(KindsWindowTest, OnlyRootChangesALevelAndTheFirstRowOfADescriptionSetsTheKind) {
  ASSERT_TRUE(shell::usersft_sync(session, messages, dir().string(), file("fetr.dbf")));
  for (int level : {2, 1}) {
    SCOPED_TRACE(level);
    test::when_modal_opens([&](QWidget& w) {
      auto& win = dynamic_cast<KindsPerUserWindow&>(w);
      grid::GridModel& k = *win.kinds().model();
      grid::GridModel& u = *win.users().model();
      const int nivel = 5, ok = 2;
      EXPECT_EQ(bool(k.flags(k.index(0, nivel)) & Qt::ItemIsEditable), level == 1);
      EXPECT_EQ(bool(u.flags(u.index(0, ok)) & Qt::ItemIsUserCheckable), level == 1);
      if (level == 1) {
        win.kinds().grd1().setCurrentIndex(k.index(0, nivel));
        EXPECT_TRUE(k.set_value(0, nivel, Value::numeric(rt::Decimal(2))));
        EXPECT_EQ(cell(win.kinds(), 1, nivel), "2");  // the same kind, another form
      }
      static_cast<QDialog&>(win).reject();
    });
    ASSERT_TRUE(ftrancfg(env(level), session, hosts, setup()));
    rt::Session s;
    auto f = s.use(file("fetr.dbf"));
    ASSERT_TRUE(f && (*f)->go(2));
    EXPECT_EQ((*f)->value("ulevel")->as_int(), level == 1 ? 2 : 4);
  }
}

TEST_F(KindsWindowTest, TheProtectedOperationsShowTheirLevelsEditableByRootOnly) {
  ASSERT_TRUE(shell::usersft_sync(session, messages, dir().string(), file("fetr.dbf")));
  {
    rt::Session s;
    auto p = s.create_table(file("policy.dbf"),
                            {{"prog", 'C', 20}, {"level", 'N', 1}, {"expl", 'C', 50}});
    ASSERT_TRUE(p);
    ASSERT_TRUE((*p)->append_blank());
    ASSERT_TRUE((*p)->replace(
        {{"prog", Value::character("stergere")}, {"level", Value::numeric(rt::Decimal(2))}}));
  }
  for (int level : {3, 1}) {
    SCOPED_TRACE(level);
    bool inner = false;
    test::when_modal_opens([&](QWidget& w) {
      auto& win = dynamic_cast<KindsPerUserWindow&>(w);
      test::when_modal_opens([&](QWidget& p) {
        auto* g = dynamic_cast<grid::Frmgw*>(&p);
        ASSERT_NE(g, nullptr);
        inner = true;
        EXPECT_EQ(g->tba().text().toStdString(), "OPERATII PROTEJATE CU PAROLA");
        grid::GridModel& m = *g->model();
        ASSERT_EQ(m.rowCount(), 1);
        EXPECT_EQ(m.index(0, 0).data().toString().trimmed().toStdString(), "stergere");
        EXPECT_EQ(bool(m.flags(m.index(0, 1)) & Qt::ItemIsEditable), level == 1);
        static_cast<QDialog*>(g)->reject();
      });
      win.policy_button().click();
      EXPECT_FALSE(session.used("policy"));
      static_cast<QDialog&>(win).reject();
    });
    ASSERT_TRUE(ftrancfg(env(level), session, hosts, setup()));
    EXPECT_TRUE(inner);
  }
}

}  // namespace
}  // namespace ui

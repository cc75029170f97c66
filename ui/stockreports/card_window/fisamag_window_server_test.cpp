#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/stockreports/card_lookups/card_lookup_test_support.h"
#include "ui/stockreports/card_window/articles_query_cases.h"
#include "ui/stockreports/card_window/fisamag_window.h"

namespace stockui {
namespace {

// On the server the card opens with an empty articles list; two words typed into the name
// box and the box left list the articles whose name and characteristics hold them in order.
TEST(MariaDbFisamagWindow, OpensEmptyAndTypedWordsListTheirArticles) {
  tst::TempDir dir;
  ui::test::app();
  sql::test::ServerFirm firm(sql::test::server_profile(), false, false);
  lists::test::write_server(test::articles_firm(), firm);
  rt::Session session;
  lib::ScriptedMessages messages;
  FisamagWindowArgs a;
  a.env.messages = &messages;
  a.env.user_level = 1;
  a.session = &session;
  a.codart = false;
  a.server = &firm.connection();
  a.query_folder = dir.path();
  FisamagWindow w(std::move(a));
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(test::rows_of(session, "_pgfg1"), std::vector<std::string>{});
  QApplication::processEvents();
  ASSERT_TRUE(w.state().booted);
  grid::Tbk* name = w.box(stock::CardField::kDema).tb1;
  name->setFocus();
  QTest::keyClicks(name, "sur m8");
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(name, &out);
  EXPECT_TRUE(w.state().ntdema);
  // The name filter is on, and its tick shows it.
  auto* dema = dynamic_cast<ui::Ctbk1*>(&w.box(stock::CardField::kDema));
  ASSERT_NE(dema, nullptr);
  EXPECT_TRUE(dema->chk1->isChecked());
  std::vector<std::string> names;
  rt::WorkArea* c = session.area("_pgfg1");
  ASSERT_NE(c, nullptr);
  for (uint32_t r = 1; r <= c->reccount(); ++r) {
    ASSERT_TRUE(c->go(r));
    names.push_back(test::cell(*c, "dema") + " " + test::cell(*c, "cath"));
  }
  // One row per stock row: the article is kept in two places.
  EXPECT_EQ(names, (std::vector<std::string>{"SURUB M8X20", "SURUB M8X20"}));
  // The first listed row is the card's article now.
  EXPECT_EQ(w.state().dema, "SURUB");
  EXPECT_EQ(w.state().cath, "M8X20");
}

// On the server the names and groups lookups read the server's tables: the box's search mode
// filters them there, the names in the name followed by the characteristics.
TEST(MariaDbFisamagWindow, TheSearchModeOfABoxFiltersItsLookupOnTheServer) {
  tst::TempDir dir;
  ui::test::app();
  sql::test::ServerFirm firm(sql::test::server_profile(), false, false);
  lists::test::write_server(test::articles_firm(), firm);
  rt::Session session;
  lib::ScriptedMessages messages;
  // A window of its own for each case: closing a lookup picks its row into the card.
  auto open = [&] {
    FisamagWindowArgs a;
    a.env.messages = &messages;
    a.env.user_level = 1;
    a.session = &session;
    a.codart = false;
    a.server = &firm.connection();
    a.query_folder = dir.path();
    auto w = std::make_unique<FisamagWindow>(std::move(a));
    w->show();
    QApplication::processEvents();
    QApplication::processEvents();
    return w;
  };
  using F = stock::CardField;
  struct Case {
    F field;
    int mode;
    const char* text;
    const char* cursor;
    const char* column;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {F::kDema, 1, "ac", "_frmgkdc", "dema", {"LACURI", "LAC_MAT", "PLACA", "PLACA"}},
      {F::kDema, 1, "sur m8", "_frmgkdc", "cath", {"M8X20"}},
      {F::kDema, 3, "x40", "_frmgkdc", "cath", {"M10X40"}},
      {F::kGrupa, 2, "v", "_frmgkgp", "den", {"VOPSELE"}},
  };
  for (const Case& c : cases) {
    auto w = open();
    grid::Ctbk& box = w->box(c.field);
    box.set_mode(c.mode);
    box.tb1->setText(QString::fromLatin1(c.text));
    box.tb1->right_click();
    QApplication::processEvents();
    EXPECT_EQ(test::column(session, c.cursor, c.column), c.listed)
        << c.cursor << " mode " << c.mode << " '" << c.text << "'";
    EXPECT_TRUE(messages.texts("warn").empty());
    w->lookup(c.field).hide();
  }
}

}  // namespace
}  // namespace stockui

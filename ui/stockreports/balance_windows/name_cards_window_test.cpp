// The card browse of the stock cards per article name (offscreen), over the name cards firm on
// local tables: its cursor by name is CUI (rows 1-3), CUIE (4), DIBLU (5-6), SURUB (7-11).
#include "ui/stockreports/balance_windows/name_cards_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <deque>

#include "data/sql/connection/sqs.h"
#include "stockreports/name_cards/name_cards_checks.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"
#include "ui/stockreports/balance_windows/name_card_browse.h"

namespace stockui {
namespace {

class NameCardsWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    ui::test::app();
    const std::string folder = dir().string();
    {
      rt::Session s;
      stock::test::write_local(stock::test::name_cards_firm(), folder, s);
      s.close_all();
    }
    for (const char* t : stock::test::kTables) {
      rt::UseOptions o;
      o.alias = t;
      o.in = 0;
      o.mode = rt::dbf::OpenMode::Shared;
      ASSERT_TRUE(session_.use(folder + "/" + sql::local_file_name(sql::test::table(t)), o)) << t;
    }
    cards_ = std::make_unique<stock::NameCards>(stock::BalanceSource{sq_, false, {}}, messages_);
    ASSERT_TRUE(cards_->start());
    env_.messages = &messages_;
    env_.user_level = 2;
  }

  std::unique_ptr<NameCardsWindow> window(const std::string& user_type = {}) {
    NameCardsWindowDeps d;
    d.env = env_;
    d.messages = &messages_;
    d.session = &session_;
    d.hosts = &hosts_;
    d.user_type = user_type;
    return std::make_unique<NameCardsWindow>(*cards_, std::move(d));
  }

  // Ctrl+Enter in the name box holding `typed`; `in_browse` runs in the card browse.
  void open_browse(NameCardsWindow& w, const QString& typed,
                   std::function<void(NameCardBrowse&)> in_browse) {
    auto* box = w.findChild<QLineEdit*>("txtDema");
    ASSERT_NE(box, nullptr);
    box->setText(typed);
    box->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }, 2000));
    bool ran = false;
    ui::test::when_window_opens("wbr_totden", [&](QWidget& m) {
      auto* b = dynamic_cast<NameCardBrowse*>(&m);
      ASSERT_NE(b, nullptr);
      ran = true;
      // The name box losing the focus to the browse opens no second one.
      int browses = 0;
      for (QWidget* t : QApplication::topLevelWidgets())
        browses += t->isVisible() && t->objectName() == "wbr_totden";
      EXPECT_EQ(browses, 1);
      in_browse(*b);
      if (b->isVisible()) QTest::keyClick(b, Qt::Key_Escape);
    });
    QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(ran);
  }

  std::string box_text(NameCardsWindow& w) {
    return w.findChild<QLineEdit*>("txtDema")->text().toStdString();
  }
  // The name under the cursor's pointer, and whether the browse's grid stands on its row.
  std::string at(NameCardBrowse& b) {
    rt::WorkArea* a = session_.area(stock::name_cards_text::kCursor);
    if (!a || a->eof()) return "<eof>";
    EXPECT_EQ(b.grd1().currentIndex().row() + 1, a->recno());
    return std::string(rt::trim_blanks(a->value("dema")->text()));
  }

  rt::Session session_;
  lib::ScriptedMessages messages_;
  sql::Handles handles_;
  sql::SQS sqs_{handles_, messages_, {"", ""}, false, sql::ServerKind::Native};
  sql::SqcmdEnv sq_{session_, messages_, &sqs_};
  ui::FormEnv env_;
  grid::HostRegistry hosts_;
  std::unique_ptr<stock::NameCards> cards_;
};

TEST_F(NameCardsWindowTest, TypingSeeksTheNearestNameShowsTheTextAndEnterTakesTheRow) {
  auto w = window();
  ASSERT_TRUE(ui::test::show_active(*w));
  struct Step {
    int key;
    const char* text;  // the key's text; none for a key without one
    const char* box;   // the name box after it
    const char* at;    // the name the browse stands on
  };
  const Step steps[] = {
      // Past the last name the browse stays on the last row.
      {Qt::Key_Z, "z", "Z", "SURUB"},
      {Qt::Key_Backspace, nullptr, "", "CUI"},
      {Qt::Key_D, "d", "D", "DIBLU"},
      {Qt::Key_Backspace, nullptr, "", "CUI"},
      {Qt::Key_C, "c", "C", "CUI"},
      {Qt::Key_U, "u", "CU", "CUI"},
      {Qt::Key_I, "i", "CUI", "CUI"},
      {Qt::Key_E, "E", "CUIE", "CUIE"},
      // A blank at the end is not sought until a character follows it.
      {Qt::Key_Space, " ", "CUIE", "CUIE"},
      {Qt::Key_Delete, nullptr, "CUIE", "CUIE"},
      {Qt::Key_X, "x", "CUIEX", "DIBLU"},
  };
  open_browse(*w, "", [&](NameCardBrowse& b) {
    EXPECT_EQ(at(b), "CUI") << "an empty name opens on the first card";
    EXPECT_EQ(b.tba().text().toStdString(), "FiseMagazie-vizualizare");
    for (const Step& s : steps) {
      QKeyEvent press(QEvent::KeyPress, s.key, Qt::NoModifier, s.text ? QString(s.text) : "");
      QApplication::sendEvent(&b, &press);
      EXPECT_EQ(box_text(*w), s.box) << s.box;
      EXPECT_EQ(at(b), s.at) << s.box;
    }
    QTest::keyClick(&b, Qt::Key_Return);
    EXPECT_FALSE(b.isVisible()) << "Enter closes the browse";
  });
  EXPECT_EQ(cards_->dema, "DIBLU");
  EXPECT_EQ(box_text(*w), "DIBLU");
  // The row moved to is not written anywhere: the cards keep their rows.
  EXPECT_EQ(cards_->rows().size(), 11u);
}

TEST_F(NameCardsWindowTest, CtrlEnterLeavesTheTypeAheadButNotForATranonlyUser) {
  for (const std::string user : {"", "tranonly"}) {
    SCOPED_TRACE(user);
    const bool leaves = user.empty();
    auto w = window(user);
    ASSERT_TRUE(ui::test::show_active(*w));
    open_browse(*w, "surub", [&](NameCardBrowse& b) {
      EXPECT_EQ(at(b), "SURUB");
      EXPECT_EQ(box_text(*w), "SURUB") << "the search starts from the typed name";
      QTest::keyClick(&b, Qt::Key_Return, Qt::ControlModifier);
      EXPECT_TRUE(b.isVisible());
      QTest::keyClick(&b, Qt::Key_Backspace);
      EXPECT_EQ(box_text(*w), leaves ? "SURUB" : "SURU");
      QTest::keyClick(&b, Qt::Key_D);
      EXPECT_EQ(box_text(*w), leaves ? "SURUB" : "SURUD");
      EXPECT_EQ(at(b), "SURUB") << "past the last name: the last row";
      // The right click closes the browse only while the search's keys are bound.
      grid::Grid& g = b.grd1();
      QTest::mouseClick(g.viewport(), Qt::RightButton, {}, g.visualRect(g.currentIndex()).center());
      EXPECT_EQ(b.isVisible(), leaves);
    });
    EXPECT_EQ(cards_->dema, "SURUB");
  }
}

}  // namespace
}  // namespace stockui

// The bar-code box of qmatfm1 and its list over a local firm, driven by keys.
#include "ui/nomenclatures/articles/bar_code_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "nomenclatures/articles/test_articles.h"
#include "ui/base/controls/cmg.h"
#include "ui/base/forms/tb.h"
#include "ui/base/forms/test_app.h"
#include "ui/nomenclatures/articles/article_forms.h"

namespace ui {
namespace {

using namespace nom::test;

const std::string kKey(lib::kPressAKey);

QColor text_colour(QWidget& w) { return w.palette().color(QPalette::Text); }
QColor rgb(const nom::Rgb& c) { return QColor(c.r, c.g, c.b); }

// Fixture with articles 5 and 6, whose main codes are AAA and 666. A test calls open() to run a
// script on the form; for work inside the list, the script calls with_list() first and then sends
// Ctrl+Enter to the box.
class BarCodeBoxTest : public LocalArticles {
 protected:
  void SetUp() override {
    test::app();
    profile_.ecodart = profile_.codbarsdb = true;
    LocalArticles::SetUp();
    open_codbars();
    add_article(5, "SURUB");
    add_article(6, "PIULITA");
    main_code(5, "AAA");
    main_code(6, "666");
    (void)session_.select("fmdc");
  }
  // Opens qmatfm1 and runs `script` on it; the form is left with Renunta.
  void open(const std::function<void(Frm&)>& script, bool update) {
    ArticleWindowsEnv e{session_, messages_, {}, 1, false, {19, 9, 5}};
    e.form.messages = &messages_;
    ArticleWindows windows(e);
    windows.on_shown = [&](Frm& f) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(&f, 2000));
      // A failed ASSERT inside the script returns from the script only, so done(0) still closes
      // the form and the test cannot hang on it.
      script(f);
      f.done(0);
    };
    nom::ArticleSettings settings;
    settings.ecodart = settings.codbarsdb = true;
    settings.dpath = dp_;
    nom::ArticleEnv env{session_, messages_, windows, &status_};
    env.settings = settings;
    nom::ArticleService service(env, record_, line_, "va");
    (void)service.qmatnou(1, update);
  }
  static Tb& box(Frm& f) { return *f.findChild<Tb*>("ctbkCodbar"); }
  // Asks the application for the palette of this kind of widget. The box's own palette will not
  // do, because it carries the colour that shows the state of its codes.
  static QColor normal(Frm& f) { return QApplication::palette(&box(f)).color(QPalette::Text); }
  // Runs `inside` on the list once it is up, after the key that opens it.
  static void with_list(const std::function<void(BarCodeWindow&)>& inside) {
    // The list is modal, so the key that opens it does not return until it closes. The work is
    // therefore queued beforehand and runs in the list's own event loop. The function is copied
    // because with_list() returns before the timer fires; what it captures by reference stays
    // alive, since the calling script is still waiting on the key.
    QTimer::singleShot(50, [inside] {
      auto* w = dynamic_cast<BarCodeWindow*>(QApplication::activeModalWidget());
      ASSERT_NE(w, nullptr);
      inside(*w);
    });
  }
  static void key(QWidget& w, int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(&w, static_cast<Qt::Key>(k), m);
    QTest::qWait(10);
  }
};

TEST_F(BarCodeBoxTest, TheListShowsItsColoursAndTheBoxItsCount) {
  code_row(5, "AAA");
  code_row(5, "BBB");
  current(5);
  std::vector<QColor> rows_seen;
  std::vector<QColor> box_seen;
  QString title;
  open(
      [&](Frm& f) {
        Tb& b = box(f);
        box_seen.push_back(text_colour(b));  // not counted yet locally: grey
        b.setFocus();
        QTest::qWait(20);
        with_list([&](BarCodeWindow& w) {
          title = w.windowTitle();
          QTableWidget& g = w.grid();
          g.setFocus();
          key(g, Qt::Key_Insert);  // AAA is listed: an empty new row
          // Row 0 is AAA, row 1 is BBB and the new row stands last, which is also the order of the
          // colours expected below.
          g.setCurrentCell(1, 0);
          key(g, Qt::Key_Delete);  // BBB marked
          for (int i = 0; i < g.rowCount(); ++i)
            rows_seen.push_back(g.item(i, 0)->foreground().color());
          // The answer is set before Esc because leaving the changed list asks its question at
          // once, inside the key press.
          messages_.answer(lib::kNuda_Nu);
          key(g, Qt::Key_Escape);
        });
        // Returns only after the list has closed, so the colour read next is the one the box has
        // after the visit to the list.
        key(b, Qt::Key_Return, Qt::ControlModifier);
        box_seen.push_back(text_colour(b));
      },
      true);
  EXPECT_EQ(title, "CODURI DE BARE");
  EXPECT_EQ(rows_seen,
            (std::vector<QColor>{rgb(nom::kMainCode), rgb(nom::kMarked), rgb(nom::kNewRow)}));
  ASSERT_EQ(box_seen.size(), 2u);
  EXPECT_EQ(box_seen[0], rgb(nom::kNoCode));
  EXPECT_EQ(box_seen[1], rgb(nom::kSeveralCodes));
  EXPECT_EQ(messages_.texts("nuda"), (std::vector<std::string>{"Salvati modificarile facute?"}));
  EXPECT_EQ(messages_.texts("ww").back(), "Nu s-au operat date.." + kKey);
}

TEST_F(BarCodeBoxTest, EnterTakesTheRowAndASavedListGivesTheNormalColourForOneCode) {
  code_row(5, "AAA");
  code_row(5, "BBB");
  current(5);
  QColor after;
  std::string taken;
  open(
      [&](Frm& f) {
        Tb& b = box(f);
        b.setFocus();
        QTest::qWait(20);
        with_list([&](BarCodeWindow& w) {
          QTableWidget& g = w.grid();
          g.setFocus();
          // The first B already passes AAA and stops at BBB in row 1, and the second B keeps it
          // there.
          QTest::keyClicks(&g, "BB");  // quick pick: the pointer on BBB
          EXPECT_EQ(g.currentRow(), 1);
          g.setCurrentCell(0, 0);
          key(g, Qt::Key_Delete);  // AAA, the main code, marked
          // Saving removes the marked AAA and shows the rows again, so BBB becomes the only row
          // and the Enter below takes it.
          w.findChild<QPushButton*>("cmdSalv")->click();
          QTest::qWait(20);
          key(g, Qt::Key_Return);  // the one code left taken
        });
        key(b, Qt::Key_Return, Qt::ControlModifier);
        taken = b.text().toStdString();
        after = text_colour(b);
        // One code is left after the save, so the box must be back to its ordinary text colour and
        // not the one for several codes.
        EXPECT_EQ(after, normal(f));
      },
      true);
  EXPECT_EQ(trimmed(rt::Value::character(taken)), "BBB");
  EXPECT_EQ(trimmed(record_.get("codbar")), "BBB");
  EXPECT_TRUE(messages_.texts("ww").end() != std::find(messages_.texts("ww").begin(),
                                                       messages_.texts("ww").end(),
                                                       "1 coduri sterse pt cod articol [5]"));
}

// Enter that ends the typing of a new row's code ends only that: the list stays open with the
// code, and the save writes it.
TEST_F(BarCodeBoxTest, EnterEndingTheTypingInACellKeepsTheListOpen) {
  code_row(5, "AAA");
  current(5);
  bool open_after_enter = false;
  QString shown;
  size_t asked = 0;
  open(
      [&](Frm& f) {
        Tb& b = box(f);
        b.setFocus();
        QTest::qWait(20);
        with_list([&](BarCodeWindow& w) {
          QTableWidget& g = w.grid();
          w.findChild<QPushButton*>("cmdConfig")->click();  // AAA is listed: an empty new row
          QTest::qWait(20);
          // The button has switched on edit mode, so the window's key filter does not use the
          // digit for quick pick and the grid receives it. The editor then already holds this 7,
          // and the two typed below make 777.
          QTest::keyClick(&g, Qt::Key_7);  // the cell's editor opens on the first key
          QTest::qWait(20);
          QWidget* editor = QApplication::focusWidget();
          ASSERT_NE(editor, nullptr);
          QTest::keyClicks(editor, "77");
          key(*editor, Qt::Key_Return);
          QTest::qWait(20);
          // Read before the save and Esc, so the values tell what the Enter alone did: the list
          // still visible and no question asked.
          open_after_enter = w.isVisible();
          asked = messages_.texts("nuda").size();
          shown = g.item(g.currentRow(), 0)->text();
          w.findChild<QPushButton*>("cmdSalv")->click();
          QTest::qWait(20);
          // The code has been saved by now, so Esc closes the list without an answer having been
          // prepared for a question.
          key(g, Qt::Key_Escape);
        });
        key(b, Qt::Key_Return, Qt::ControlModifier);
      },
      true);
  EXPECT_TRUE(open_after_enter);
  EXPECT_EQ(asked, 0u);
  EXPECT_EQ(shown.trimmed(), "777");
  const auto& ww = messages_.texts("ww");
  EXPECT_TRUE(ww.end() != std::find(ww.begin(), ww.end(), "1 coduri adaugate pt cod articol [5]"));
}

TEST_F(BarCodeBoxTest, InNewModeARefusedCodeIsPutBackAndTheListDoesNotOpen) {
  bool kept_focus = false;
  std::string after;
  open(
      [&](Frm& f) {
        Tb& b = box(f);
        b.setFocus();
        QTest::qWait(20);
        b.selectAll();
        // 666 is the main code of article 6, so a new article may not have it. Leaving with Tab
        // starts the check, which must keep the focus in the box and restore its empty text.
        QTest::keyClicks(&b, "666");
        key(b, Qt::Key_Tab);
        kept_focus = QApplication::focusWidget() == &b;
        after = b.text().toStdString();
        key(b, Qt::Key_Return, Qt::ControlModifier);
        // The form is itself modal, so finding it as the active modal widget shows that no list
        // was opened over it.
        EXPECT_EQ(QApplication::activeModalWidget(), &f) << "no list in new mode";
      },
      false);
  EXPECT_TRUE(kept_focus);
  EXPECT_EQ(trimmed(rt::Value::character(after)), "");
  // The exact comparison also proves that Ctrl+Enter in new mode added no message of its own.
  EXPECT_EQ(messages_.texts("ww"),
            (std::vector<std::string>{"Codul exista in nomenclator la articolul [6]" + kKey}));
}

}  // namespace
}  // namespace ui

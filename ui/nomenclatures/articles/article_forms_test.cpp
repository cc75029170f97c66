// The quick article forms over a local firm, driven by keys and clicks.
#include "ui/nomenclatures/articles/article_forms.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "nomenclatures/articles/test_articles.h"
#include "ui/base/controls/cmg.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/tb.h"
#include "ui/base/forms/test_app.h"
#include "ui/nomenclatures/articles/article_form_set.h"

namespace ui {
namespace {

using namespace nom::test;

template <class T = QWidget>
T* find_in(QWidget& w, const char* name) {
  T* c = w.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

// Types `text` into the box (its text replaced) and leaves it with Tab.
void type_and_leave(QWidget& form, const char* box, const QString& text) {
  Tb* t = find_in<Tb>(form, box);
  ASSERT_NE(t, nullptr);
  t->setFocus(Qt::OtherFocusReason);
  QTest::qWait(20);
  t->selectAll();
  QTest::keyClicks(t, text);
  QTest::keyClick(t, Qt::Key_Tab);
  QTest::qWait(20);
}

// What a message that waits for a key adds.
const std::string kKey = " Apasati o tasta...";

bool has_focus(QWidget& form, const char* name) {
  QWidget* f = QApplication::focusWidget();
  return f && f->window() == &form && f->objectName() == QString::fromLatin1(name);
}

class ArticleFormsTest : public LocalArticles {
 protected:
  ArticleFormsTest() { profile_.ecodart = true; }
  void SetUp() override {
    test::app();
    LocalArticles::SetUp();
    add_article(1, "DIBLU", "", "BUCATI-X");
    add_article(2, "SURUB", "M6", "BUC");
    (void)session_.select("fmdc");
  }
  ArticleWindowsEnv windows_env() {
    ArticleWindowsEnv e{session_, messages_, {}, 1, false, {19, 9, 5}};
    e.form.messages = &messages_;
    e.nm_ster = [this](long long artnr, bool justbrow, std::string_view) {
      ster_calls.push_back({artnr, justbrow});
      return ster_answer;
    };
    return e;
  }
  // Opens the article form (codes: qmatfm1) with `script` run on each opening in turn; the
  // service's answer.
  bool open(std::vector<std::function<void(Frm&)>> scripts, bool codes = false, bool update = false,
            const ArticleWindowsEnv* we = nullptr) {
    ArticleWindows windows(we ? *we : windows_env());
    size_t next = 0;
    windows.on_shown = [&](Frm& f) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(&f, 2000));
      if (next < scripts.size()) {
        scripts[next++](f);
      } else {
        f.done(0);
      }
      ++openings;
    };
    nom::ArticleSettings settings;
    settings.ecodart = codes;
    nom::ArticleEnv env{session_, messages_, windows, &status_};
    settings.dpath = dp_;
    env.settings = settings;
    nom::ArticleService service(env, record_, line_, "va");
    return service.qmatnou(1, update);
  }
  // Presses button n of the form's Inregistr / Renunta group.
  static void mnpb(Frm& f, int n) { find_in<Cmg>(f, "cmgMnpb20")->button(n)->click(); }

  struct Ster {
    long long artnr;
    bool justbrow;
  };
  std::vector<Ster> ster_calls;
  bool ster_answer = false;
  int openings = 0;
};

// The VAT box refuses a rate that is not one of the firm's three nor 0, and keeps the focus.
TEST_F(ArticleFormsTest, VatRefusedOutsideTheRatesAndZeroAccepted) {
  bool refused_kept_focus = false, zero_moved_on = false;
  (void)open({[&](Frm& f) {
    type_and_leave(f, "txtTva24", "7");
    refused_kept_focus = has_focus(f, "txtTva24");
    type_and_leave(f, "txtTva24", "0");
    zero_moved_on = !has_focus(f, "txtTva24");
    mnpb(f, 2);
  }});
  EXPECT_TRUE(refused_kept_focus);
  EXPECT_TRUE(zero_moved_on);
  EXPECT_EQ(ww(), std::vector<std::string>{"Valori admise: 19, 9, 5 sau 0" + kKey});
}

// The box quantity's caption: the unit's first 6 characters; a new article takes the unit of
// the article with the highest number (2: BUC), and a typed unit shows after leaving it.
TEST_F(ArticleFormsTest, BoxCaptionShowsTheUnitCutToSix) {
  std::string first, typed;
  (void)open({[&](Frm& f) {
    first = from_q(find_in<QLabel>(f, "lblCutie")->text());
    record_.set("unma", chr("BUCATI-X"));
    dynamic_cast<ArticleForm1&>(f).show_state();
    typed = from_q(find_in<QLabel>(f, "lblCutie")->text());
    mnpb(f, 2);
  }});
  EXPECT_EQ(first, "BUC/cutie");
  EXPECT_EQ(typed, "BUCATI/cutie");
}

// qmatfm: the alternative name follows the name and characteristics until the user edits it.
TEST_F(ArticleFormsTest, AlternativeNameFollowsNameAndCharacteristicsUntilEdited) {
  std::vector<std::string> seen;
  (void)open({[&](Frm& f) {
    type_and_leave(f, "txtDema22", "CUI");
    seen.push_back(record_.text("dema1"));
    type_and_leave(f, "txtCath23", "4X40");
    seen.push_back(record_.text("dema1"));
    type_and_leave(f, "txtDema129", "ALTUL");
    type_and_leave(f, "txtCath23", "5X50");
    seen.push_back(record_.text("dema1"));
    EXPECT_EQ(from_q(find_in<Tb>(f, "txtDema129")->text()).substr(0, 5), "ALTUL");
    mnpb(f, 2);
  }});
  EXPECT_EQ(seen, (std::vector<std::string>{"CUI", "CUI 4X40", "ALTUL"}));
}

// qmatfm1: a double click on the label takes name and characteristics, a right click empties.
TEST_F(ArticleFormsTest, Qmatfm1LabelDoubleAndRightClick) {
  std::vector<std::string> seen;
  (void)open({[&](Frm& f) {
               EXPECT_EQ(from_q(f.windowTitle()), "DEFINIRE ARTICOL - ADAUGARE");
               type_and_leave(f, "txtDema22", "CUI");
               type_and_leave(f, "txtCath23", "4X40");
               seen.push_back(record_.text("dema1"));  // no rule on leaving the fields here
               QLabel* l = find_in<QLabel>(f, "lblDema1");
               QTest::mouseDClick(l, Qt::LeftButton);
               seen.push_back(record_.text("dema1"));
               seen.push_back(from_q(find_in<Tb>(f, "txtDema129")->text()).substr(0, 8));
               QTest::mousePress(l, Qt::RightButton);
               seen.push_back(record_.text("dema1"));
               mnpb(f, 2);
             }},
             true);
  EXPECT_EQ(seen, (std::vector<std::string>{"", "CUI 4X40", "CUI 4X40", ""}));
}

// The article code: re-typed unchanged asks nothing, "12" does not find "123", "123" asks and
// "Nu" gives the remembered code back.
TEST_F(ArticleFormsTest, ArticleCodeCheckedWholeOnLeaving) {
  ASSERT_TRUE(session_.area("fma")->field_index("codart"));
  ASSERT_TRUE(session_.select("fma"));
  ASSERT_TRUE(session_.area("fma")->locate("artnr=2"));
  ASSERT_TRUE(session_.area("fma")->replace({{"codart", chr("123")}}));
  ASSERT_TRUE(session_.area("fma")->flush());
  std::vector<std::string> codes;
  std::vector<size_t> questions;
  (void)open({[&](Frm& f) {
               type_and_leave(f, "ctbCodart", "12");
               codes.push_back(record_.text("codart"));
               questions.push_back(messages_.texts("nuda").size());
               type_and_leave(f, "ctbCodart", "12");  // unchanged since it took the focus
               questions.push_back(messages_.texts("nuda").size());
               messages_.answer(lib::kNuda_Nu);
               type_and_leave(f, "ctbCodart", "123");
               codes.push_back(record_.text("codart"));
               questions.push_back(messages_.texts("nuda").size());
               mnpb(f, 2);
             }},
             true);
  EXPECT_EQ(codes, (std::vector<std::string>{"12", "12"}));
  EXPECT_EQ(questions, (std::vector<size_t>{0, 0, 1}));
  EXPECT_EQ(messages_.texts("nuda"), std::vector<std::string>{"Acest cod exista, continuati?"});
}

// "Stergere" and "Documente": disabled on local tables and in new mode, enabled on the server
// in update mode; level 3 is refused, level 1 asks the deletion, which closes the form.
TEST_F(ArticleFormsTest, DeleteAndDocumentsButtonsByBackEndModeAndLevel) {
  struct Case {
    bool issqs, update;
    bool enabled;
  };
  for (const Case c : {Case{false, false, false}, Case{false, true, false},
                       Case{true, false, false}, Case{true, true, true}}) {
    SCOPED_TRACE(std::to_string(c.issqs) + std::to_string(c.update));
    if (c.update) current(2);
    ArticleWindowsEnv we = windows_env();
    we.issqs = c.issqs;
    bool ster = false, docs = false;
    (void)open({[&](Frm& f) {
                 ster = find_in<QPushButton>(f, "CmgSter")->isEnabled();
                 docs = find_in<QPushButton>(f, "CmgDocs")->isEnabled();
                 mnpb(f, 2);
               }},
               true, c.update, &we);
    EXPECT_EQ(ster, c.enabled);
    EXPECT_EQ(docs, c.enabled);
  }
  current(2);
  ArticleWindowsEnv we = windows_env();
  we.issqs = true;
  we.ulevel = 3;
  int closed_by_delete = 0;
  (void)open({[&](Frm& f) {
               find_in<QPushButton>(f, "CmgSter")->click();
               EXPECT_TRUE(f.isVisible());
               find_in<QPushButton>(f, "CmgDocs")->click();
               mnpb(f, 2);
             }},
             true, true, &we);
  EXPECT_EQ(ww(), std::vector<std::string>{"Operatie interzisa pt nivelul 3. " + kKey});
  ASSERT_EQ(ster_calls.size(), 1u);  // Documente only
  EXPECT_TRUE(ster_calls[0].justbrow);
  EXPECT_EQ(ster_calls[0].artnr, 2);
  we.ulevel = 1;
  ster_answer = true;
  (void)open({[&](Frm& f) {
               find_in<QPushButton>(f, "CmgSter")->click();
               if (!f.isVisible()) ++closed_by_delete;
             }},
             true, true, &we);
  EXPECT_EQ(closed_by_delete, 1);
  ASSERT_EQ(ster_calls.size(), 2u);
  EXPECT_FALSE(ster_calls[1].justbrow);
  EXPECT_EQ(openings, 6);  // once each: qmatfm1 is shown once
}

// qmatfm opens again after a close by the window, not after Renunta or Esc; a save in new mode
// keeps it open for another article.
TEST_F(ArticleFormsTest, QmatfmOpensAgainUntilRenuntaOrEsc) {
  const bool saved = open({[&](Frm& f) { f.close(); },
                           [&](Frm& f) {
                             type_and_leave(f, "txtDema22", "PIULITA");
                             mnpb(f, 1);
                             EXPECT_TRUE(f.isVisible());
                             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                           }});
  EXPECT_TRUE(saved);
  EXPECT_EQ(openings, 2);
  EXPECT_EQ(article_count(), 3u);
  EXPECT_EQ(trimmed(field_of(3, "dema")), "PIULITA");
  openings = 0;
  (void)open({[&](Frm& f) { mnpb(f, 2); }});
  EXPECT_EQ(openings, 1);
}

// The group box opens its lookup after a typed name; Enter takes the group, which the box and
// the article's group code then hold.
TEST_F(ArticleFormsTest, TheGroupLookupGivesTheChosenGroup) {
  std::string box;
  (void)open({[&](Frm& f) {
    auto* set = dynamic_cast<ArticleFormSet*>(f.formset());
    ASSERT_NE(set, nullptr);
    grid::FrmgK* lk = set->lookup("Frmgkqgr");
    ASSERT_NE(lk, nullptr);
    type_and_leave(f, "txtDen25", "FER");
    ASSERT_TRUE(QTest::qWaitFor([&] { return lk->isVisible(); }, 2000));
    QTest::keyClick(&lk->grd1(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lk->isVisible(); }, 2000));
    box = from_q(find_in<Tb>(f, "txtDen25")->text());
    mnpb(f, 2);
  }});
  EXPECT_EQ(record_.number("grup"), 2);
  EXPECT_EQ(box.substr(0, 9), "FERONERIE");
}

// "LocPas:": a click puts the first place in code order and enables the place box, a second
// click clears the place and disables the box; Enter on it only moves on.
TEST_F(ArticleFormsTest, LocPasClickSetsOrClearsTheProbablePlace) {
  std::vector<std::string> seen;
  (void)open({[&](Frm& f) {
    auto* chk = find_in<QCheckBox>(f, "chkLpprob27");
    auto* lopa = find_in<QWidget>(f, "txtLopa28");
    auto state = [&] {
      return std::to_string(chk->isChecked()) + "/" + std::to_string(lopa->isEnabled()) + "/" +
             trimmed(rt::Value::character(line_.lopa)) + "/" + record_.number("fmlp").to_string();
    };
    seen.push_back(state());
    QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(4, chk->height() / 2));
    seen.push_back(state());
    chk->setFocus();
    QTest::keyClick(chk, Qt::Key_Return);
    seen.push_back(state());
    QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(4, chk->height() / 2));
    seen.push_back(state());
    mnpb(f, 2);
  }});
  EXPECT_EQ(seen,
            (std::vector<std::string>{"0/0//0", "1/1/MAGAZIN A/1", "1/1/MAGAZIN A/1", "0/0//0"}));
}

// The stock-place form: Alt+I makes the stock row at the place shown, Alt+R makes none.
TEST_F(ArticleFormsTest, StockFormAltIAndAltR) {
  for (bool save : {false, true}) {
    SCOPED_TRACE(save);
    ArticleWindows windows(windows_env());
    std::string place, title;
    windows.on_shown = [&](Frm& f) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(&f, 2000));
      title = from_q(f.windowTitle());
      place = from_q(find_in<Tb>(f, "txtLopa4")->text());
      Tb* prun = find_in<Tb>(f, "txtPrun5");
      prun->setFocus(Qt::OtherFocusReason);
      QTest::qWait(20);
      QTest::keyClick(prun, save ? Qt::Key_I : Qt::Key_R, Qt::AltModifier);
      // A button's access key clicks it after its pressed look (100 ms).
      QTest::qWait(250);
      EXPECT_FALSE(f.isVisible());
      if (f.isVisible()) f.done(0);
    };
    nom::ArticleEnv env{session_, messages_, windows, &status_};
    env.settings.dpath = dp_;
    record_.set("dema", chr("SURUB"));
    record_.set("cath", chr("M6"));
    line_.artnr = 2;
    line_.tl = "LP";
    nom::ArticleService service(env, record_, line_, "va");
    EXPECT_EQ(service.qmatnou(0), save);
    EXPECT_EQ(title, "IESIRE FARA INTRARE");
    EXPECT_EQ(place.substr(0, 9), "MAGAZIN A");  // the first place in code order
    auto stock = session_.area("stoc");
    EXPECT_EQ(stock->reccount(), save ? 1 : 0);
  }
}

}  // namespace
}  // namespace ui

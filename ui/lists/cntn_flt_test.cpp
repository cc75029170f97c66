// The filter container on screen (offscreen): a new container's state, typing, ticking, the
// double click, the level rule of "custodie", the advanced mode and a refused advanced text.
#include "ui/lists/cntn_flt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include "lib/messages/scripted_messages.h"
#include "lists/flt/test_filter_container.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using Counting = lists::test::Counting<lists::Flt>;

// The container in a window with one more control to leave the boxes to.
struct Window {
  explicit Window(int level = 3) {
    auto* lay = new QVBoxLayout(&w);
    c = new CntnFlt(o, level, messages, &w);
    lay->addWidget(c);
    other = new QPushButton("alt", &w);
    lay->addWidget(other);
    o.booted = true;
    EXPECT_TRUE(test::show_active(w));
  }
  // Real key events are needed here: a text put in with setText would not emit textEdited, and the
  // box would not count as typed into.
  void type_into(QWidget* box, const QString& text) {
    box->setFocus();
    QTest::keyClicks(box, text);
  }
  // Moving the focus to the extra button is what makes a box or the condition editor hand its text
  // over.
  void leave() {
    other->setFocus();
    QApplication::processEvents();
  }
  bool app_ = (test::app(), true);  // before the first widget
  lib::ScriptedMessages messages;
  Counting o;
  // The window must stay below messages and o. Members are destroyed in reverse order, so w goes
  // first and deletes the container, whose destructor still reads the filter object.
  QWidget w;
  CntnFlt* c = nullptr;
  QPushButton* other = nullptr;
};

TEST(CntnFlt, ANewContainerShowsThreeUntickedRowsOwnGoodsAndNoConditionBox) {
  Window t;
  for (FltCtbk1* b : {t.c->ctbklopa(), t.c->ctbkgrupa(), t.c->ctbkdema()}) {
    EXPECT_TRUE(b->isVisible()) << b->box_name();
    EXPECT_FALSE(b->chk1->isChecked()) << b->box_name();
    EXPECT_EQ(b->mode(), 1);
    EXPECT_EQ(b->lbl1->text(), "%");
  }
  EXPECT_EQ(t.c->ctbklopa()->nev, "lopa");
  EXPECT_EQ(t.c->ctbkgrupa()->nev, "grupa");
  EXPECT_EQ(t.c->ctbkdema()->nev, "dema");
  EXPECT_EQ(t.c->ctbkdema()->tb1->statusTip(), "DENUMIRE ARICOL -- cick dreapta=cautare");
  // kRows gives this row the name "frmgkCl", so "frmgklp" shows that the name was replaced after
  // the row was made.
  EXPECT_EQ(t.c->ctbklopa()->kform(), "frmgklp");
  EXPECT_EQ(t.c->optg1()->value(), lists::kCtlPropriu);
  EXPECT_TRUE(t.c->optg1()->option(1)->isChecked());
  EXPECT_FALSE(t.c->edb1()->isVisible());
  // This is the constructor's tip; the two "click pt" tips appear once set_avansat has run.
  EXPECT_EQ(t.c->chkmode()->toolTip(), "mod normal/avansat{}");
  EXPECT_EQ(t.o.c_flt, t.c);
  EXPECT_EQ(t.o.flt(), "st.tl = ?flt_tl");
}

// Typing "lem" and leaving stores it in den, ticks the row and refreshes the list once. Unticking
// sets totg back to 0 and leaves just the place condition, while the text stays in the box for a
// later tick.
TEST(CntnFlt, TypingAGroupTicksItsRowAndUntickingDropsTheConditionNotTheText) {
  Window t;
  FltCtbk1* g = t.c->ctbkgrupa();
  t.type_into(g->tb1, "lem");
  t.leave();
  EXPECT_EQ(t.o.den, "lem");
  EXPECT_EQ(t.o.totg, 1);
  EXPECT_TRUE(g->chk1->isChecked());
  EXPECT_TRUE(g->tb1->font().italic());
  EXPECT_NE(t.o.flt().find("gr.den"), std::string::npos) << t.o.flt();
  EXPECT_EQ(t.o.hrefrs, 1);
  g->chk1->click();
  EXPECT_EQ(t.o.totg, 0);
  EXPECT_EQ(t.o.flt(), "st.tl = ?flt_tl");
  EXPECT_EQ(g->tb1->text(), "lem");
  // Leaving the box again without typing hands nothing to the filter object.
  g->tb1->setFocus();
  // The first leave cleared the typed mark, so box_valid returns at once; otherwise the tick just
  // removed would come back.
  t.leave();
  EXPECT_EQ(t.o.totg, 0);
}

TEST(CntnFlt, ADoubleClickEmptiesTheBox) {
  Window t;
  FltCtbk1* a = t.c->ctbkdema();
  t.type_into(a->tb1, "surub");
  t.leave();
  ASSERT_EQ(t.o.totd, 1);
  // The double click changes the box alone and marks it as typed; the object gets the empty text
  // when the box is left.
  QTest::mouseDClick(a->tb1, Qt::LeftButton);
  EXPECT_EQ(a->tb1->text(), "");
  t.leave();
  // An empty text matches every name: the article criterion adds no condition.
  EXPECT_EQ(t.o.dema, "");
  EXPECT_EQ(t.o.flt(), "st.tl = ?flt_tl");
}

TEST(CntnFlt, ARightClickStoresTheTextAndForgetsTheTyping) {
  Window t;
  FltCtbk1* p = t.c->ctbklopa();
  t.type_into(p->tb1, "dep");
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                          p->tb1->mapToGlobal(QPoint(2, 2)));
  // sendEvent delivers the click at once, so lopa already holds "dep" on the next line. The typed
  // mark is gone as well, and leaving the box therefore adds no tick and no condition.
  QApplication::sendEvent(p->tb1, &click);
  EXPECT_EQ(t.o.lopa, "dep");
  t.leave();
  EXPECT_EQ(t.o.totl, 0);
  EXPECT_EQ(t.o.flt(), "st.tl = ?flt_tl");
}

TEST(CntnFlt, OnlyLevelsOneToThreeMayChooseCustodie) {
  // The levels sit on both sides of the limit: 1 and 3 may choose it, 4 and 6 may not. As none is
  // below 1, level < 4 is enough as the expected value.
  for (int level : {1, 3, 4, 6}) {
    Window t(level);
    EXPECT_EQ(t.c->optg1()->option(lists::kCtlCustodie)->isEnabled(), level < 4) << level;
  }
  Window t(3);
  // The choice goes through set_ctl and comes back to the container: with "custodie" the place box
  // gets another lookup, with "global" its tick is disabled and the condition becomes empty.
  t.c->optg1()->option(lists::kCtlCustodie)->click();
  EXPECT_EQ(t.o.tl(), "f");
  EXPECT_EQ(t.c->ctbklopa()->kform(), "frmgkfu");
  t.c->optg1()->option(lists::kCtlGlobal)->click();
  EXPECT_FALSE(t.c->ctbklopa()->chk1->isEnabled());
  EXPECT_EQ(t.o.flt(), "");
}

TEST(CntnFlt, AdvancedModeAndBackKeepsTheCondition) {
  Window t;
  t.type_into(t.c->ctbkgrupa()->tb1, "lem");
  t.leave();
  // The condition is kept for comparison: it must appear unchanged in edb1 and still be the
  // object's after the return to normal mode.
  const std::string before = t.o.flt();
  t.c->chkmode()->click();
  EXPECT_TRUE(t.c->avansat());
  EXPECT_TRUE(t.c->edb1()->isVisible());
  EXPECT_FALSE(t.c->ctbklopa()->isVisible());
  EXPECT_FALSE(t.c->optg1()->isVisible());
  EXPECT_EQ(t.c->chkmode()->toolTip(), "click pt NORMAL");
  EXPECT_EQ(t.c->edb1()->toPlainText().toStdString(), before);
  // Leaving the mode box goes to the condition box in the advanced mode.
  t.c->chkmode()->setFocus();
  // The focus is asked for the button, but the event filter reacts to the mode box losing it and
  // moves it on to edb1.
  t.other->setFocus();
  EXPECT_TRUE(t.c->edb1()->hasFocus());
  t.c->chkmode()->click();
  EXPECT_FALSE(t.c->avansat());
  EXPECT_FALSE(t.c->edb1()->isVisible());
  for (FltCtbk1* b : {t.c->ctbklopa(), t.c->ctbkgrupa(), t.c->ctbkdema()})
    EXPECT_TRUE(b->isVisible());
  EXPECT_EQ(t.c->chkmode()->toolTip(), "click pt AVANSAT");
  t.c->chkmode()->setFocus();
  // The same move in normal mode ends in the first lookup row instead.
  t.other->setFocus();
  EXPECT_TRUE(t.c->ctbklopa()->tb1->hasFocus());
  EXPECT_EQ(t.o.flt(), before);
  EXPECT_EQ(t.c->ctbkgrupa()->tb1->text(), "lem");
}

TEST(CntnFlt, AnAdvancedTextOutsideTheConditionLanguageIsRefused) {
  Window t;
  t.c->chkmode()->click();
  const std::string before = t.o.flt();
  t.c->edb1()->setFocus();
  t.c->edb1()->selectAll();
  // The allowed part "st.tl = 'c'" is 11 characters long, so the semicolon is the 12th, which is
  // the position the message must name.
  QTest::keyClicks(t.c->edb1(), "st.tl = 'c'; delete from stoc");
  t.leave();
  ASSERT_EQ(t.messages.texts("msgbox").size(), 1u);
  EXPECT_NE(t.messages.texts("msgbox")[0].find("Conditie gresita la pozitia 12"), std::string::npos)
      << t.messages.texts("msgbox")[0];
  // A refusal must leave both sides as they were: the object keeps its condition and the box shows
  // it again in place of the typed text.
  EXPECT_EQ(t.o.flt(), before);
  EXPECT_EQ(t.c->edb1()->toPlainText().toStdString(), before);
  // The count is taken before the valid text, so that the last check sees the one refresh this
  // text causes and not earlier ones.
  const int q = t.o.hrefrs;
  t.c->edb1()->setFocus();
  t.c->edb1()->selectAll();
  QTest::keyClicks(t.c->edb1(), "st.lp = 2 or nm.grup = m.grup");
  t.leave();
  // Still one message, the one from the refused text: the accepted condition raises none.
  EXPECT_EQ(t.messages.texts("msgbox").size(), 1u);
  EXPECT_EQ(t.o.flt(), "st.lp = 2 or nm.grup = m.grup");
  EXPECT_EQ(t.o.hrefrs, q + 1);
}

// A host that answers with empty values and ignores each call, enough to build a listing window
// when only its filter container is tested.
class NoHost : public output::ListareHost {
 public:
  rt::Date dat1() const override { return {}; }
  rt::Date dat2() const override { return {}; }
  void set_dat1(rt::Date) override {}
  void set_dat2(rt::Date) override {}
  int lstip() const override { return 0; }
  void set_lstip(int) override {}
  std::vector<output::ListeRow> liste() const override { return {}; }
  void d12(const std::string&, bool) override {}
  void hrefr() override {}
  void lst_dospeci(output::Listare&) override {}
  void run_list(const std::string&, int) override {}
  std::string order() const override { return {}; }
  void set_order(const std::string&) override {}
  void cld() override {}
};

TEST(CntnFlt, TheListingWindowHoldsTheContainerOfItsDriversFilterObject) {
  test::app();
  NoHost host;
  output::Listare form(host);
  lib::ScriptedMessages messages;
  // The object is declared before the window, so it is still alive if a failed ASSERT ends the
  // test early and the container's destructor has to reach it.
  lists::test::Counting<lists::FltLc> o;
  auto w = std::make_unique<ListareWindow>(form, cntn_flt_factory(o, 4, messages),
                                           std::function<void()>{});
  auto* c = dynamic_cast<CntnFlt*>(w->cntn_flt1());
  ASSERT_NE(c, nullptr);
  // The constructor names the container "cntn_flt"; here it carries the name of its slot in the
  // window.
  EXPECT_EQ(c->objectName(), "Cntn_flt1");
  EXPECT_EQ(o.c_flt, c);
  // This filter type puts its place condition on tr.tl, where lists::Flt uses st.tl.
  EXPECT_EQ(o.flt(), "tr.tl = ?flt_tl");
  EXPECT_FALSE(c->optg1()->option(lists::kCtlCustodie)->isEnabled());
  w.reset();
  // The filter object outlives its window: a later change reaches no container.
  EXPECT_EQ(o.c_flt, nullptr);
  // With the container's pointer cleared this changes only the object; a pointer left behind would
  // lead to a deleted window.
  o.set_ctl(lists::kCtlGlobal);
  EXPECT_EQ(o.flt(), "");
}

}  // namespace
}  // namespace ui

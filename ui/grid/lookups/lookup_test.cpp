#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "ui/base/forms/frms.h"
#include "ui/grid/grid_widget/test_grid.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/grid/lookups/lookup_form.h"
#include "ui/grid/lookups/older_lookup_form.h"

namespace grid {
namespace {

// What the host module was called with, in order.
struct Recorder {
  std::vector<std::string> calls;  // "kbri ctbkCli.Tb1 art1 frmgkart 2", "kbre frmgkart 7"...
};

class LookupTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    session.settings().multilocks = true;
    path = file("art.dbf");
    test::make_articles(path, 200);
    auto a = session.use(path);
    ASSERT_TRUE(a) << a.error().message;
    area = *a;
    rt::cdx::TagSpec tag;
    tag.expression = "denu";
    tag.tag = "denu";
    ASSERT_TRUE(area->index_on(tag));
    ASSERT_TRUE(area->set_order(""));
    env.messages = &msgs;
    env.user_level = 2;
    // The host module positions the lookup on the typed name and records each call.
    hosts.add("hostm", "kbri", [this](HostCall& c) {
      rec.calls.push_back(fmt::format("kbri {} {} {} {}", c.name, c.value.text(), c.kform, c.mode));
      (void)session.select("art");
      (void)area->set_order("denu");
      if (!kbri_filter.empty()) (void)area->set_filter(kbri_filter);
      auto found = area->seek(rt::Value::character(c.value.text()));
      if (!found || !*found) (void)area->go_top();
      return true;
    });
    hosts.add("comtranz", "kbre", [this](HostCall& c) {
      rt::WorkArea* cur = session.current();
      auto id = cur->value("id");
      rec.calls.push_back(
          fmt::format("kbre {} {}", c.name, id ? id->number().to_string() : std::string("?")));
      return true;
    });
    hosts.add("comtranz", "kbrs", [this](HostCall& c) {
      rec.calls.push_back("kbrs " + c.name);
      return true;
    });
    set = std::make_unique<ui::Frms>(env);
    host = &set->add(std::make_unique<ui::Frm>(env));
    host->set_kind(ui::Frm::Kind::Modeless);
    host->resize(400, 200);
    box = new Tbk(host);
    box->setObjectName("txtdenu");
    box->kform = "frmgkart";
    box->hostproc = "hostm";
    box->setGeometry(10, 10, 150, 24);
    other = new ui::Tb(host);
    other->setGeometry(10, 50, 150, 24);
    ctbk = new Ctbk(host);
    ctbk->setObjectName("ctbkCli");
    ctbk->tb1->kform = "frmgkart";
    ctbk->tb1->hostproc = "hostm";
    ctbk->setGeometry(10, 90, 200, 24);
    auto lk = std::make_unique<FrmgK>(env, session, hosts, "frmgkart");
    lk->resize(300, 250);
    lk->query().set_folder(dir());
    lk->grsource = "art";
    lk->fillarray("", "id", "Id", 60);
    lk->fillarray("", "denu", "Denumire", 140);
    lk->keres_ = 2;
    lookup = &set->add(std::move(lk));
    ASSERT_TRUE(ui::test::show_active(*host));
  }
  void TearDown() override { set.reset(); }

  // The id of the row the lookup's grid area stands on.
  int current_id() {
    auto v = area->value("id");
    return v ? static_cast<int>(v->number().to_int64()) : -1;
  }
  void escape() { QTest::keyClick(&lookup->grd1(), Qt::Key_Escape); }

  std::string path;
  rt::Session session;
  rt::WorkArea* area = nullptr;
  lib::ScriptedMessages msgs;
  ui::FormEnv env;
  HostRegistry hosts;
  Recorder rec;
  std::string kbri_filter;
  std::unique_ptr<ui::Frms> set;
  ui::Frm* host = nullptr;
  Tbk* box = nullptr;
  ui::Tb* other = nullptr;
  Ctbk* ctbk = nullptr;
  FrmgK* lookup = nullptr;
};

TEST_F(LookupTest, ARightClickOpensOnTheTypedRowOnceAndTheCloseHandsItBackOnce) {
  box->setText(QString::fromStdString(test::article_name(37)));
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(box, &click);
  EXPECT_TRUE(lookup->isVisible());
  EXPECT_EQ(rec.calls,
            std::vector<std::string>{"kbri txtdenu " + test::article_name(37) + " frmgkart 0"});
  EXPECT_EQ(current_id(), 37);
  EXPECT_EQ(lookup->hostobj, "txtdenu");
  EXPECT_EQ(lookup->host_box(), box);
  EXPECT_EQ(lookup->keres(), 2);
  escape();
  EXPECT_FALSE(lookup->isVisible());
  EXPECT_EQ(rec.calls,
            (std::vector<std::string>{"kbri txtdenu " + test::article_name(37) + " frmgkart 0",
                                      "kbre frmgkart 37", "kbrs frmgkart"}));
  // Losing activation after the close hands nothing back again.
  lookup->lost_activation();
  QApplication::processEvents();
  EXPECT_EQ(rec.calls.size(), 3u);
  EXPECT_TRUE(lookup->status.empty());
}

TEST_F(LookupTest, LeavingTheBoxOpensTheLookupOnlyAfterTyping) {
  box->setFocus();
  QApplication::processEvents();
  other->setFocus(Qt::OtherFocusReason);  // left without a change
  QApplication::processEvents();
  EXPECT_FALSE(lookup->isVisible());
  EXPECT_TRUE(rec.calls.empty());

  box->setFocus();
  QApplication::processEvents();
  QTest::keyClicks(box, "art73");
  EXPECT_TRUE(host->ich());
  other->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(lookup->isVisible());
  EXPECT_EQ(rec.calls, std::vector<std::string>{"kbri txtdenu art73 frmgkart 0"});
  EXPECT_FALSE(host->ich());
  lookup->cmdclose();
  ASSERT_EQ(rec.calls.size(), 3u);
  EXPECT_EQ(rec.calls[1].rfind("kbre frmgkart ", 0), 0u);
  EXPECT_EQ(rec.calls[2], "kbrs frmgkart");
}

TEST_F(LookupTest, TypingAndThenARightClickOpensOnce) {
  box->setFocus();
  QApplication::processEvents();
  QTest::keyClicks(box, "art5");
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(box, &click);
  EXPECT_EQ(rec.calls.size(), 1u);
  // The focus goes back to the box after the close; leaving it does not open again.
  lookup->cmdclose();
  box->setFocus();
  QApplication::processEvents();
  other->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(rec.calls.size(), 3u);
  EXPECT_FALSE(lookup->isVisible());
}

TEST_F(LookupTest, CtrlEnterInAFilteringContainerGoesBackToTheLastTextAndRow) {
  ctbk->set_mode(2);
  Tbk* tb = ctbk->tb1;
  tb->setFocus();
  QApplication::processEvents();
  QTest::keyClicks(tb, "art91");
  QTest::keyClick(tb, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(lookup->isVisible());
  EXPECT_EQ(rec.calls.back(), "kbri ctbkCli.Tb1 art91 frmgkart 2");
  EXPECT_EQ(tb->lastvalue, "art91");
  ASSERT_TRUE(area->go(150));  // the user moves to another row and picks it
  lookup->cmdclose();
  EXPECT_EQ(rec.calls.back(), "kbrs frmgkart");
  EXPECT_EQ(rec.calls[rec.calls.size() - 2], "kbre frmgkart 150");
  EXPECT_EQ(tb->lastrn, 150);

  tb->setText("something else");
  host->set_ich(false);  // not typed since the focus came
  QTest::keyClick(tb, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(tb->text().toStdString(), "art91");
  EXPECT_EQ(current_id(), 150);
  EXPECT_EQ(std::count_if(rec.calls.begin(), rec.calls.end(),
                          [](const std::string& s) { return s.rfind("kbri", 0) == 0; }),
            2);
  escape();
  EXPECT_EQ(rec.calls[rec.calls.size() - 2], "kbre frmgkart 150");
}

TEST_F(LookupTest, AnEmptyLookupHandsNothingBackButTheHostStillRepaints) {
  kbri_filter = "id > 100000";
  box->right_click();
  escape();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"kbri txtdenu  frmgkart 0", "kbrs frmgkart"}));
}

TEST_F(LookupTest, TheHostsOrderAndFilterOnTheLookupTableAreUndoneAfterTheClose) {
  ASSERT_TRUE(area->set_filter("id < 150"));
  ASSERT_TRUE(session.select(1));
  const int selected = session.selected();
  kbri_filter = "id > 20";
  box->setText("art3");
  box->right_click();
  EXPECT_TRUE(rt::ascii_iequal(area->order(), "denu"));
  EXPECT_EQ(area->filter(), "id > 20");
  lookup->cmdclose();
  EXPECT_EQ(area->order(), "");
  EXPECT_EQ(area->filter(), "id < 150");
  EXPECT_EQ(session.selected(), selected);
}

TEST_F(LookupTest, NokeresIgnoresTheRightClickAndCtrlEnter) {
  box->set_nokeres(true);
  box->right_click();
  QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(lookup->isVisible());
  EXPECT_TRUE(rec.calls.empty());
}

// The mode machine: Enter, typing and the title box by search mode.
TEST_F(LookupTest, ModeOneClosesOnEnterFromTheTitleBox) {
  lookup->keres_ = 1;
  box->right_click();
  ASSERT_EQ(lookup->keres(), 1);
  ASSERT_TRUE(ui::test::show_active(*lookup));
  lookup->grd1().setFocus();
  QTest::keyClick(&lookup->grd1(), Qt::Key_A);
  EXPECT_TRUE(lookup->keresmode());
  EXPECT_EQ(lookup->tba().text().toStdString(), "a");
  QTest::keyClick(&lookup->tba(), Qt::Key_Return);
  EXPECT_FALSE(lookup->isVisible());
  EXPECT_EQ(std::count_if(rec.calls.begin(), rec.calls.end(),
                          [](const std::string& s) { return s.rfind("kbre", 0) == 0; }),
            1);
}

TEST_F(LookupTest, ModeOneMovesTheTypingToTheGridAfterTheSecondCharacter) {
  lookup->keres_ = 1;
  box->right_click();
  ASSERT_TRUE(ui::test::show_active(*lookup));
  lookup->grd1().setFocus();
  QTest::keyClick(&lookup->grd1(), Qt::Key_A);
  ASSERT_TRUE(lookup->keresmode());
  QTest::keyClick(&lookup->tba(), Qt::Key_R);
  QApplication::processEvents();
  EXPECT_TRUE(lookup->grd1().hasFocus());
  EXPECT_FALSE(lookup->keresmode());
  EXPECT_EQ(lookup->tba().text().toStdString(), "---");
  EXPECT_EQ(area->value("denu")->text().substr(0, 2), "ar");
  // Enter in the grid closes in mode 1.
  QTest::keyClick(&lookup->grd1(), Qt::Key_Return);
  EXPECT_FALSE(lookup->isVisible());
  EXPECT_EQ(rec.calls.size(), 3u);
}

TEST_F(LookupTest, ModeTwoSearchesFromTheTitleBoxAndClosesOnlyFromTheGrid) {
  box->right_click();
  ASSERT_EQ(lookup->keres(), 2);
  ASSERT_TRUE(ui::test::show_active(*lookup));
  lookup->grd1().setFocus();
  QTest::keyClick(&lookup->grd1(), Qt::Key_A);
  ASSERT_TRUE(lookup->tba().hasFocus() || lookup->keresmode());
  lookup->tba().setFocus();
  QTest::keyClicks(&lookup->tba(), "rt7");
  EXPECT_EQ(area->value("denu")->text().substr(0, 4), "art7");
  QTest::keyClick(&lookup->tba(), Qt::Key_Return);
  EXPECT_TRUE(lookup->isVisible());
  lookup->grd1().setFocus();
  QApplication::processEvents();
  QTest::keyClick(&lookup->grd1(), Qt::Key_Return);
  EXPECT_FALSE(lookup->isVisible());
  EXPECT_EQ(rec.calls.size(), 3u);
  // The text searched went into the host box.
  EXPECT_EQ(box->text().toStdString(), "art7");
}

TEST_F(LookupTest, ModeThreeContinuesTheHostBoxsText) {
  lookup->keres_ = 3;
  box->setText("art1");
  box->right_click();
  ASSERT_EQ(lookup->keres(), 3);
  ASSERT_TRUE(ui::test::show_active(*lookup));
  lookup->grd1().setFocus();
  QTest::keyClick(&lookup->grd1(), Qt::Key_2);
  EXPECT_EQ(lookup->tba().text().toStdString(), "art12");
  EXPECT_EQ(lookup->tba().cursorPosition(), 5);
  lookup->cmdclose();
  // An empty host box opens a mode-3 lookup in mode 2.
  box->setText("");
  box->right_click();
  EXPECT_EQ(lookup->keres(), 2);
}

TEST_F(LookupTest, CtrlEnterSwitchesATableLookupToEditingAndBack) {
  box->right_click();
  ASSERT_TRUE(ui::test::show_active(*lookup));
  lookup->grd1().setFocus();
  QTest::keyClick(&lookup->grd1(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(lookup->keres(), 0);
  EXPECT_EQ(lookup->buffering(), 3);
  QTest::keyClick(&lookup->grd1(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(lookup->keres(), 2);
  EXPECT_EQ(lookup->buffering(), 1);
}

TEST_F(LookupTest, AContainerCyclesItsModeFromTheLabel) {
  ctbk->label_click();
  EXPECT_EQ(ctbk->mode(), 0);
  ctbk->label_dblclick();
  EXPECT_EQ(ctbk->mode(), 1);
  ctbk->set_mode(3);
  ctbk->label_click();
  EXPECT_EQ(ctbk->mode(), 0);
  QTest::keyClick(ctbk->tb1, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(ctbk->mode(), 1);
}

// Ctrl+Enter on a column of a query lookup opens the quick filter window; the lookup stays
// open behind it and hands nothing back until it is closed.
TEST_F(LookupTest, TheQuickFilterWindowOfAQueryLookupDoesNotCloseIt) {
  lookup->set_rstype(3);
  box->setText("art5");
  box->right_click();
  ASSERT_TRUE(ui::test::show_active(*lookup));
  ASSERT_GT(lookup->model()->rowCount(), 0);
  // The query lookup runs the host's kbri after its query.
  ASSERT_EQ(rec.calls.size(), 1u);
  lookup->grd1().setFocus();
  lookup->grd1().setCurrentIndex(lookup->model()->index(0, 1));
  bool opened = false;
  ui::test::when_modal_opens([&](QWidget& w) {
    opened = true;
    EXPECT_TRUE(lookup->isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  QTest::keyClick(&lookup->grd1(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(opened);
  QApplication::processEvents();
  EXPECT_TRUE(lookup->isVisible());
  EXPECT_EQ(rec.calls.size(), 1u);
  escape();
  EXPECT_EQ(rec.calls.size(), 3u);
}

// The older lookup form: the host receives kbre once and no kbrs; Ctrl+T marks nothing
// unless the window shows deletion marks; an empty title box turns mode 1 to mode 2.
TEST_F(LookupTest, TheOlderLookupFormHandsBackThroughKbreOnlyAndOnce) {
  auto older = std::make_unique<Frmgk>(env, session, hosts, "frmgk");
  older->resize(300, 250);
  older->query().set_folder(dir());
  older->grsource = "art";
  older->fillarray("", "denu", "Denumire", 140);
  older->keres_ = 1;
  Frmgk* k = &set->add(std::move(older));
  box->kform = "frmgk";
  box->iskbre = true;  // not used by the older form
  kbri_filter = "id > 20";
  box->setText(QString::fromStdString(test::article_name(44)));
  box->right_click();
  ASSERT_TRUE(k->isVisible());
  ASSERT_TRUE(ui::test::show_active(*k));
  k->grd1().setFocus();
  QTest::keyClick(&k->grd1(), Qt::Key_T, Qt::ControlModifier);
  EXPECT_FALSE(area->deleted());
  EXPECT_EQ(msgs.texts("ww").back(), "Aici nu se permite marcarea pt stergere..");
  // Typing, then clearing the title box and leaving it: mode 2.
  QTest::keyClick(&k->grd1(), Qt::Key_A);
  ASSERT_TRUE(k->keresmode());
  k->tba().clear();
  k->grd1().setFocus();
  QApplication::processEvents();
  EXPECT_EQ(k->keres(), 2);
  const int found = current_id();  // the row the search moved to
  EXPECT_NE(found, 44);
  QTest::keyClick(&k->grd1(), Qt::Key_Escape);
  EXPECT_FALSE(k->isVisible());
  EXPECT_EQ(rec.calls,
            (std::vector<std::string>{"kbri txtdenu " + test::article_name(44) + " frmgk 0",
                                      "kbre frmgk " + std::to_string(found)}));
  // The host's filter is undone.
  EXPECT_EQ(area->filter(), "");
  k->lost_activation();
  EXPECT_EQ(rec.calls.size(), 2u);
}

// A query lookup over a base table with grsrestore hands the host the base table's row,
// found again by its key; a key the base table lacks leaves the query row.
TEST_F(LookupTest, AQueryLookupWithGrsrestoreHandsBackTheBaseTablesRow) {
  std::vector<std::string> got;
  hosts.add("comtranz", "kbre", [&](HostCall&) {
    auto v = session.current()->value("denu");
    got.push_back(session.alias() + " " + (v ? std::string(rt::trim_right_blanks(v->text())) : ""));
    return true;
  });
  ASSERT_TRUE(area->set_order("denu"));
  lookup->grsource_ = "art";
  lookup->grsrestore = true;
  lookup->set_rstype(3);
  ASSERT_TRUE(lookup->hibrid);
  lookup->grspkey = "denu";  // the key of a table the grid form has no rule for
  lookup->grsptag = "denu";
  box->right_click();
  rt::WorkArea* cursor = session.area(lookup->cursor_name());
  ASSERT_NE(cursor, nullptr);
  ASSERT_TRUE(cursor->go(5));
  const std::string name(rt::trim_right_blanks(cursor->value("denu")->text()));
  ASSERT_TRUE(session.select(lookup->cursor_name()));
  lookup->hibrid = true;  // the query's fill set the mode again
  EXPECT_EQ(lookup->kbre_source(), "restore_ok");
  EXPECT_EQ(session.alias(), "ART");
  EXPECT_EQ(std::string(rt::trim_right_blanks(area->value("denu")->text())), name);

  // The row's key is missing from the base table: the query row is handed back.
  ASSERT_TRUE(cursor->replace({{"denu", rt::Value::character("nosuch")}}));
  ASSERT_TRUE(session.select(lookup->cursor_name()));
  EXPECT_EQ(lookup->kbre_source(), "restore_fail");
  escape();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], "_FRMGKART nosuch");
}

// Each opening of a table lookup shows the table in the order and filter its host's kbri set,
// on the record kbri positioned, and the close hands that record back: whatever the previous
// opening's order or row, and although that opening left the grid without a current row.
TEST_F(LookupTest, EachOpeningShowsTheHostsOrderAndHandsBackTheRowItPositioned) {
  rt::cdx::TagSpec down;
  down.expression = "id";
  down.tag = "iddesc";
  down.descending = true;
  ASSERT_TRUE(area->index_on(down));
  ASSERT_TRUE(area->set_order(""));
  struct Opening {
    const char* order;
    const char* filter;
    int32_t record;
  };
  Opening next{};
  hosts.add("hostx", "kbri", [&](HostCall&) {
    (void)session.select("art");
    (void)area->set_order(next.order);
    (void)area->set_filter(next.filter);
    (void)area->go(next.record);
    return true;
  });
  box->hostproc = "hostx";
  // The first row of the table in the order and filter it has now; the pointer stays.
  auto top = [&] {
    const int32_t at = area->recno();
    EXPECT_TRUE(area->go_top());
    const int32_t first = area->recno();
    EXPECT_TRUE(area->go(at));
    return first;
  };
  const Opening openings[] = {
      {"denu", "", 37}, {"denu", "", 150},        {"iddesc", "", 20},
      {"", "", 88},     {"denu", "", 12},         {"denu", "id > 100", 160},
      {"", "", 5},      {"iddesc", "id < 50", 9}, {"denu", "", 64},
  };
  for (const Opening& o : openings) {
    SCOPED_TRACE(fmt::format("order '{}' filter '{}' record {}", o.order, o.filter, o.record));
    next = o;
    rec.calls.clear();
    box->right_click();
    ASSERT_TRUE(lookup->isVisible());
    ASSERT_NE(lookup->model(), nullptr);
    EXPECT_EQ(area->recno(), o.record);
    EXPECT_EQ(lookup->model()->recno_of(0), top()) << "the rows follow the order of this opening";
    const QModelIndex cur = lookup->grd1().currentIndex();
    if (cur.isValid()) {
      EXPECT_EQ(lookup->model()->recno_of(cur.row()), o.record);
    }
    escape();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{fmt::format("kbre frmgkart {}", o.record),
                                                   "kbrs frmgkart"}));
  }
}

// Over a modal window (the document window is one) the window system gives input only to that
// window and to the windows it holds: the lookup opened from one of its boxes becomes the modal
// window on top of it, so clicks and keys delivered through the window system reach the list,
// and its close gives the input and the focus back to the host box.
TEST_F(LookupTest, OverAModalWindowTheLookupTakesClicksAndKeysThroughTheWindowSystem) {
  host->hide();
  host->set_kind(ui::Frm::Kind::Modal);
  ASSERT_TRUE(ui::test::show_active(*host));
  ASSERT_EQ(QApplication::activeModalWidget(), host);
  box->setFocus();
  box->setText(QString::fromStdString(test::article_name(37)));
  box->right_click();
  ASSERT_TRUE(lookup->isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowActive(lookup, 2000)) << "the list takes the activation";
  EXPECT_EQ(QApplication::activeModalWidget(), lookup);
  ASSERT_EQ(current_id(), 37);
  // A click on the next row, delivered to the list's window as the window system does.
  const QModelIndex next = lookup->model()->index(lookup->grd1().currentIndex().row() + 1, 0);
  ASSERT_TRUE(next.isValid());
  QWidget* port = lookup->grd1().viewport();
  const QPoint at = port->mapTo(lookup, lookup->grd1().visualRect(next).center());
  QTest::mouseClick(lookup->windowHandle(), Qt::LeftButton, {}, at);
  ASSERT_EQ(lookup->grd1().currentIndex().row(), next.row()) << "the click reached the list";
  const int picked = current_id();
  ASSERT_NE(picked, 37);
  QTest::keyClick(lookup->windowHandle(), Qt::Key_Return);
  EXPECT_FALSE(lookup->isVisible()) << "Enter reached the list";
  ASSERT_EQ(rec.calls.size(), 3u);
  EXPECT_EQ(rec.calls[1], fmt::format("kbre frmgkart {}", picked));
  EXPECT_EQ(QApplication::activeModalWidget(), host) << "the input goes back to the window";
  EXPECT_EQ(lookup->windowModality(), Qt::NonModal);
  ASSERT_TRUE(QTest::qWaitForWindowActive(host, 2000));
  EXPECT_TRUE(box->hasFocus()) << "the focus goes back to the host box";
}

// Without a modal window the lookup stays a window beside its host: leaving it for the host
// window is still possible (and hands the row back).
TEST_F(LookupTest, WithoutAModalWindowTheLookupHoldsNoInput) {
  box->right_click();
  ASSERT_TRUE(lookup->isVisible());
  EXPECT_EQ(lookup->windowModality(), Qt::NonModal);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  escape();
}

TEST(LookupBoxHth, TitleAllowanceByCaption) {
  EXPECT_EQ(Tbk::hth(20, 0), 5);
  EXPECT_EQ(Tbk::hth(20, 1), 19);
  EXPECT_EQ(Tbk::hth(20, 2), 25);
}

}  // namespace
}  // namespace grid

/*
 * Runs the document window against a real session, with fake view callbacks that build small
 * cursors and record each request. The tests follow a window from opening through title, columns
 * and highlighting to its release, then the form set's list, and last the requery and error paths.
 * They steer the fake through the fixture fields next and fail, which must be set before the call
 * that opens a view.
 */
#include "ui/grid/windows/doc_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/ascii.h"
#include "ui/base/forms/test_app.h"

namespace grid {
namespace {

using rt::Value;

// Stands in for the firm's views: each open makes a cursor of lines with their header for the
// document asked last, and remembers what was asked.
class DocWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::app();
    env.messages = &msgs;
    env.user_level = 2;
    // The callback captures the fixture and reads next and fail when it is called, so a DocWindows
    // holding a copy of views still sees later changes.
    views.open = [this](std::string_view view, std::string_view alias) -> rt::Status {
      // Recorded before the failure check, so a refused open is listed as well.
      opened.push_back(std::string(view) + ">" + std::string(alias));
      if (!fail.empty()) return rt::Error(rt::err::kFileNotFound, fail + std::string(view));
      // The cursor has both denu and la, so a test can see that just the kind's own title column
      // leaves the grid.
      auto c = session.create_cursor(
          alias,
          "tipd C(1), fetr C(2), fldo C(3), nrdo N(7), data D, tl C(2), lp C(3), surs C(5), "
          "dest C(5), dema1 C(5), denu C(20), la C(5), artnr C(10), cant N(10,2), pret N(10,2)");
      if (!c) return c.status();
      // Both lines carry the same header; they differ in artnr (A1, A2) and cant (5, 10).
      for (int i = 1; i <= 2; ++i) {
        rt::Status s =
            session.insert_into(alias, {{"tipd", Value::character("V")},
                                        {"fetr", Value::character(next.fetr)},
                                        {"fldo", Value::character(next.fldo)},
                                        {"nrdo", Value::numeric(next.nrdo)},
                                        {"data", Value::date(*rt::Date::from_ymd(2026, 2, 3))},
                                        {"denu", Value::character("Alfa SRL")},
                                        {"la", Value::character("M2")},
                                        {"artnr", Value::character("A" + std::to_string(i))},
                                        {"cant", Value::numeric(i * 5)}});
        if (!s) return s;
      }
      return {};
    };
    // Only records the alias and leaves the cursor as it is.
    views.requery = [this](std::string_view alias) -> rt::Status {
      requeried.push_back(std::string(alias));
      return {};
    };
  }
  std::string captions(const Frmg& w) {
    std::string out;
    for (const ColumnInfo& c : w.columns()) out += (out.empty() ? "" : ",") + c.caption;
    return out;
  }

  rt::Session session;
  lib::ScriptedMessages msgs;
  ui::FormEnv env;
  HostRegistry hosts;
  DocViews views;
  DocRef next{"va", "FA", 12};
  std::vector<std::string> opened, requeried;
  std::string fail;
};

TEST_F(DocWindowTest, AWindowOnItsOwnShowsTheLinesUnderTheDocumentsTitle) {
  auto made = shdoc(env, session, hosts, views, next);
  ASSERT_TRUE(made) << made.error().message;
  // The QPointer turns null when the window is destroyed, which is what proves the deletion below.
  QPointer<Wbr1doc> w = *made;
  EXPECT_EQ(opened, std::vector<std::string>{"vanzare_>vaFA12"});
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.data(), 2000));
  EXPECT_FALSE(w->isinfrms());
  EXPECT_FALSE(w->isModal());
  EXPECT_TRUE(rt::ascii_iequal(w->alias(), "vaFA12")) << w->alias();
  EXPECT_EQ(w->tipd, "V");
  // The list for va ends in denu, so la stays visible although it is the title column of other
  // kinds.
  EXPECT_EQ(captions(*w), "la,artnr,cant,pret") << "only the sale's title column goes";
  const std::string title = w->tba().text().toStdString();
  EXPECT_TRUE(title.starts_with("[FAV12]/")) << title;
  EXPECT_TRUE(title.ends_with(" Alfa SRL")) << title;
  // Only the year is checked, because the date's format follows the session settings.
  EXPECT_NE(title.find("2026"), std::string::npos) << title;
  EXPECT_EQ(w->windowTitle().toStdString(), title);
  // Indexes count from 0 over the visible columns la, artnr, cant, pret, so cant is 2.
  EXPECT_EQ(w->hlght, std::vector<int>{2});
  EXPECT_TRUE(w->cell_backcolor(0, 2).isValid());
  EXPECT_FALSE(w->cell_backcolor(0, 1).isValid());
  EXPECT_EQ(w->model()->rowCount(), 2);
  // Closing releases it: the alias goes with the window.
  w->release();
  // deleteLater() only posts an event; it is delivered here by hand, as otherwise the window and
  // its alias would still exist at the checks.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
  EXPECT_FALSE(session.used("vaFA12"));
}

TEST_F(DocWindowTest, TheOptionsReachTheBrowseWindow) {
  DocWindows set(env, session, hosts, views);
  // The bracketed list sets the columns and their order, and the highlight option replaces the
  // default ",cant,"; artnr is then column 1.
  auto w = set.shdoc(next, "(cant,artnr)|.hlght_list=',artnr,'");
  ASSERT_TRUE(w) << w.error().message;
  ASSERT_TRUE(QTest::qWaitForWindowActive(*w, 2000));
  EXPECT_EQ(captions(**w), "cant,artnr");
  EXPECT_EQ((*w)->hlght, std::vector<int>{1});
}

TEST_F(DocWindowTest, AFormSetActivatesAShownDocumentAgainAndCascadesNewOnes) {
  DocWindows set(env, session, hosts, views);
  auto first = set.shdoc(next);
  ASSERT_TRUE(first) << first.error().message;
  auto again = set.shdoc(next);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *first);
  EXPECT_EQ(set.count(), 1);
  // The second call found the window in the list and never reached the view callback.
  EXPECT_EQ(opened.size(), 1u);
  // next changes first so that the fake fills the new cursor with this document's header.
  next = {"to", "BP", 3};
  auto second = set.shdoc(next);
  ASSERT_TRUE(second);
  ASSERT_NE(*second, *first);
  EXPECT_EQ(opened, (std::vector<std::string>{"vanzare_>shdoc1", "predare_>shdoc2"}));
  ASSERT_TRUE(QTest::qWaitForWindowActive(*second, 2000));
  (*first)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(*first, 2000));
  EXPECT_EQ((*first)->windowTitle().toStdString(), "#1");
  EXPECT_EQ((*second)->windowTitle().toStdString(), "#2");
  EXPECT_FALSE((*first)->isModal());
  EXPECT_TRUE((*first)->isVisible()) << "the second window leaves the first open";
  // Place 1 is at 0 and place 2 at (2 - 1) x 22 on both axes.
  EXPECT_EQ((*second)->pos() - (*first)->pos(), QPoint(22, 22));
  EXPECT_EQ(captions(**second).find("la"), std::string::npos) << "the title column of to";
  EXPECT_TRUE((*second)->tba().text().toStdString().ends_with(" M2"));

  // A closed document leaves the list; a new one never takes a shown window's member name.
  (*first)->release();
  // The list entry goes during release(), but the alias is closed only by the destructor, which
  // needs this event.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(set.count(), 1);
  EXPECT_EQ(set.find({"va", "FA", 12}), nullptr);
  EXPECT_FALSE(session.used("shdoc1"));
  next = {"re", "NIR", 8};
  auto third = set.shdoc(next);
  ASSERT_TRUE(third);
  // One window is left, so the search starts at 2, finds shdoc2 taken and settles on 3.
  EXPECT_EQ((*third)->name(), "shdoc3");
  EXPECT_EQ(opened.back(), "receptie_>shdoc3");
  // Each window had a fresh alias, so no path led to a requery.
  EXPECT_TRUE(requeried.empty());
}

TEST_F(DocWindowTest, TheViewIsRequeriedQualifiedOrRefused) {
  // An alias already open is requeried, not opened again.
  ASSERT_TRUE(session.create_cursor("vaFA12", "x C(1)"));
  // Opening through the fake gives the alias the full set of columns that the title is read from;
  // the record of this call is then cleared.
  ASSERT_TRUE(views.open("vanzare_", "vaFA12"));
  opened.clear();
  {
    // The block ends the window's life, so its destructor closes vaFA12 before the next case.
    auto w = Wbr1doc::make(env, session, hosts, views, next, {});
    ASSERT_TRUE(w) << w.error().message;
    EXPECT_EQ(requeried, std::vector<std::string>{"vaFA12"});
    EXPECT_TRUE(opened.empty());
  }
  // In a private data session the view is the container's.
  views.private_session = true;
  views.dbc = "/firma/date/vz.dbc";
  next = {"re", "NIR", 8};
  {
    auto w = Wbr1doc::make(env, session, hosts, views, next, {});
    ASSERT_TRUE(w) << w.error().message;
    EXPECT_EQ(opened, std::vector<std::string>{"/firma/date/vz.dbc!receptie_>reNIR8"});
  }
  // A kind without a lines view, and a view that does not open: an error, no window.
  opened.clear();
  // The kind is looked up before any alias or view is touched, hence the empty record.
  auto unknown = Wbr1doc::make(env, session, hosts, views, {"fc", "F", 1}, {});
  ASSERT_FALSE(unknown);
  EXPECT_NE(unknown.error().message.find("fc"), std::string::npos);
  EXPECT_TRUE(opened.empty());
  fail = "nu exista ";
  DocWindows set(env, session, hosts, views);
  auto broken = set.shdoc({"ts", "TR", 2});
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().message.find("transfer_"), std::string::npos);
  // An entry is added only after make() succeeds, so a failed open leaves nothing in the list.
  EXPECT_EQ(set.count(), 0);
  // Options the browse window refuses make no window either.
  fail.clear();
  // Here the view does open, and it is init() that rejects the option.
  auto refused = Wbr1doc::make(env, session, hosts, views, {"co", "BC", 4}, ".nuexista=1");
  EXPECT_FALSE(refused);
}

}  // namespace
}  // namespace grid

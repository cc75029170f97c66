/*
 * Runs the flow frame offscreen against a recording host, scripted messages and a chain source
 * that finds nothing. The fixture's rows list stands in for the local headers: tests fill it, call
 * box_kbri to load the lookup's cursor, then box_kbre to pick from it, and check the host, the
 * boxes and the recorded filters. Other tests cover the building of pages, the enabling of
 * controls and the double click that reopens a pick.
 */
#include "ui/transactions/flow_frame/pgdflow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "flows/flow_lookup_rows.h"
#include "flows/test_flow_host.h"
#include "lib/messages/scripted_messages.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/lookups/lookup_form.h"

namespace ui_tr {
namespace {

// No chain is found: every pick starts one.
class NoChains : public flows::ChainSource {
 public:
  // False keeps the frame on local data, which the pick test sees again as host_.sql being false.
  bool server() const override { return false; }
  // A success holding an empty optional: a missing link is a normal answer, not an error.
  rt::Result<std::optional<flows::Link>> link_of(const flows::Link&) override {
    return std::optional<flows::Link>();
  }
  rt::Result<std::vector<flows::ChainDoc>> chain(const flows::Link&) override {
    return std::vector<flows::ChainDoc>{};
  }
  rt::Result<std::vector<rt::Decimal>> discounts(const flows::Link&) override {
    return std::vector<rt::Decimal>{};
  }
  rt::Result<std::vector<int64_t>> suppliers(const std::vector<flows::Link>&) override {
    return std::vector<int64_t>{};
  }
  rt::Status set_link(const flows::Link&, const flows::Link&) override { return rt::Status::ok(); }
  rt::Status set_note(const flows::Link&, const std::string&) override { return rt::Status::ok(); }
};

using Host = flows::test::RecordingHost;

class PgdflowTest : public ::testing::Test {
 protected:
  // The document being entered is an order, cc with CD, for partner 7. The Ansi date order makes 4
  // January 2027 read as 2027.01.04 in the expected texts.
  void SetUp() override {
    ui::test::app();
    state_.doc.fetr = "cc";
    state_.doc.fldo = "CD";
    state_.doc.dest = 7;
    session_.settings().date_order = rt::DateOrder::Ansi;
  }
  // A second call replaces both the model and the frame, so a reference returned by an earlier
  // call must not be used afterwards.
  Pgdflow& frame(flows::FlowFrameSettings s = {}) {
    model_ = std::make_unique<flows::FlowFrame>(chains_, s, messages_);
    // The lookup function stays empty, so the boxes get no lookup form; the tests call box_kbri
    // and box_kbre directly instead.
    PgdflowContext c{*model_, host_, state_, session_, messages_, {}, {}};
    // The stub records the filter's text but does not apply it: it returns whatever the test has
    // put in rows.
    c.rows = [this](int page, const flows::FlowFilter& f) {
      filters.push_back({page, f.text});
      return rt::Result<std::vector<flows::PickRow>>(rows);
    };
    c.reopen = [this] { ++reopened; };
    frame_ = std::make_unique<Pgdflow>(std::move(c));
    return *frame_;
  }
  FlowBox& box(int page, const char* name) {
    auto* b = dynamic_cast<FlowBox*>(frame_->control(page, name));
    EXPECT_NE(b, nullptr) << name;
    return *b;
  }

  NoChains chains_;
  lib::ScriptedMessages messages_;
  trans::State state_;
  rt::Session session_;
  Host host_;
  std::unique_ptr<flows::FlowFrame> model_;
  std::unique_ptr<Pgdflow> frame_;
  std::vector<flows::PickRow> rows;
  std::vector<std::pair<int, std::string>> filters;
  int reopened = 0;
};

// A double click on page 4's frame reopens the pick only while the page's key object holds a
// chain: the box nr1 is enabled again and the window is told.
TEST_F(PgdflowTest, ADoubleClickOnTheDraftsFrameReopensThePickOfAChain) {
  Pgdflow& f = frame();
  QWidget* shp = f.control(4, "Shp11");
  QWidget* nr1 = f.control(4, "nr1");
  ASSERT_NE(shp, nullptr);
  ASSERT_NE(nr1, nullptr);
  // sendEvent delivers straight to the widget and returns after the filter has run, so the effects
  // can be checked on the next line.
  auto double_click = [shp] {
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(shp, &e);
  };
  // Disabled by hand, so that the enabling done by reopen_pick shows. At this point kft is still
  // empty and the double click must change nothing.
  nr1->setEnabled(false);
  double_click();
  EXPECT_EQ(reopened, 0);
  EXPECT_FALSE(nr1->isEnabled());

  // A filled kft is what reopen_pick takes as a chain. No drafts page is set, so enabling the box
  // and calling reopen are the effects left to see.
  model_->key(4).kft = "re";
  double_click();
  EXPECT_EQ(reopened, 1);
  EXPECT_TRUE(nr1->isEnabled());
  // The frames of the other pages do not reopen anything.
  model_->key(1).kft = "cc";
  // Page 1 has a Shp11 too, but no event filter was installed on it, so the count stays at 1.
  QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f.control(1, "Shp11"), &e);
  EXPECT_EQ(reopened, 1);
}

TEST_F(PgdflowTest, SixPagesWithoutTabsFromTheControlTables) {
  Pgdflow& f = frame();
  ASSERT_EQ(f.count(), 6);
  for (int page = 1; page <= 6; ++page)
    for (const flows::FlowControl& c : flows::flow_controls(page))
      EXPECT_NE(f.control(page, c.name), nullptr) << page << " " << c.name;
  EXPECT_EQ(dynamic_cast<QLabel*>(f.control(3, "lbl1"))->text(), "REC.PRI");
  EXPECT_EQ(dynamic_cast<QPushButton*>(f.control(5, "CmdManual"))->text(), "&Manual");
  EXPECT_EQ(box(1, "nr2").kform, "frmgkdfnr2");
  EXPECT_EQ(box(1, "nr2").level(), 2);
}

TEST_F(PgdflowTest, PageFiveWithoutMobileScanningDisablesItsScanBoxes) {
  Pgdflow& f = frame();
  f.set_activepage(5);
  EXPECT_EQ(f.activepage(), 5);
  EXPECT_FALSE(f.control(5, "Lbl2")->isEnabled());
  EXPECT_FALSE(f.control(5, "TbMs")->isEnabled());
  // The same page with scanning on; f is not used again once this second frame has replaced it.
  flows::FlowFrameSettings ms;
  ms.mobilscan = true;
  Pgdflow& g = frame(ms);
  g.set_activepage(5);
  EXPECT_TRUE(g.control(5, "Lbl2")->isEnabled());
}

TEST_F(PgdflowTest, AnOrderEnablesBoxesOneAndTwo) {
  Pgdflow& f = frame();
  // Works without activating a page, because setenabled goes through all six.
  f.setenabled(1);
  for (const char* on : {"nr1", "nr2", "dt2", "Lbl2", "Shp12"})
    EXPECT_TRUE(f.control(1, on)->isEnabled()) << on;
  for (const char* off : {"nr3", "dt3", "Lbl3", "Shp13", "nr4", "cmd1"})
    EXPECT_FALSE(f.control(1, off)->isEnabled()) << off;
}

TEST_F(PgdflowTest, APickInBoxOneShowsTheProposedLinesUnderTheSourcesNote) {
  Pgdflow& f = frame();
  flows::PickRow offer;
  offer.fetr = "cc";
  offer.fldo = "OF";
  offer.nrdo = 4;
  offer.data = *rt::Date::from_ymd(2027, 1, 4);
  offer.dest = 7;
  // Must be set before box_kbri, which copies the rows into the lookup's cursor.
  rows = {offer};
  FlowBox& nr1 = box(1, "nr1");
  f.box_kbri(nr1);
  ASSERT_EQ(filters.size(), 1u);
  // The partner is a parameter, ?p0, rather than a number written into the text.
  EXPECT_EQ(filters[0].second, "and fetr='cc' and fldo='OF' and dest=?p0");
  // The lookup's cursor stands on the offer, the first not used that far.
  ASSERT_TRUE(session_.used("_frmgkdfnr1"));
  // One row at index 0 puts the cursor on record 1.
  EXPECT_EQ(session_.area("_frmgkdfnr1")->recno(), 1);
  f.box_kbre(nr1);
  EXPECT_EQ(host_.trand, 2);
  // The title carries the source's form, number and date: OF, 4 and 2027.01.04.
  EXPECT_EQ(host_.title, "cf.OF4/2027.01.04");
  EXPECT_EQ(host_.program, "of2_");
  EXPECT_FALSE(host_.sql);
  EXPECT_EQ(nr1.text().toStdString(), "4");
  EXPECT_EQ(dynamic_cast<ui::Tb*>(f.control(1, "dt1"))->text().toStdString(), "2027.01.04");
  // The offer sits one level before the order being entered, so the pick does not open it as a
  // document.
  EXPECT_TRUE(host_.opened.empty());
}

TEST_F(PgdflowTest, APickInTheBoxOfTheDocumentsOwnLevelOpensIt) {
  Pgdflow& f = frame();
  flows::PickRow order;
  order.fetr = "cc";
  order.fldo = "CD";
  order.nrdo = 9;
  // An order picked while an order is entered: nr2 is the document's own level, so box_kbre opens
  // it.
  rows = {order};
  FlowBox& nr2 = box(1, "nr2");
  f.box_kbri(nr2);
  f.box_kbre(nr2);
  EXPECT_EQ(host_.opened, (std::vector<std::string>{"CD 9"}));
  EXPECT_EQ(host_.trand, 1) << "nothing proposed";
}

}  // namespace
}  // namespace ui_tr

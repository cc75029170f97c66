// The transfer, hand-over, internal-receipt and consumption pages' own header fields offscreen,
// bound to the entry state of a local fixture firm.
#include "ui/transactions/header_pages/header_page_counterpart.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "transactions/engine/test_entry_firm.h"
#include "transactions/header/header_fields.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/test_app.h"
#include "ui/transactions/data_contexts/state_context.h"
#include "ui/transactions/header_pages/header_page_consumption.h"

namespace ui_tr {
namespace {

// Places one header section at a time in a real form over the fixture firm, with a plain line edit
// standing in for the frame's destination box. Callback results are collected in flags and bar, so
// the tests can check both the document state and what the frame was told.
class CounterpartPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::app();
    // Stops SetUp when the firm cannot be made, because the context below is built on its state.
    ASSERT_NO_FATAL_FAILURE(firm.make());
    context = std::make_unique<StateContext>(firm.state, settings);
    env.messages = &firm.messages;
    env.context = context.get();
  }
  // Destroys the widgets while the context and the firm they are bound to still exist.
  void TearDown() override { form.reset(); }
  // A click on the box's indicator, as a user ticks it.
  static void tick(QCheckBox& box) {
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2));
  }
  template <class Section, class... Args>
  Section& place(Args&&... args) {
    // A second call replaces the form, so a section reference or destination pointer from an
    // earlier call is no longer valid.
    form = std::make_unique<ui::Frm>(env);
    auto* layout = ui::child<QVBoxLayout>(form.get());
    auto* section =
        ui::child<Section>(firm.state, firm.messages, std::forward<Args>(args)..., form.get());
    layout->addWidget(section);
    // Created after the section, which makes it the next stop in Qt's default Tab order, after the
    // check box.
    destination = ui::child<QLineEdit>(form.get());
    layout->addWidget(destination);
    // Focus checks need an active window, not just a constructed one.
    EXPECT_TRUE(ui::test::show_active(*form));
    return *section;
  }
  // The current rows of the tables a choice names: a partner when ticked, else a place.
  CounterpartSettings counterpart() {
    CounterpartSettings s;
    // code and ccod differ on purpose: 40 and 7 for the partner, 3 and 0 for the place. A test can
    // then tell which of the two reached dest, surs or ccod.
    s.current = [](bool ticked) {
      trans::Partner p;
      p.name = ticked ? "ALFA SRL" : "MAGAZIE";
      p.code = ticked ? 40 : 3;
      p.ccod = ticked ? 7 : 0;
      return p;
    };
    s.frame_flag = [this](bool v) { flags.push_back(v); };
    s.flow_bar = [this](bool v) { bar.push_back(v); };
    return s;
  }
  // A fresh Document drops the flags and names left by an earlier round of the same test.
  void start(const char* fetr) {
    firm.state.doc = trans::Document{};
    firm.state.doc.fetr = fetr;
    firm.state.doc.fldo = "BT";
  }

  trans::test::EntryFirm firm;
  rt::Settings settings;
  std::unique_ptr<StateContext> context;
  ui::FormEnv env;
  std::unique_ptr<ui::Frm> form;
  QLineEdit* destination = nullptr;
  std::vector<bool> flags, bar;
};

// Presses Enter on the box of all three pages and expects no flag, no callback and an unchanged
// td, with the focus on the next control.
TEST_F(CounterpartPagesTest, EnterLeavesEachCheckBoxAsItWasAndMovesOn) {
  for (const char* kind : {"ts", "to", "ti"}) {
    start(kind);
    CounterpartFields* page;
    if (kind == std::string("ts"))
      page = &place<HeaderPage4Fields>(counterpart());
    else if (kind == std::string("to"))
      page = &place<HeaderPage5Fields>(counterpart());
    else
      page = &place<HeaderPage6Fields>(counterpart());
    page->check().setFocus();
    // Lets the focus change be delivered before it is checked; the key press below is followed by
    // the same step.
    QApplication::processEvents();
    ASSERT_TRUE(page->check().hasFocus()) << kind;
    QTest::keyClick(&page->check(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(page->check().isChecked()) << kind;
    EXPECT_FALSE(firm.state.doc.tsc1 || firm.state.doc.tsc2 || firm.state.doc.tsf) << kind;
    // flags is not cleared between rounds, so this also covers the pages tested before.
    EXPECT_TRUE(flags.empty()) << kind;
    EXPECT_TRUE(destination->hasFocus()) << kind;  // the focus moved on
    EXPECT_EQ(firm.state.doc.td, "  ") << kind;
  }
}

// Ticks and clears the transfer's box and follows the change through the lookup, the name, the
// codes and the frame's flag.
TEST_F(CounterpartPagesTest, LaClientOnATransferListsDealersAndClearingListsStoragePlaces) {
  start("ts");
  auto& ts = place<HeaderPage4Fields>(counterpart());
  EXPECT_EQ(ts.check().text(), "la client");
  EXPECT_EQ(ts.lookup(), "frmgklp");
  tick(ts.check());
  EXPECT_TRUE(firm.state.doc.tsc2);
  EXPECT_EQ(ts.lookup(), "frmgkclxD");
  EXPECT_EQ(firm.state.doc.lopad, "ALFA SRL");
  EXPECT_EQ(firm.state.doc.td, "c ");
  // The partner's ccod, 7, and not its code, 40.
  EXPECT_EQ(firm.state.doc.ccod, rt::Decimal(7));
  tick(ts.check());
  EXPECT_FALSE(firm.state.doc.tsc2);
  EXPECT_EQ(ts.lookup(), "frmgklp");
  EXPECT_EQ(firm.state.doc.lopad, "MAGAZIE");
  EXPECT_EQ(firm.state.doc.dest, rt::Decimal(3));
  // Clearing takes over the place's ccod of 0, so no client code is left from the first click.
  EXPECT_EQ(firm.state.doc.ccod, rt::Decimal(0));
  // One call for each click, in order.
  EXPECT_EQ(flags, (std::vector<bool>{true, false}));
}

// On the internal receipt the choice fills the source side: lopae and surs, where the transfer
// fills lopad and dest.
TEST_F(CounterpartPagesTest, DeLaFurnizorFillsTheSupplierAndClearingPutsBackThePlace) {
  start("ti");
  auto& ti = place<HeaderPage6Fields>(counterpart());
  EXPECT_EQ(ti.check().text(), "de la furnizor");
  tick(ti.check());
  EXPECT_TRUE(firm.state.doc.tsf);
  EXPECT_EQ(firm.state.doc.lopae, "ALFA SRL");
  // surs takes the partner's code, 40; after clearing it is the place's code, 3.
  EXPECT_EQ(firm.state.doc.surs, rt::Decimal(40));
  EXPECT_EQ(firm.state.doc.td, "f ");
  EXPECT_EQ(ti.lookup(), "frmgkfux");
  tick(ti.check());
  EXPECT_EQ(firm.state.doc.lopae, "MAGAZIE");
  EXPECT_EQ(firm.state.doc.surs, rt::Decimal(3));
  EXPECT_EQ(firm.state.doc.td, "  ");
  EXPECT_EQ(ti.lookup(), "frmgkle");
}

// Uses the same section for both kinds, so only the document's kind, read through the box's when
// callback, can make the difference.
TEST_F(CounterpartPagesTest, SupplierBoxTakesTheFocusOnlyForTheInternalReceipt) {
  for (auto [kind, takes] : {std::pair{"ti", true}, {"to", false}}) {
    start(kind);
    auto& ti = place<HeaderPage6Fields>(counterpart());
    destination->setFocus();
    QApplication::processEvents();
    QTest::keyClick(destination, Qt::Key_Tab);  // the chain wraps round to the check box
    QApplication::processEvents();
    EXPECT_EQ(ti.check().hasFocus(), takes) << kind;
  }
}

// The first click passes avdflow on to the bar and the second passes false, whatever the setting:
// {true, false} with avdflow, {false, false} without it.
TEST_F(CounterpartPagesTest, HandOverToAClientShowsTheFlowBarWithAvdflow) {
  for (bool avdflow : {true, false}) {
    start("to");
    // bar belongs to the fixture and would otherwise still hold the first round's calls.
    bar.clear();
    auto s = counterpart();
    s.avdflow = avdflow;
    auto& to = place<HeaderPage5Fields>(s);
    tick(to.check());
    EXPECT_TRUE(firm.state.doc.tsc1);
    EXPECT_EQ(firm.state.doc.lopae, "ALFA SRL");
    EXPECT_EQ(to.lookup(), "frmgkclx");
    tick(to.check());
    EXPECT_EQ(to.lookup(), "frmgkle");
    EXPECT_EQ(bar, (std::vector<bool>{avdflow, false})) << avdflow;
  }
}

// Without kor nothing is locked, even with lines present. With kor the lock holds except in one
// combination: on the server, nota "!!" and no lines. Changing any one of these three locks it
// again, as the neighbouring rows show.
TEST_F(CounterpartPagesTest, DestinationAndLaClientLockedWhileATransferLineIsCorrected) {
  struct Case {
    bool kor, server, has_lines;
    const char* nota;
    bool locked;
  } cases[] = {
      {false, false, true, "", false},
      {true, false, true, "", true},
      {true, true, true, "!!", true},
      {true, true, false, "!!", false},  // an empty draft on the server
      {true, true, false, "", true},
  };
  for (const Case& c : cases) {
    start("ts");
    firm.state.doc.kor = c.kor;
    firm.state.doc.nota = c.nota;
    auto& ts = place<HeaderPage4Fields>(counterpart());
    ts.apply_operal(destination, c.server, c.has_lines);
    EXPECT_EQ(ts.check().isEnabled(), !c.locked) << c.kor << c.server << c.has_lines << c.nota;
    EXPECT_EQ(destination->isEnabled(), !c.locked);
  }
}

// trans::scatm sets the flag from the stored td: "c " ticks the box on ts and to, "f " ticks it on
// ti, and two blanks leave it clear.
TEST_F(CounterpartPagesTest, StoredDocumentShowsItsCounterpartChoice) {
  for (auto [kind, td, ticked] : {std::tuple{"ts", "c ", true},
                                  {"ts", "  ", false},
                                  {"to", "c ", true},
                                  {"ti", "f ", true},
                                  {"ti", "  ", false}}) {
    start(kind);
    firm.state.doc.td = td;
    trans::scatm(firm.state);
    CounterpartFields* page;
    if (kind == std::string("ts"))
      page = &place<HeaderPage4Fields>(counterpart());
    else if (kind == std::string("to"))
      page = &place<HeaderPage5Fields>(counterpart());
    else
      page = &place<HeaderPage6Fields>(counterpart());
    page->refresh();
    EXPECT_EQ(page->check().isChecked(), ticked) << kind << td;
  }
}

// Marks the same widget twice, so the second call has to remove the line the first one drew.
TEST_F(CounterpartPagesTest, BlockedClientStrikesTheHandOversDestinationThrough) {
  start("to");
  auto& to = place<HeaderPage5Fields>(counterpart());
  firm.state.doc.tsc1 = true;
  firm.state.doc.cli_blocat = true;
  to.mark_destination(*destination);
  EXPECT_TRUE(destination->font().strikeOut());
  firm.state.doc.cli_blocat = false;
  to.mark_destination(*destination);
  EXPECT_FALSE(destination->font().strikeOut());
}

TEST_F(CounterpartPagesTest, ConsumptionPageShowsTheConsumptionValueNotTheSaleTotal) {
  start("co");
  // The three amounts differ from one another and from the sale sum, 9000 + 1710 = 10710, so a box
  // bound to the wrong one cannot show 1,234.50.
  firm.state.doc.vtbco = *rt::Decimal::parse("1234.5");
  firm.state.doc.vtftva = 9000;
  firm.state.doc.vttva = 1710;
  firm.state.doc.cdenu = "REPARATII";
  auto& co = place<HeaderPage7Fields>();
  co.refresh();
  EXPECT_EQ(co.total().text().trimmed(), "1,234.50");
  EXPECT_EQ(co.purpose().text().trimmed(), "REPARATII");
  // The total is for display, so neither Tab nor a click may put the focus on it.
  EXPECT_EQ(co.total().focusPolicy(), Qt::NoFocus);
}

}  // namespace
}  // namespace ui_tr

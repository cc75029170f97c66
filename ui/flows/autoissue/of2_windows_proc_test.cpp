// The modal issue detail window of of2_ over a local firm: the hidden check of a recording and
// Esc in the shown window.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "data/sql/data_model/local_table.h"
#include "flows/autoissue/cout_det_env.h"
#include "flows/autoissue/of2.h"
#include "flows/traut_programs/test_traut_firm.h"
#include "ui/base/forms/test_app.h"
#include "ui/flows/autoissue/cout_det_window.h"
#include "ui/flows/autoissue/of2_windows.h"

namespace ui {
namespace {

using flows::test::dec;

// Fixture that joins a local firm, the of2_ program and its real windows. The window object and
// the program get separate service sets built from the same firm, so a test can follow one order
// from the proposal to the written invoice lines and the stock.
class Of2WindowsProcTest : public ::testing::Test {
 protected:
  // The fatal-failure wrapper is needed because an ASSERT inside make() returns from make() alone;
  // without it the setup would go on over a half-made firm.
  void SetUp() override {
    ui::test::app();
    ASSERT_NO_FATAL_FAILURE(f.make());
    const sql::Profile p = trans::test::document_profile();
    // The order lines, and the places the detail window names.
    for (auto [table, alias] : {std::pair{"ctran", "ctran"}, {"LPK", "lpk"}}) {
      {
        // The table is created through a session of its own, gone at the end of this block, before
        // the firm's session opens the same file shared.
        rt::Session s;
        ASSERT_TRUE(sql::create_local_table(s, sql::test::table(table), p, sql::test::macros_for(p),
                                            f.firm.dpath));
      }
      rt::UseOptions o;
      o.alias = alias;
      o.in = 0;
      o.mode = rt::dbf::OpenMode::Shared;
      ASSERT_TRUE(s().use(f.firm.dpath + sql::local_file_name(sql::test::table(table)), o));
    }
    trans::test::kind_row(s(), "cc", "CD", " ", 1, 999);
    env.messages = &f.firm.messages;
    env.user_level = 1;
    windows = std::make_unique<Of2Windows>(env, s(), hosts);
    // The services keep references to the state and numbering inside f. As f is declared before
    // windows, it is destroyed after it, and the references hold for the whole life of the window
    // object.
    Of2WindowsServices w{f.firm.state, f.firm.engine->numbering()};
    w.status = &f.firm.status;
    w.dpath = f.firm.dpath;
    w.folder = f.firm.dpath;
    w.userdir = f.firm.dpath;
    w.layout = trans::test::lot_layout();
    w.fma = "fmdc";
    // The same key as the order that proposed() inserts and selects; the three places must change
    // together.
    w.source = [] { return flows::Link{"cc", "CD", 5}; };
    // The window writes the fixture's flag and services() reads it back, so a split confirmed in
    // one program's window is known to a program built later.
    w.set_detaliiadd = [this](bool on) { detaliiadd = on; };
    windows->procedure.emplace(std::move(w));
  }
  rt::Session& s() { return f.s(); }

  // Gives a new set on each call, but the pointers and the flag lead back to the fixture, so two
  // programs in one test share the windows, the frame and the confirmation.
  flows::Of2Services services() {
    flows::Of2Services sv{s(), f.firm.messages};
    sv.frame = &frame;
    sv.details = windows.get();
    sv.status = &f.firm.status;
    sv.dpath = f.firm.dpath;
    sv.folder = f.firm.dpath;
    // The article's price differs from the order's: the confirmation asks about it.
    sv.current_price = [](const flows::Of2Article&) { return dec("9"); };
    sv.detaliiadd = [this] { return detaliiadd; };
    return sv;
  }

  // A client order of 3 of article 10 at 5 and 4 of article 20 at 3, proposed for an invoice.
  void proposed(flows::Of2& p) {
    // Both articles start with 10 in stock, above the 3 and 4 ordered, so no line runs short. The
    // tests below count on it: 10 - 3 leaves 7 of article 10, and 10 - 4 leaves 6 of article 20.
    f.receipt({10, 20}, "10");
    int no = 1;
    for (auto [artnr, cant, prva] : {std::tuple{10, "3", "5"}, {20, "4", "3"}}) {
      ASSERT_TRUE(s().insert_into("ctran", {{"fetr", rt::Value::character("cc")},
                                            {"fldo", rt::Value::character("CD")},
                                            {"nrdo", rt::Value::numeric(5)},
                                            {"no", rt::Value::numeric(no++)},
                                            {"artnr", rt::Value::numeric(artnr)},
                                            {"cant", rt::Value::numeric(dec(cant))},
                                            {"prva", rt::Value::numeric(dec(prva))},
                                            {"tva", rt::Value::numeric(19)}}));
    }
    f.start("va", "FA", 7);
    ASSERT_TRUE(p.sel(f.firm.state, flows::Link{"cc", "CD", 5}.key()));
  }

  // traut's live rows: "artnr cant [cantit]".
  std::vector<std::string> requested() {
    // The rows become plain strings, quantities with three decimals, so that two snapshots can be
    // compared whole with one equality.
    std::vector<std::string> out;
    for (auto& r : trans::test::rows(s(), "traut"))
      out.push_back(r["artnr"].number().to_string() + " " + r["cant"].number().to_string(3) + " [" +
                    r["cantit"].text() + "]");
    return out;
  }

  flows::test::TrautFirm f;
  // Members are built in the order declared: the chain takes the firm's session, and the frame
  // takes the chain and its messages, so these must stay above the frame.
  flows::LocalChain chain{f.firm.session};
  lib::ScriptedMessages frame_messages;
  flows::FlowFrame frame{chain, flows::FlowFrameSettings{}, frame_messages};
  FormEnv env;
  grid::HostRegistry hosts;
  std::unique_ptr<Of2Windows> windows;
  bool detaliiadd = false;
};

// An empty list of lines stands for a refused recording; the test derives the result, the error
// message and the stock it expects from that alone.
struct CheckCase {
  int answer;  // to the question on the prices off the nomenclature
  std::vector<std::string> lines;
};

class Of2WindowsCheckTest : public Of2WindowsProcTest,
                            public ::testing::WithParamInterface<CheckCase> {};

INSTANTIATE_TEST_SUITE_P(Answers, Of2WindowsCheckTest,
                         ::testing::Values(CheckCase{lib::kNuda_Nu, {}},
                                           CheckCase{lib::kNuda_Da, {"10 3.000", "20 4.000"}}));

// The article's price of 9 differs from the order's 5 and 3, so the question comes up in both
// cases. With No nothing is written and article 10 stays at 10; with Yes both lines are written
// and it falls to 7.
TEST_P(Of2WindowsCheckTest, TheHiddenCheckOfARecordingWritesOnlyWhatTheClerkConfirms) {
  const CheckCase& c = GetParam();
  {
    flows::Of2 p(services());
    ASSERT_NO_FATAL_FAILURE(proposed(p));
    // Messages from the setup are dropped first, so the search below can find just those of this
    // recording.
    f.firm.messages.clear();
    f.firm.messages.answer(c.answer);
    const trans::AutoResult r = f.runner->uaction(p);
    EXPECT_EQ(r.ok, !c.lines.empty()) << r.message;
    EXPECT_TRUE(std::ranges::any_of(f.firm.messages.shown(), [](const auto& m) {
      return m.kind == "nuda" && m.text.find("difera de cel din") != std::string::npos;
    }));
    EXPECT_EQ(f.shown(flows::kExistaErori), c.lines.empty());
    std::vector<std::string> lines;
    for (auto& l : f.lines("va"))
      lines.push_back(l["artnr"].number().to_string() + " " + l["cant"].number().to_string(3));
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(f.firm.stock(10), c.lines.empty() ? dec("10") : dec("7"));
    // The hidden window's work tables must be closed after a refusal as well as after a success.
    for (const char* a : flows::CoutDetEnv::kAliases) EXPECT_FALSE(s().used(a)) << a;
  }
}

TEST_F(Of2WindowsProcTest, EscInTheShownWindowWritesNothingAndKeepsTheRequestedLines) {
  flows::Of2 p(services());
  ASSERT_NO_FATAL_FAILURE(proposed(p));
  const std::vector<std::string> before = requested();
  ASSERT_EQ(before.size(), 2u);
  int rows_shown = 0;
  bool modal = false;
  // Set before the action, because a modal window holds the call until it closes; the handler is
  // the one place where the test can act on it.
  ui::test::when_modal_opens([&](QWidget& w) {
    auto* d = dynamic_cast<ui::CoutDetWindow*>(&w);
    ASSERT_NE(d, nullptr);
    // Read while the window is open and checked after the action has returned.
    modal = d->isModal();
    rows_shown = d->table().rowCount();
    QTest::keyClick(&d->grd1(), Qt::Key_Escape);
  });
  trans::AutoDocContext ctx(s(), f.firm.messages, f.firm.state, f.firm.engine->lines());
  EXPECT_TRUE(p.action("detalii", ctx).ok);
  EXPECT_TRUE(modal);
  EXPECT_EQ(rows_shown, 2);  // the two lines, collapsed
  EXPECT_FALSE(detaliiadd);
  EXPECT_EQ(requested(), before);
  EXPECT_TRUE(f.lines("va").empty());
  EXPECT_EQ(f.firm.stock(10), dec("10"));
  for (const char* a : flows::CoutDetEnv::kAliases) EXPECT_FALSE(s().used(a)) << a;
}

TEST_F(Of2WindowsProcTest, TheWindowsAdaugaConfirmsOnceAndTheRecordingWritesTheSplitShown) {
  {
    flows::Of2 p(services());
    ASSERT_NO_FATAL_FAILURE(proposed(p));
    // The count of questions at the end starts here. Messages are not cleared again between the
    // window and the recording, so a total of 1 proves that the second program asked nothing.
    f.firm.messages.clear();
    ui::test::when_modal_opens([&](QWidget& w) {
      auto* d = dynamic_cast<ui::CoutDetWindow*>(&w);
      ASSERT_NE(d, nullptr);
      QTest::mouseClick(&d->adauga_button(), Qt::LeftButton);
    });
    trans::AutoDocContext ctx(s(), f.firm.messages, f.firm.state, f.firm.engine->lines());
    EXPECT_TRUE(p.action("detalii", ctx).ok);
  }
  EXPECT_TRUE(detaliiadd);
  // The button confirms the split and sets the flag, but writes no line; that is left to the
  // recording.
  EXPECT_TRUE(f.lines("va").empty());
  // The recording that follows skips the check: the question is not asked again.
  flows::Of2 p(services());
  // This program gets no call of proposed(): the first one is already destroyed, and what it left
  // in the session and the fixture's flag is what this one works from.
  const trans::AutoResult r = f.runner->uaction(p);
  ASSERT_TRUE(r.ok) << r.message;
  int asked = 0;
  for (const auto& m : f.firm.messages.shown()) asked += m.kind == "nuda";
  EXPECT_EQ(asked, 1);
  std::vector<std::string> lines;
  for (auto& l : f.lines("va"))
    lines.push_back(l["artnr"].number().to_string() + " " + l["cant"].number().to_string(3));
  EXPECT_EQ(lines, (std::vector<std::string>{"10 3.000", "20 4.000"}));
  EXPECT_EQ(f.firm.stock(20), dec("6"));
}

}  // namespace
}  // namespace ui

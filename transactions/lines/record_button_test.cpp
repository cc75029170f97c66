/*
 * Runs the record button against real tables in a temporary folder, with scripted messages and a
 * small automatic program in place of a real one. The fixture builds the stock, the line writer
 * and the runner over one shared session and state. A single table-driven test then presses the
 * button for each case and compares its answer, the growth of `tran` and the number of program
 * calls.
 */
#include "transactions/lines/record_button.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/header_writer.h"
#include "transactions/document_writer/numbering.h"
#include "transactions/document_writer/test_documents.h"

namespace trans {
namespace {

// Logs each action it is asked for and writes one line on "urm", so the call count shows how far
// the runner's protocol went.
class OneLine : public AutoDocProgram {
 public:
  AutoResult action(std::string_view a, AutoDocContext& ctx) override {
    calls.push_back(std::string(a));
    if (a == "urm") {
      // The line that document() left in the state is replaced here, so what gets saved is the
      // program's own line with quantity 1, not the page's line with quantity 2.
      ctx.state().line = Line{};
      ctx.state().line.artnr = 10;
      ctx.state().line.cant = 1;
      ctx.state().line.prun = 1;
      ctx.state().line.lp = 1;
      if (!ctx.save().written) return AutoResult{false, "refuzat", false};
    }
    return AutoResult{};
  }
  // A reference to the fixture's vector: the registry's factory builds a new program each time,
  // and the log has to outlast it.
  std::vector<std::string>& calls;
  explicit OneLine(std::vector<std::string>& c) : calls(c) {}
};

// The optional members wait for SetUp because they need settings that depend on the temporary
// folder's path.
class RecordButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dpath = dir.path().string() + "/";
    // A fatal assertion inside a helper only leaves that helper; the wrapper stops SetUp too, so
    // nothing is opened over tables that failed to be made.
    ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dpath));
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(session, dpath));
    test::add_article(session, 10);
    test::kind_row(session, "re", "AA");
    StockSettings st;
    st.layout = test::lot_layout();
    // The order matters: the line writer is given `*stock` and the runner is given `*lines`, so
    // each must exist before the next is built.
    stock.emplace(session, messages, state, st);
    WriterSettings ws;
    ws.dpath = dpath;
    lines.emplace(session, messages, state, *stock, nullptr, ws);
    runner.emplace(session, messages, state, *lines, header, numbering, nullptr, nullptr,
                   AutoDocSettings{.dpath = dpath});
    // Registered as "reaut_", while the test asks for "reaut_x" and expects to reach this program.
    registry.add("reaut_", [this] { return std::make_unique<OneLine>(calls); });
  }
  // Resets the document and the page's line for one case; `fetraut` sets both the document's
  // `first` and the kind row's `aut`.
  void document(bool fetraut, int nrdo) {
    state.doc = Document{};
    state.doc.fetr = "re";
    state.doc.fldo = "AA";
    state.doc.nrdo = nrdo;
    state.doc.first = fetraut;
    state.doc.data = *rt::Date::from_dtos("20270104");
    KindRow row;
    row.aut = fetraut;
    state.setfex("re", row);
    state.line = Line{};
    state.line.artnr = 10;
    state.line.cant = 2;
    state.line.prun = 1;
    state.line.lp = 1;
    // Below the minimum of 10 that the cases pass in MarginCheck, so the line is refused when the
    // check is on and the password is not granted.
    state.line.adaos = 5;
  }
  // Rows marked deleted stay in the table, so they are left out of the count.
  size_t live_lines() {
    size_t n = 0;
    for (auto& r : test::rows(session, "tran")) n += r["*deleted"].logical() ? 0 : 1;
    return n;
  }

  tst::TempDir dir;
  std::string dpath;
  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  std::optional<Stock> stock;
  std::optional<LineWriter> lines;
  Numbering numbering{session, messages, state};
  // Must stay declared after `numbering`, since members are initialised in declaration order and
  // this one is given it.
  HeaderWriter header{session, messages, state, numbering, HeaderSettings{}};
  std::optional<AutoDocRunner> runner;
  AutoDocRegistry registry;
  std::vector<std::string> calls;
};

// The refused cases matter as much as the recorded ones: they must add no line and, for the
// unknown program, make no call.
TEST_F(RecordButtonTest, AnAutomaticKindRunsItsProgramAnyOtherSavesTheCheckedLine) {
  struct Case {
    bool fetraut;
    const char* fetrqry;
    bool rad_rad;
    bool granted;
    bool ok;
    size_t lines;
    size_t program_calls;
  } cases[] = {
      {true, "reaut_x", false, false, true, 1, 3},  // addfsd1, addfsd2, urm
      {true, "altul_", false, false, false, 0, 0},  // no such program
      {false, "", false, false, true, 1, 0},        // the line itself
      {false, "", true, false, false, 0, 0},        // margin 5 below the minimum 10, refused
      {false, "", true, true, true, 1, 0},          // the password granted
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fetrqry) + (c.fetraut ? " aut" : ""));
    calls.clear();
    // The tables are not emptied between cases, so each case is judged by the difference from this
    // count.
    const size_t before = live_lines();
    // The position in the table plus one gives each case its own document number: 1 for the first,
    // 5 for the last.
    document(c.fetraut, static_cast<int>(&c - cases) + 1);
    RecordButton b{state,
                   messages,
                   *lines,
                   &*runner,
                   &registry,
                   c.fetrqry,
                   MarginCheck{false, c.rad_rad, 10, 10, "0"},
                   [&](std::string_view, std::string_view, std::string_view) { return c.granted; }};
    EXPECT_EQ(trpb1v_1(b), c.ok);
    EXPECT_EQ(live_lines() - before, c.lines);
    EXPECT_EQ(calls.size(), c.program_calls);
  }
}

}  // namespace
}  // namespace trans

// Stations that all propose the same number for a new document of one kind and then save its
// first line at once: each document gets a number of its own, with its one line, and the kind's
// last number is the highest one saved.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <map>
#include <set>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/document_steps.h"
#include "transactions/document_writer/test_documents.h"

namespace trans {
namespace {

// Station `index`: proposes a number, waits for the gate, saves the first line. Exit code 0
// when the line was written, 2 when a table did not open, 3 when the save failed, 4 when the
// number was not proposed.
pid_t start_station(const std::string& dpath, int index, int gate[2], int ready[2]) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  close(gate[1]);
  int code = 0;
  {
    rt::Session s;
    s.settings().lock_retry_ms = 5000;
    test::open_document_tables(s, dpath);
    if (::testing::Test::HasFatalFailure()) code = 2;
    lib::ScriptedMessages m;
    State state;
    Numbering numbering(s, m, state);
    HeaderWriter headers(s, m, state, numbering, HeaderSettings{});
    StockSettings st;
    st.layout = test::lot_layout(test::document_profile());
    Stock stock(s, m, state, st);
    data::NetworkStatus status(s, m, data::StationId{"PC" + std::to_string(index) + "#t", index});
    WriterSettings ws;
    ws.dpath = dpath;
    LineWriter lines(s, m, state, stock, &status, ws);
    Totals totals(s, state);
    DocumentSteps steps(headers, totals, numbering);
    lines.set_hooks(&steps);
    state.doc.fetr = "re";
    state.doc.fldo = "AA";
    state.doc.data = *rt::Date::from_dtos("20270104");
    state.setfex("re");
    if (code == 0) {
      auto proposed = numbering.inrmx() ? numbering.inrdo() : rt::Result<bool>(false);
      if (!proposed || !*proposed) code = 4;
    }
    char c = 1;
    (void)!write(ready[1], &c, 1);
    (void)!read(gate[0], &c, 1);
    if (code == 0) {
      state.line.artnr = 10;
      state.line.cant = index + 1;
      state.line.prun = 2;
      state.line.lp = 1;
      // A station that finds another one's mark (or cannot take it) is refused and saves
      // again, as its user would.
      auto busy = [](const LineResult& x) {
        return x.message.find("blocheaza") != std::string::npos || x.message == kOperatiaNu;
      };
      LineResult r = lines.save();
      for (int tries = 0; !r.written && busy(r) && tries < 500; ++tries) {
        usleep(5000);
        r = lines.save();
      }
      if (!r.written) {
        std::cerr << "station " << index << ": " << r.message << "\n";
        code = 3;
      }
    }
  }
  std::_Exit(code);
}

TEST(HeaderWriterMultiProcess, StationsStartingOneKindGetNumbersOfTheirOwn) {
  constexpr int kStations = 4;
  tst::TempDir dir;
  const std::string dpath = dir.path().string() + "/";
  ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dpath));
  {
    rt::Session s;
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(s, dpath));
    test::add_article(s, 10);
    test::kind_row(s, "re", "AA");
    lib::ScriptedMessages m;
    data::NetworkStatus status(s, m, data::StationId{"PC0#t", 0});
    ASSERT_TRUE(status.ini(dpath));
  }
  int gate[2], ready[2];
  ASSERT_EQ(pipe(gate), 0);
  ASSERT_EQ(pipe(ready), 0);
  std::vector<pid_t> pids;
  for (int i = 1; i <= kStations; ++i) pids.push_back(start_station(dpath, i, gate, ready));
  for (int i = 0; i < kStations; ++i) {
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
  }
  close(gate[1]);  // every station has proposed its number: go
  close(gate[0]);
  for (pid_t pid : pids) {
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "station exit " << WEXITSTATUS(st);
  }
  rt::Session s;
  ASSERT_NO_FATAL_FAILURE(test::open_document_tables(s, dpath));
  std::set<int> numbers;
  for (auto& h : test::rows(s, "fisdoc")) {
    if (h["*deleted"].logical()) continue;
    EXPECT_TRUE(numbers.insert(h["nrdo"].as_int()).second) << "two headers " << h["nrdo"].as_int();
  }
  EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4}));
  std::map<int, int> lines_of;
  for (auto& l : test::rows(s, "tran")) {
    if (l["*deleted"].logical()) continue;
    ++lines_of[l["nrdo"].as_int()];
  }
  for (int n : numbers) EXPECT_EQ(lines_of[n], 1) << "document " << n;
  EXPECT_EQ(lines_of.size(), numbers.size());
  lib::ScriptedMessages m;
  State state;
  Numbering numbering(s, m, state);
  auto rows = numbering.rows("re");
  ASSERT_TRUE(rows && rows->size() == 1u);
  EXPECT_EQ((*rows)[0].trmx, rt::Decimal(kStations));
}

}  // namespace
}  // namespace trans

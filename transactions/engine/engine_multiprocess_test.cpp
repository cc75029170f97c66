// Four stations starting documents of one kind at once through the assembled engine, each
// saving its lines: every document gets a number of its own with only its station's lines and
// one header, the kind's last number is never behind a saved document, and the stock is what
// the lines imply. TARVEL_SEED=<n> replays a failing run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>

#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/engine/engine.h"

namespace trans {
namespace {

uint64_t base_seed() {
  if (const char* s = std::getenv("TARVEL_SEED")) return std::strtoull(s, nullptr, 10);
  return std::random_device{}();
}

constexpr int kDocuments = 5;  // per station
constexpr int kLines = 3;      // per document

// Station `index` (its lines carry the sale price `index`), started when `gate` closes; exit
// code 0 when every document was saved whole, 2 when a table did not open, 3 when a line was
// refused (other than for another station's mark), 4 when no number was proposed.
pid_t start_station(const std::string& dpath, int index, uint64_t seed, int gate[2]) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  close(gate[1]);
  char c = 0;
  (void)!read(gate[0], &c, 1);
  int code = 0;
  {
    rt::Session s;
    s.settings().lock_retry_ms = 5000;
    test::open_document_tables(s, dpath);
    if (::testing::Test::HasFatalFailure()) std::_Exit(2);
    lib::ScriptedMessages m;
    State state;
    data::NetworkStatus status(s, m, data::StationId{"PC" + std::to_string(index) + "#t", index});
    EngineSettings es;
    es.writer.dpath = dpath;
    es.stock.layout = test::lot_layout(test::document_profile());
    Engine engine(s, m, state, &status, es);
    std::mt19937_64 rng(seed);
    for (int d = 0; d < kDocuments && code == 0; ++d) {
      state.doc = Document{};
      state.doc.fetr = "va";
      state.doc.fldo = "AA";
      state.doc.data = *rt::Date::from_dtos("20270104");
      state.doc.ccod = state.doc.dest = 7;
      state.setfex("va");
      if (!engine.numbering().inrmx() || !engine.numbering().inrdo().value()) {
        code = 4;
        break;
      }
      for (int i = 0; i < kLines && code == 0; ++i) {
        const int artnr = 10 + static_cast<int>(rng() % 2) * 10;
        const int cant = 1 + static_cast<int>(rng() % 4);
        // A line refused while another station holds its mark on the folder is tried again,
        // as its user would.
        LineResult r;
        for (int attempt = 0; attempt < 500 && !r.written; ++attempt) {
          if (attempt > 0) usleep(static_cast<useconds_t>(1000 + rng() % 4000));
          state.line = Line{};
          state.line.artnr = artnr;
          state.line.cant = cant;
          state.line.prun = 2;
          state.line.prva = index;
          state.line.lp = 1;
          r = engine.lines().save();
          if (!r.written && r.message != kOperatiaNu &&
              r.message.find(" blocheaza fisierele!") == std::string::npos)
            break;
        }
        if (!r.written) {
          std::fprintf(stderr, "station %d document %d line %d: %s\n", index, d, i,
                       r.message.c_str());
          code = 3;
        }
      }
    }
  }
  std::_Exit(code);
}

TEST(EngineMultiProcess, StationsStartingOneKindNeverWriteIntoEachOthersDocuments) {
  const uint64_t seed = base_seed();
  SCOPED_TRACE(testing::Message() << "replay with TARVEL_SEED=" << seed);
  tst::TempDir dir;
  const std::string dpath = dir.path().string() + "/";
  ASSERT_NO_FATAL_FAILURE(test::make_document_tables(dpath));
  {
    rt::Session s;
    ASSERT_NO_FATAL_FAILURE(test::open_document_tables(s, dpath));
    for (int a : {10, 20}) test::add_article(s, a);
    test::kind_row(s, "va", "AA");
    lib::ScriptedMessages m;
    data::NetworkStatus status(s, m, data::StationId{"PC0#t", 0});
    ASSERT_TRUE(status.ini(dpath));
  }
  std::vector<pid_t> children;
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  for (int i = 1; i <= 4; ++i) children.push_back(start_station(dpath, i, seed + i, gate));
  close(gate[0]);
  close(gate[1]);
  for (pid_t c : children) {
    int st = 0;
    ASSERT_EQ(waitpid(c, &st, 0), c);
    ASSERT_TRUE(WIFEXITED(st)) << "a station died";
    EXPECT_EQ(WEXITSTATUS(st), 0);
  }
  rt::Session s;
  ASSERT_NO_FATAL_FAILURE(test::open_document_tables(s, dpath));
  std::map<int, std::multiset<int>> stations_of;  // document -> the station of each line
  for (auto& l : test::rows(s, "tran")) {
    if (!l["*deleted"].logical()) stations_of[l["nrdo"].as_int()].insert(l["prva"].as_int());
  }
  EXPECT_EQ(stations_of.size(), static_cast<size_t>(4 * kDocuments));
  for (const auto& [nrdo, stations] : stations_of) {
    EXPECT_EQ(stations.size(), static_cast<size_t>(kLines)) << "document " << nrdo;
    EXPECT_EQ(std::set<int>(stations.begin(), stations.end()).size(), 1u)
        << "document " << nrdo << " has lines of two stations";
  }
  std::multiset<int> headers;
  for (auto& h : test::rows(s, "fisdoc")) {
    if (!h["*deleted"].logical()) headers.insert(h["nrdo"].as_int());
  }
  EXPECT_EQ(headers.size(), stations_of.size());
  for (const auto& [nrdo, stations] : stations_of) EXPECT_EQ(headers.count(nrdo), 1u) << nrdo;
  lib::ScriptedMessages m;
  State state;
  state.doc.fetr = "va";
  Numbering numbering(s, m, state);
  auto rows = numbering.rows("va");
  ASSERT_TRUE(rows && rows->size() == 1u);
  EXPECT_GE((*rows)[0].trmx, rt::Decimal(stations_of.rbegin()->first));
  const auto diff = test::stock_differences(s, test::lot_layout(test::document_profile()), &fttip);
  EXPECT_TRUE(diff.empty()) << testing::PrintToString(diff);
}

}  // namespace
}  // namespace trans

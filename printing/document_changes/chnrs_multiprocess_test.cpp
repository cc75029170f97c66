// Two stations giving their documents in preparation final numbers in one data folder at
// once, each taking the number the numbering proposes: afterwards no final number is held by
// two headers, and every document is either final or still in preparation, its lines with it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include "lib/messages/scripted_messages.h"
#include "printing/document_changes/chnrs.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"

namespace printing {
namespace {

constexpr int kDocuments = 60;  // per station

// The dialog confirms the proposed number.
struct Proposal : FinalNumberDialog {
  std::optional<rt::Decimal> ask(const FinalNumberRequest& r) override { return r.proposed; }
};

int first_document(int station) { return station * 1000; }

// Station `station` gives each of its documents in preparation a final number, once `gate`
// is closed by the parent; its exit code (0 when every call answered).
pid_t start_station(const std::string& dpath, int station, int gate[2]) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  close(gate[1]);
  char c = 0;
  (void)!read(gate[0], &c, 1);
  int code = 0;
  {
    rt::Session s;
    s.settings().lock_retry_ms = 5000;
    trans::test::open_document_tables(s, dpath);
    lib::ScriptedMessages messages;
    trans::State state;
    trans::Numbering numbering(s, messages, state);
    DocEnv env{s, messages, state, nullptr, dpath};
    Chnrs chnrs(env, numbering);
    Proposal dialog;
    chnrs.set_dialog(&dialog);
    for (int i = 0; i < kDocuments && code == 0; ++i) {
      state.doc = trans::Document{};
      state.doc.fetr = "va";
      state.doc.fldo = "av";
      state.doc.nrdo = first_document(station) + i;
      state.doc.first = false;
      state.setfex("va");
      if (!chnrs("doc")) code = 3;
    }
  }
  std::_Exit(::testing::Test::HasFailure() ? 2 : code);
}

TEST(ChnrsMultiProcess, TwoStationsNeverTakeOneFinalNumber) {
  tst::TempDir dir;
  const std::string dpath = dir.path().string() + "/";
  {
    rt::Session s;
    ASSERT_NO_FATAL_FAILURE(trans::test::make_document_tables(dpath));
    ASSERT_NO_FATAL_FAILURE(trans::test::open_document_tables(s, dpath));
    trans::test::kind_row(s, "va", "AV", " ", 1, 99999, 0);
    for (int station : {1, 2}) {
      for (int i = 0; i < kDocuments; ++i) {
        const int nrdo = first_document(station) + i;
        ASSERT_TRUE(s.insert_into("fisdoc", {{"fetr", rt::Value::character("va")},
                                             {"fldo", rt::Value::character("av")},
                                             {"nrdo", rt::Value::numeric(nrdo)}}));
        ASSERT_TRUE(s.insert_into("tran", {{"fetr", rt::Value::character("va")},
                                           {"fldo", rt::Value::character("av")},
                                           {"nrdo", rt::Value::numeric(nrdo)},
                                           {"no", rt::Value::numeric(1)},
                                           {"artnr", rt::Value::numeric(10)},
                                           {"cant", rt::Value::numeric(nrdo)}}));
      }
    }
  }
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> children;
  for (int station : {1, 2}) children.push_back(start_station(dpath, station, gate));
  close(gate[0]);
  close(gate[1]);
  for (pid_t c : children) {
    int st = 0;
    ASSERT_EQ(waitpid(c, &st, 0), c);
    ASSERT_TRUE(WIFEXITED(st)) << "a station died";
    EXPECT_EQ(WEXITSTATUS(st), 0);
  }

  rt::Session s;
  ASSERT_NO_FATAL_FAILURE(trans::test::open_document_tables(s, dpath));
  // Per key, the headers that hold it; per header key, the quantity of its line.
  std::map<std::string, int> headers;
  std::map<std::string, rt::Decimal> lines;
  for (auto& r : trans::test::rows(s, "fisdoc")) {
    if (r["*deleted"].logical()) continue;
    ++headers[r["fldo"].text() + " " + r["nrdo"].number().to_string(0)];
  }
  for (auto& r : trans::test::rows(s, "tran")) {
    if (r["*deleted"].logical()) continue;
    lines[r["fldo"].text() + " " + r["nrdo"].number().to_string(0)] += r["cant"].number();
  }
  std::vector<std::string> twice;
  int finals = 0;
  for (const auto& [k, n] : headers) {
    if (n > 1) twice.push_back(k + ": " + std::to_string(n) + " headers");
    if (k.starts_with("AV")) finals += n;
  }
  EXPECT_TRUE(twice.empty()) << ::testing::PrintToString(twice);
  int total = 0;
  for (const auto& [k, n] : headers) total += n;
  EXPECT_EQ(total, 2 * kDocuments);
  EXPECT_EQ(lines.size(), headers.size());
  std::cout << finals << " documents took a final number\n";
}

}  // namespace
}  // namespace printing

// Connections that all propose the same number for a new document of one kind on the test
// server and then save its first line at once: each document gets a number of its own, with
// its one line, and the kind's last number is the highest one saved.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/document_writer/test_server_documents.h"

namespace trans {
namespace {

void open_kinds(rt::Session& s, const std::string& dpath) {
  rt::UseOptions o;
  o.alias = "fetr";
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  if (!s.use(test::table_path(dpath, "FETR_"), o)) std::_Exit(2);
}

// Connection `index`: proposes a number, tells `ready`, waits for `gate`, saves the first line.
int run_station(const std::string& cs, const std::string& db, const sql::Profile& profile,
                const std::string& dpath, int index, int gate, int ready) {
  rt::Session session;
  open_kinds(session, dpath);
  lib::ScriptedMessages messages;
  data::NetworkStatus status(session, messages,
                             data::StationId{"PC" + std::to_string(index) + "#t", index});
  test::ServerStation station(session, messages, cs, db, profile, dpath, &status);
  if (!station.ok()) return 4;
  Numbering& numbering = station.numbering;
  State& state = station.state;
  LineWriter& writer = station.writer;
  auto proposed = numbering.inrmx() ? numbering.inrdo() : rt::Result<bool>(false);
  char c = 1;
  (void)!write(ready, &c, 1);
  (void)!read(gate, &c, 1);
  if (!proposed || !*proposed) return 6;
  state.line.artnr = 10;
  state.line.cant = index;
  state.line.prun = 1;
  state.line.lp = 1;
  state.line.tva = 19;
  // A connection that finds another one's mark is refused and saves again, as its user would.
  LineResult r = writer.save();
  for (int tries = 0;
       !r.written && tries < 500 &&
       (r.message.find("blocheaza") != std::string::npos || r.message == kOperatiaNu);
       ++tries) {
    usleep(5000);
    r = writer.save();
  }
  return r.written ? 0 : 3;
}

TEST(MariaDbDocumentStepsConnections, ConnectionsStartingOneKindGetNumbersOfTheirOwn) {
  constexpr int kStations = 4;
  const sql::Profile profile = sql::test::server_profile();
  sql::test::ServerFirm firm{profile, /*islot=*/true};
  ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
  tst::TempDir dir;
  const std::string dpath = dir.path().string() + "/";
  {
    rt::Session s;
    const auto p = test::local_profile();
    ASSERT_TRUE(
        sql::create_local_table(s, sql::test::table("FETR_"), p, sql::test::macros_for(p), dpath));
    s.close_all();
    open_kinds(s, dpath);
    test::kind_row(s, "re", "AA");
    lib::ScriptedMessages m;
    data::NetworkStatus status(s, m, data::StationId{"PC0#t", 0});
    ASSERT_TRUE(status.ini(dpath));
  }
  int gate[2], ready[2];
  ASSERT_EQ(pipe(gate), 0);
  ASSERT_EQ(pipe(ready), 0);
  std::vector<pid_t> pids;
  for (int i = 1; i <= kStations; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      close(gate[1]);
      std::_Exit(run_station(firm.db().connection_string(), firm.db().name(), profile, dpath, i,
                             gate[0], ready[1]));
    }
    pids.push_back(pid);
  }
  for (int i = 0; i < kStations; ++i) {
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
  }
  close(gate[1]);
  for (pid_t pid : pids) {
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "connection exit " << WEXITSTATUS(st);
  }
  EXPECT_EQ(
      firm.rows("select nrdo, (select count(*) from tran t where t.fetr = h.fetr and "
                "t.fldo = h.fldo and t.nrdo = h.nrdo) from fisdoc h order by nrdo"),
      (std::vector<std::vector<std::string>>{{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}}));
  rt::Session s;
  open_kinds(s, dpath);
  lib::ScriptedMessages m;
  State state;
  Numbering numbering(s, m, state);
  auto rows = numbering.rows("re");
  ASSERT_TRUE(rows && rows->size() == 1u);
  EXPECT_EQ((*rows)[0].trmx, rt::Decimal(kStations));
}

}  // namespace
}  // namespace trans

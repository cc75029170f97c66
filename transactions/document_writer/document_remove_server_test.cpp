// A document's removal on the test server is one transaction: a fault half-way (a line's
// reversal refused, or the connection closed from outside before a line's delete) leaves the
// document whole, its header, every line and the stock they moved; once the link is back the
// same removal takes it all. A line another station adds meanwhile keeps the header: nothing of
// the removal is kept, and it says so rather than answering done.
#include <gtest/gtest.h>

#include <functional>

#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/deletion.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/document_writer/test_server_documents.h"
#include "transactions/line_writer/server_exec.h"

namespace trans {
namespace {

// The fault, at the reversal of the removal's `at`-th line.
class Fault : public DeletionSteps {
 public:
  int at = 0;
  bool refuse = false;            // the reversal says no (otherwise `close` runs)
  std::function<void()> close{};  // the link closed from outside

  rt::Result<bool> reverse_line(State&, int) override {
    if (--at != 0) return true;
    if (refuse) return false;
    close();
    return true;
  }
};

struct FaultCase {
  const char* name;
  int at;
  bool refuse;
  bool other_station_adds_a_line = false;
};

TEST(MariaDbDocumentRemove, AFaultHalfWayThroughARemovalLeavesTheDocumentWhole) {
  const FaultCase cases[] = {
      {"the second line's reversal refused", 2, true},
      {"the connection closed before the second line's delete", 2, false},
      {"the connection closed before the last line's delete", 3, false},
      {"another station adds a line to the document meanwhile", 1, false, true},
  };
  const sql::Profile profile = sql::test::server_profile();
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    sql::test::ServerFirm firm{profile, /*islot=*/true};
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    tst::TempDir dir;
    const std::string dpath = dir.path().string() + "/";
    rt::Session session;
    test::make_local_kinds(session, dpath);
    test::kind_row(session, "re", "AA");
    lib::ScriptedMessages messages;
    test::ServerStation station(session, messages, firm.db().connection_string(), firm.db().name(),
                                profile, dpath);
    ASSERT_TRUE(station.ok());
    ServerLink& link = *station.link;
    State& state = station.state;
    LineWriter& writer = station.writer;
    ASSERT_TRUE(station.numbering.inrmx() && station.numbering.inrdo());
    for (int cant : {4, 5, 6}) {
      state.line = Line{};
      state.line.artnr = 10;
      state.line.lp = 1;
      state.line.prun = 1;
      state.line.cant = cant;
      state.line.tva = 19;
      ASSERT_TRUE(writer.save().written);
    }
    ASSERT_EQ(firm.stock(10, 1), "15.000");
    const auto whole = firm.rows(
        "select fetr, nrdo, (select count(*) from tran t where t.fetr = h.fetr and t.nrdo = "
        "h.nrdo) from fisdoc h");
    ASSERT_EQ(whole, (std::vector<std::vector<std::string>>{{"re", "1", "3"}}));

    Fault fault;
    fault.at = c.at;
    fault.refuse = c.refuse;
    fault.close = [&] {
      if (c.other_station_adds_a_line) {
        // A copy of the first line on another place, as the other station saves it.
        firm.exec("create temporary table other_line as select * from tran order by `No` limit 1");
        firm.exec("update other_line set `No` = 0, lp = 2, cant = 7");
        firm.exec("insert into tran select * from other_line");
        return;
      }
      auto id = server_exec(link, "select connection_id()", {});
      ASSERT_TRUE(id);
      long long n = 0;
      ASSERT_TRUE(first_value(*id) && first_value(*id)->whole_number(n));
      firm.kill_session(n);
    };
    DocumentRemoval removal(session, messages, state, writer, RemovalSettings{});
    removal.set_server(&link);
    removal.set_steps(&fault);
    auto failed = removal.remove();
    EXPECT_FALSE(failed && *failed);
    if (c.other_station_adds_a_line) {
      // The document stays with its three lines and the other station's.
      EXPECT_EQ(firm.rows("select fetr, nrdo, (select count(*) from tran t where t.fetr = "
                          "h.fetr and t.nrdo = h.nrdo) from fisdoc h"),
                (std::vector<std::vector<std::string>>{{"re", "1", "4"}}));
      EXPECT_EQ(firm.stock(10, 1), "15.000");
      const auto said = messages.texts("ww");
      ASSERT_FALSE(said.empty());
      EXPECT_TRUE(said.back().starts_with(kRemovalOverlapped)) << said.back();
      continue;
    }
    EXPECT_EQ(firm.rows("select fetr, nrdo, (select count(*) from tran t where t.fetr = h.fetr "
                        "and t.nrdo = h.nrdo) from fisdoc h"),
              whole);
    EXPECT_EQ(firm.stock(10, 1), "15.000");

    removal.set_steps(nullptr);
    auto removed = removal.remove();
    ASSERT_TRUE(removed) << removed.error().message;
    EXPECT_TRUE(*removed);
    EXPECT_EQ(firm.one("select count(*) from fisdoc"), "0");
    EXPECT_EQ(firm.one("select count(*) from tran"), "0");
    EXPECT_EQ(firm.stock(10, 1), "0.000");
  }
}

}  // namespace
}  // namespace trans

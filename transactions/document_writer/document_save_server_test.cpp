// A new document's save on the test server is one transaction: a fault between its statements
// (the connection closed from outside, or a step that refuses) after the header and the line
// went in leaves neither, nor the stock the line moved, and the state as it was, so that the
// same document saves whole once the link is back.
#include <gtest/gtest.h>

#include <functional>

#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/document_writer/test_server_documents.h"
#include "transactions/line_writer/server_exec.h"

namespace trans {
namespace {

// The fault, run at one of the steps after the line's row went in.
class Fault : public Hooks {
 public:
  enum class At { None, LineIn, AfterLine };
  At at = At::None;
  bool refuse = false;            // the step says no (otherwise `close` runs)
  std::function<void()> close{};  // the link closed from outside

  rt::Result<bool> line_in(State&, int, const Line*, std::string& refusal) override {
    return hit(At::LineIn, refusal);
  }
  rt::Result<bool> after_line(State&) override {
    std::string ignored;
    return hit(At::AfterLine, ignored);
  }

 private:
  rt::Result<bool> hit(At where, std::string& refusal) {
    if (at != where) return true;
    at = At::None;
    if (refuse) {
      refusal = "refused by the fault";
      return false;
    }
    close();
    return true;
  }
};

struct FaultCase {
  const char* name;
  Fault::At at;
  bool refuse;
};

TEST(MariaDbDocumentSave, AFaultBetweenTheStatementsOfANewDocumentLeavesNothingOfIt) {
  const FaultCase cases[] = {
      {"connection closed once the line is in", Fault::At::LineIn, false},
      {"settlement refused once the line is in", Fault::At::LineIn, true},
      {"connection closed after totals and header rewrite", Fault::At::AfterLine, false},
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
    data::NetworkStatus status(session, messages, data::StationId{"PC1#t", 1});
    ASSERT_TRUE(status.ini(dpath));
    Fault fault;
    fault.at = c.at;
    fault.refuse = c.refuse;
    test::ServerStation station(session, messages, firm.db().connection_string(), firm.db().name(),
                                profile, dpath, &status, &fault);
    ASSERT_TRUE(station.ok());
    ServerLink& link = *station.link;
    State& state = station.state;
    LineWriter& writer = station.writer;
    fault.close = [&] {
      auto id = server_exec(link, "select connection_id()", {});
      ASSERT_TRUE(id);
      long long n = 0;
      ASSERT_TRUE(first_value(*id) && first_value(*id)->whole_number(n));
      firm.kill_session(n);
    };
    ASSERT_TRUE(station.numbering.inrmx() && station.numbering.inrdo());
    state.line.artnr = 10;
    state.line.lp = 1;
    state.line.prun = 1;
    state.line.cant = 4;
    state.line.tva = 19;

    const LineResult failed = writer.save();
    EXPECT_FALSE(failed.written);
    EXPECT_FALSE(failed.message.empty());
    EXPECT_EQ(firm.one("select count(*) from fisdoc"), "0");
    EXPECT_EQ(firm.one("select count(*) from tran"), "0");
    EXPECT_EQ(firm.stock(10, 1), "<none>");
    EXPECT_TRUE(state.doc.first) << "the document is still to be started";
    EXPECT_EQ(state.line.cant, rt::Decimal(4)) << "the line is still there to save";

    const LineResult saved = writer.save();
    ASSERT_TRUE(saved.written) << saved.message;
    EXPECT_EQ(firm.rows("select fetr, nrdo, (select count(*) from tran t where t.fetr = h.fetr "
                        "and t.nrdo = h.nrdo) from fisdoc h"),
              (std::vector<std::vector<std::string>>{{"re", "1", "1"}}));
    EXPECT_EQ(firm.stock(10, 1), "4.000");
  }
}

}  // namespace
}  // namespace trans

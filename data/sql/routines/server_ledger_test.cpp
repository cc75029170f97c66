// The stock ledger kept by the triggers, checked as a whole: after every statement of a
// sequence of line and header changes, each stock row holds exactly what the lines and the
// receiving halves of transfers imply, and each sending line has one receiving half at its
// header's destination.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/sql/routines/test_server_firm.h"

namespace sql {
namespace {

using test::ServerFirm;

std::string key_list(const ServerFirm& firm, bool islot, const std::string& alias) {
  std::string k = alias + "artnr, " + alias + "tl, " + alias + "lp, " + alias + "prun";
  if (firm.ia()) k += ", " + alias + "prvp";
  if (islot) k += ", " + alias + "lot";
  return k;
}

// Every difference between the ledger and the rows; empty when they agree.
std::string ledger_faults(ServerFirm& firm, bool islot) {
  const std::string k = key_list(firm, islot, "");
  std::string out;
  for (const auto& r :
       firm.rows("select concat_ws('|', " + k +
                 ", cast(sum(q) as char)) from ("
                 "select " +
                 k +
                 ", fttip(fetr) * cant q from tran union all "
                 "select " +
                 k +
                 ", cant from tran_tsi union all "
                 "select " +
                 k + ", -stoc from stoc) u group by " + k + " having sum(q) <> 0")) {
    out += "stock off by -(" + r[0] + ")\n";
  }
  // The mirror: one receiving half per sending line, with its quantities and the
  // destination of the line's header (the one it had, once the header is gone), and nothing
  // else.
  const std::string same =
      "m.fetr = ft_tsi(l.fetr) and m.fldo = l.fldo and m.nrdo = l.nrdo and m.no = l.no";
  for (const auto& r : firm.rows(
           "select concat_ws('|', l.fetr, l.fldo, l.nrdo, l.no) from tran l left join fisdoc h "
           "on h.fetr = left(l.fetr, 2) and h.fldo = l.fldo and h.nrdo = l.nrdo "
           "where ft_tip_tso(l.fetr) = 1 and (select count(*) from tran_tsi m where " +
           same +
           " and m.cant = l.cant and m.artnr = l.artnr and m.prun = l.prun and m.lot = l.lot "
           "and (h.fetr is null or (m.tl = h.td and m.lp = h.dest))) <> 1")) {
    out += "no right mirror for line " + r[0] + "\n";
  }
  for (const auto& r :
       firm.rows("select concat_ws('|', m.fetr, m.fldo, m.nrdo, m.no) from tran_tsi m where not "
                 "exists (select 1 from tran l where ft_tip_tso(l.fetr) = 1 and " +
                 same + ")")) {
    out += "mirror without its line " + r[0] + "\n";
  }
  return out;
}

// A step of a sequence: a statement, or a line or header written as the program writes it.
struct Step {
  std::string text;
  std::function<void(ServerFirm&)> run;
};

Step sql(std::string statement) {
  return {statement, [statement](ServerFirm& f) { f.exec(statement); }};
}

Step line(const std::string& fetr, int nrdo, int no, int artnr, int lp, const std::string& cant,
          const std::string& lot = "") {
  const test::Line l = {.fetr = fetr,
                        .fldo = "NT",
                        .nrdo = nrdo,
                        .no = no,
                        .artnr = artnr,
                        .lp = lp,
                        .cant = cant,
                        .lot = lot,
                        .prvp = std::to_string(no % 3)};
  return {"line " + fetr + " " + std::to_string(nrdo) + "/" + std::to_string(no),
          [l](ServerFirm& f) { f.line(l); }};
}

// A statement on the column prvp, which only the variant "ia" has.
Step sql_ia(std::string statement) {
  return {statement, [statement](ServerFirm& f) {
            if (f.ia()) f.exec(statement);
          }};
}

// Reads one value; a step of its own, so that a failure names the step before it.
Step expect(std::string query, std::string value) {
  return {query + " gives " + value,
          [=](ServerFirm& f) { EXPECT_EQ(f.one(query), value) << query; }};
}

Step header(int nrdo, int dest, const std::string& td = "") {
  return {"header ts " + std::to_string(nrdo),
          [=](ServerFirm& f) { f.header("ts", "NT", nrdo, "2026-12-01", dest, td); }};
}

struct Sequence {
  const char* what;
  std::vector<Step> steps;
};

const std::vector<Sequence>& sequences() {
  static const std::vector<Sequence> list = {
      {"kind changes through every sign",
       {line("va", 1, 1, 1, 1, "3"), sql("update tran set fetr = 're' where no = 1"),
        sql("update tran set fetr = 'ts' where no = 1"),
        sql("update tran set fetr = 'tp' where no = 1"),
        sql("update tran set fetr = 'ti' where no = 1"),
        sql("update tran set fetr = 'tr' where no = 1"),
        sql("update tran set fetr = 'co' where no = 1"),
        sql("update tran set fetr = 'xx' where no = 1"),
        sql("update tran set fetr = 'ts' where no = 1"), sql("delete from tran where no = 1")}},
      {"quantity, article, place, price and lot of a transfer",
       {header(10, 2), line("ts", 10, 11, 1, 1, "3", "L1"),
        sql("update tran set cant = 5 where no = 11"),
        sql("update tran set cant = -2 where no = 11"),
        sql("update tran set artnr = 2 where no = 11"), sql("update tran set lp = 4 where no = 11"),
        sql("update tran set prun = 12 where no = 11"),
        sql_ia("update tran set prvp = 9 where no = 11"),
        sql("update tran set lot = 'L2' where no = 11"),
        sql("update tran set tl = 'x' where no = 11"),
        sql("update tran set artnr = 3, cant = 7, lot = '' where no = 11"),
        sql("delete from tran where no = 11")}},
      {"document moves",
       {header(20, 2), header(21, 3, "y"), line("ts", 20, 21, 1, 1, "3"),
        line("ts", 20, 22, 1, 1, "4"), sql("update tran set nrdo = 21 where no = 21"),
        sql("update tran set nrdo = 22 where no = 21"),
        sql("update tran set nrdo = 21 where nrdo = 20"),
        sql("update tran set fetr = 'va' where no = 22"),
        sql("update tran set fetr = 'ts', nrdo = 20 where no = 22"),
        sql("delete from tran where nrdo in (20, 21, 22)")}},
      {"header destination changes",
       {header(30, 2), line("ts", 30, 31, 1, 1, "3"), line("ts", 30, 32, 2, 1, "1"),
        line("ts", 30, 33, 3, 1, "2"), line("va", 30, 34, 1, 1, "1"),
        sql("update fisdoc set dest = 5 where nrdo = 30"),
        sql("update fisdoc set td = 'z', dest = 6 where nrdo = 30"),
        sql("update fisdoc set data = '2026-12-02' where nrdo = 30"),
        sql("update tran set cant = cant + 1 where nrdo = 30"),
        sql("update fisdoc set dest = 0, td = '' where nrdo = 30"),
        sql("delete from tran where nrdo = 30")}},
      {"a header deleted under its lines",
       {header(40, 2), line("ts", 40, 41, 1, 1, "3"), line("ts", 40, 42, 1, 1, "2"),
        sql("delete from fisdoc where nrdo = 40"), sql("update tran set cant = 4 where no = 41"),
        expect("select group_concat(lp order by no) from tran_tsi", "2,2"),
        sql("delete from tran where no = 42"), sql("delete from tran where nrdo = 40")}},
      {"a cancelled transfer, moved documents and the rebuilt mirror",
       {header(60, 2), header(61, 4), line("ts", 60, 61, 1, 1, "3", "L1"),
        line("ts", 60, 62, 2, 1, "2", "L2"), line("ts", 61, 63, 1, 1, "5"),
        sql("call anuldoc1('ts', 'NT', 60)"), sql("update tran set cant = 6 where nrdo = 60"),
        sql("update tran set nrdo = nrdo + 100 where nrdo in (60, 61)"),
        sql("update fisdoc set dest = 3 where nrdo = 160"), sql("call trkmpkt()"),
        sql("update tran set fetr = 'va', nrdo = 61 where no = 63"), sql("call trkmpkt()"),
        sql("delete from tran where no in (61, 62, 63)")}},
      {"receipts and sales of one key",
       {line("re", 50, 51, 9, 1, "10"), line("va", 50, 52, 9, 1, "4"),
        line("ti", 51, 53, 9, 1, "1.5"), sql("update tran set fetr = 'va' where no = 51"),
        sql("update tran set fetr = 're', cant = 2 where no = 52"),
        sql("delete from tran where nrdo = 50"), sql("delete from tran where nrdo = 51")}},
  };
  return list;
}

TEST(MariaDbServerLedger, EveryStockRowEqualsWhatItsLinesImplyAfterEveryChange) {
  struct Firm {
    const char* variant;
    bool islot;
  };
  for (const Firm f : {Firm{"", false}, Firm{"", true}, Firm{"ia", false}, Firm{"ia", true}}) {
    SCOPED_TRACE(std::string(f.variant) + (f.islot ? " with batches" : " without batches"));
    ServerFirm firm(test::server_profile(f.variant), f.islot);
    for (const Sequence& s : sequences()) {
      SCOPED_TRACE(s.what);
      for (const Step& step : s.steps) {
        step.run(firm);
        ASSERT_EQ(ledger_faults(firm, f.islot), "") << "after: " << step.text;
      }
    }
  }
}

// Runs `held` in an open transaction of one session, saves `line` from another session
// meanwhile (it waits on what the transaction holds) and then commits; the saving
// session's error, empty when the line was saved.
std::string save_while_held(ServerFirm& firm, const std::string& held, const test::Line& line) {
  tst::OdbcLink other(firm.db().connection_string());
  other.exec("start transaction");
  other.exec(held);
  std::string error;
  std::thread saver([&] {
    try {
      tst::OdbcLink own(firm.db().connection_string());
      own.exec(ServerFirm::line_sql(line, false));
    } catch (const std::exception& e) {
      error = e.what();
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  other.exec("commit");
  saver.join();
  return error;
}

// A transfer line saved while another session changes its header's destination: the line
// waits for the header and its receiving half then stands at the destination that session
// left, not at the one the header had when the line's statement began.
TEST(MariaDbServerLedger, ATransferLineSavedDuringADestinationChangeFollowsTheNewDestination) {
  ServerFirm firm;
  firm.header("ts", "NT", 1, "2026-12-01", 2);
  firm.line({.fetr = "ts", .fldo = "NT", .nrdo = 1, .no = 1, .cant = "1"});
  EXPECT_EQ(save_while_held(firm, "update fisdoc set dest = 5 where fetr = 'ts' and nrdo = 1",
                            {.fetr = "ts", .fldo = "NT", .nrdo = 1, .no = 2, .cant = "4"}),
            "");
  EXPECT_EQ(firm.one("select group_concat(lp order by no) from tran_tsi"), "5,5");
  EXPECT_EQ(ledger_faults(firm, false), "");
  EXPECT_EQ(firm.stock(100, 5), "5.000");
}

// A line saved into a document while another session deletes that document's last line:
// the document keeps a header for the new line.
TEST(MariaDbServerLedger, ALineSavedWhileTheLastLineGoesKeepsAHeader) {
  ServerFirm firm;
  firm.line({.nrdo = 1, .no = 1});
  EXPECT_EQ(save_while_held(firm, "delete from tran where no = 1", {.nrdo = 1, .no = 2}), "");
  EXPECT_EQ(firm.one("select group_concat(no) from tran"), "2");
  EXPECT_EQ(firm.headers("fetr = 'va' and fldo = 'FA' and nrdo = 1"), "1");
}

}  // namespace
}  // namespace sql

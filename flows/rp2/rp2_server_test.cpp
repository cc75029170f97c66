// rp2_ on the SQL back end: the source lines and the earlier receipts read by the server, with
// the price functions as expressions of the statements, give the rows the local tables give;
// the receipt is written, validated and linked on the server.
#include <gtest/gtest.h>

#include "flows/rp2/rp2.h"
#include "flows/rp2/test_rp2_rows.h"
#include "flows/server_chain.h"
#include "flows/test_server_engine.h"

namespace flows::rp2 {
namespace {

using test::Rp2Line;

// Fixture with one article in a known group (10) and one whose group has no row (20), so the
// source query's joins are tried both with and without a match.
class MariaDbRp2 : public flows::test::ServerEngineTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(start({.kinds = {{"rp", "fa"}, {"re", "FA"}, {"re", "NI"}}}));
    // The spaces around BERE are deliberate: the name has to be trimmed before it is joined with
    // BRUNA. Article 20 points at group 9, which grdic lacks.
    firm.exec(
        "insert into fismat (artnr, dema, cath, codart, grup, tva) values "
        "(10, ' BERE ', 'BRUNA', 'B10', 1, 19), (20, 'APA', '', 'A20', 9, 19)");
    firm.exec("insert into grdic (cod, den) values (1, 'BAUTURI')");
    firm.exec("insert into lpk (tl, lp, lopa) values ('', 1, 'DEPOZIT')");
    firm.exec("insert into fur (codi, denu) values (3, 'FURNIZOR TREI'), (4, 'FURNIZOR PATRU')");
  }

  // The day comes as eight digits and is cut into the dashed form the server takes: "20270102"
  // becomes "2027-01-02". The supplier is set by a second statement; `binary fldo` keeps the forms
  // "fa" and "FA" apart where the collation ignores case.
  void header(const char* fetr, const char* fldo, int nrdo, const char* day, int surs) {
    const std::string d(day);
    firm.header(fetr, fldo, nrdo, d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2));
    firm.exec(
        fmt::format("update fisdoc set surs = {} where fetr = '{}' and binary fldo = '{}' "
                    "and nrdo = {}",
                    surs, fetr, fldo, nrdo));
  }
  // The server numbers the lines across the table: `no` is the line's own number.
  void line(const char* fetr, const char* fldo, int nrdo, const Rp2Line& l, int no) {
    // The sale price goes into prva, because the server's stock key holds no sale price here; the
    // one VAT rate fills both tva and tvai.
    firm.exec(fmt::format(
        "insert into tran (No, fetr, fldo, nrdo, artnr, cant, prun, prva, tva, tvai, tl, lp, lot, "
        "redu, sold) values ({}, '{}', '{}', {}, {}, {}, {}, {}, {}, {}, '', {}, '{}', 0, 0)",
        no, fetr, fldo, nrdo, l.artnr, l.cant, l.prun, l.prvp, l.tva, l.tva, l.lp, l.lot));
  }
  // The stock row of a line's key as it stands now (a receipt's trigger made it already).
  void stock_row(const Rp2Line& l, const char* stoc) {
    // The update branch sets the stock to `stoc` and does not add to it, so the row ends at the
    // test's figure whatever stood there before.
    firm.exec(fmt::format(
        "insert into stoc (artnr, tl, lp, prun, lot, stoc) values ({}, '', {}, {}, '{}', {}) "
        "on duplicate key update stoc = {}",
        l.artnr, l.lp, l.prun, l.lot, stoc, stoc));
  }
  void primary5() {
    header("rp", "fa", 5, "20270102", 3);
    for (const Rp2Line& l : test::kPrimary5) line("rp", "fa", 5, l, l.no);
  }

  // With `link` set the statements run on the server. The frame stays null here; the test that
  // writes a receipt adds its own.
  Rp2Services services() {
    Rp2Services s{session, messages};
    s.link = &*link;
    s.status = &*status;
    s.dpath = dp;
    s.folder = dp;
    return s;
  }
};

TEST_F(MariaDbRp2, TheSourceLinesGiveTheRowsTheLocalTablesGive) {
  primary5();
  // Another document's line is not taken.
  line("rp", "fa", 6, {.no = 1, .artnr = 20}, 50);
  Rp2 program(services());
  ASSERT_TRUE(program.sel(Link{"rp", "fa", 5}.key()));
  EXPECT_EQ(test::traut_rows(session), test::kSel5);
}

TEST_F(MariaDbRp2, TheCheckGivesTheRowsTheLocalTablesGive) {
  int last = 0, no = 100;
  for (const test::Rp2Earlier& e : test::kEarlier) {
    // The entries of one document stand next to each other in kEarlier, so a change of number
    // marks a new document and its header is written once.
    if (e.nrdo != last) header(e.fetr, e.fldo, e.nrdo, e.day, e.surs);
    last = e.nrdo;
    // `no` runs on from 101 across all the documents, since the server's line numbers are unique
    // in the whole table.
    line(e.fetr, e.fldo, e.nrdo, e.line, ++no);
    stock_row(e.line, e.stoc);
  }
  // The check keeps a reference to the services, so they need a name and must outlive it; a
  // temporary would dangle.
  const Rp2Services s = services();
  // At 19% VAT the price 14.28 is 12.0000 without VAT, the figure the margins are measured from.
  Rp2Check check(s, rt::Decimal(10), *rt::Decimal::parse("14.28"), rt::Decimal(19));
  ASSERT_TRUE(check.refresh());
  EXPECT_EQ(test::check_rows(session), test::kCheck1428);
}

TEST_F(MariaDbRp2, TheReceiptIsWrittenValidatedAndLinkedUnderThePrimaryReceipt) {
  primary5();
  const int nrdo = new_document("re", "FA");
  state.doc.surs = 3;
  ServerChain chain(firm.connection());
  FlowFrameSettings fs;
  fs.server = true;
  FlowFrame frame(chain, fs, messages);
  frame.activepage = 3;
  const Entering e{"re", "FA", {}};
  // A false answer means the chain gave nothing to fill the page with, so the number is put in by
  // hand and fill2 completes the key. Without a filled key, addfsd1 would have no document to
  // take.
  auto found = frame.key(3).fill1(Link{"rp", "fa", 5}.key(), e);
  ASSERT_TRUE(found) << found.error().message;
  if (!*found) {
    frame.key(3).nr[1] = 5;
    frame.key(3).fill2(1);
  }
  Rp2Services s = services();
  s.frame = &frame;
  Rp2 program(s);
  ASSERT_TRUE(program.sel(Link{"rp", "fa", 5}.key()));
  // The second row (article 20) marked deleted writes no line.
  ASSERT_TRUE(session.area("traut")->delete_records(rt::Scope::record(2)));
  const trans::AutoResult r = runner->uaction(program);
  ASSERT_TRUE(r.ok) << r.message << ::testing::PrintToString(messages.texts("ww"));
  // The remaining lines are both of article 10, at the costs and prices of the primary receipt;
  // the sale price is read from prva, where it goes when the stock key has none.
  EXPECT_EQ(firm.rows(fmt::format("select artnr, cast(cant as char), cast(prun as char), "
                                  "cast(prva as char) from tran where fetr = 're' and binary "
                                  "fldo = 'FA' and nrdo = {} order by No",
                                  nrdo)),
            (std::vector<std::vector<std::string>>{{"10", "1.000", "10.0000", "14.2800"},
                                                   {"10", "4.000", "10.0000", "14.2800"}}));
  // The receipt carries the primary receipt's key and is validated (the closing 1). The next query
  // finds the same key on the primary receipt itself, which heads its own chain.
  EXPECT_EQ(firm.one(fmt::format("select concat(ft, '/', fd, '/', nd, '/', vali) from fisdoc "
                                 "where fetr = 're' and binary fldo = 'FA' and nrdo = {}",
                                 nrdo)),
            "rp/fa/5/1");
  EXPECT_EQ(firm.one("select concat(ft, '/', fd, '/', nd) from fisdoc where fetr = 'rp'"),
            "rp/fa/5");
  // The mark is read again from the data folder, so that the test sees what other stations see: an
  // empty `stare`, the mark released.
  ASSERT_TRUE(status->read(dp));
  EXPECT_EQ(status->last().stare, "");
}

}  // namespace
}  // namespace flows::rp2

// A printed buffer-warehouse sale re-booked as a hand-over on the SQL back end: the header
// and lines re-keyed in one transaction, the server's stock re-booked by its triggers.
#include <gtest/gtest.h>

#include "printing/document_changes/test_print_server.h"
#include "printing/document_changes/totampon.h"

namespace printing {
namespace {

using rt::Value;

// The documents live on the server, which `firm` reads and changes directly, while the storage
// places are a local table opened in `session`. The base SetUp has to succeed first, because the
// rest uses its session, temporary folder and server connection.
class MariaDbTotampon : public test::PrintServer {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::PrintServer::SetUp());
    const auto p = trans::test::local_profile();
    const std::string dp = temp.path().string();
    ASSERT_TRUE(sql::create_local_table(session, sql::test::table("lopae"), p,
                                        sql::test::macros_for(p), dp));
    rt::UseOptions o;
    o.alias = "lopae";
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    ASSERT_TRUE(session.use(dp + "/" + sql::local_file_name(sql::test::table("lopae")), o));
    ASSERT_TRUE(session.insert_into(
        "lopae", {{"lp", Value::numeric(60)}, {"tampon", Value::character("B")}}));
    // The last number used for this kind and form is 0, so the hand-over is expected as BF 1.
    trans::test::kind_row(session, "to", "BF", " ", 1, 999, 0);
    // Article 100 starts with 10 at place 1. The sale's two lines then take 6 through the
    // triggers, which leaves the 4.000 both tests expect.
    firm.exec("insert into stoc (artnr, tl, lp, prun, lot, stoc) values (100, '', 1, 10, '', 10)");
    document("va", "FA", 7, 2);
    firm.exec(
        "update fisdoc set tampon = 1, vali = 1, valii = 1, tipd = 'B', flpl = 'OP', nrpl = 9, "
        "nota = 'NOTA VECHE' where nrdo = 7");
    ASSERT_TRUE(status.ini(env.dpath));
    open_document("va", "FA", 7);
    state.doc.bene = "CLIENT SRL";
    settings.hastampon = true;
  }
  data::NetworkStatus status{session, messages, data::StationId{"PC1#ana", 0}};
  TamponSettings settings;
};

TEST_F(MariaDbTotampon, TheSaleIsReBookedWithItsLinesAndTheStockFollows) {
  EXPECT_EQ(firm.stock(100, 1), "4.000");
  Totampon t(env, numbering, status, settings);
  auto r = t();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(*r) << ::testing::PrintToString(messages.texts("ww"));
  EXPECT_EQ(headers(), "to BF 1;");
  EXPECT_EQ(lines(), "to BF 1/2;");
  EXPECT_EQ(firm.one("select concat_ws('|', ft, fd, nd, surs, dest, td, notam, nota) from "
                     "fisdoc"),
            "va|FA|7|7|60||NOTA VECHE|CF. FA 7 OP 9/01.12.2026 CLIENT SRL");
  EXPECT_EQ(firm.stock(100, 1), "4.000");
  // The old and the new booking meet in the same stock row, so no second row may appear for the
  // hand-over.
  EXPECT_EQ(firm.one("select count(*) from stoc"), "1");
}

TEST_F(MariaDbTotampon, AFailureOnTheLinesTakesTheHeaderBack) {
  // With this trigger no line can be updated, so the re-keying fails at the lines and the header
  // has to keep its old key and note.
  firm.exec(
      "create trigger stop_lines before update on tran for each row "
      "signal sqlstate '45000' set message_text = 'linia este blocata'");
  const std::string before = firm.one("select concat_ws('|', fetr, fldo, nrdo, nota) from fisdoc");
  Totampon t(env, numbering, status, settings);
  auto r = t();
  // The refused change comes back as a false answer, not as an error, so the result itself must
  // still be good.
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_FALSE(*r);
  EXPECT_EQ(firm.one("select concat_ws('|', fetr, fldo, nrdo, nota) from fisdoc"), before);
  EXPECT_EQ(lines(), "va FA 7/2;");
  EXPECT_EQ(firm.stock(100, 1), "4.000");
  ASSERT_TRUE(status.read(env.dpath));
  EXPECT_EQ(status.last().stare, "");
}

}  // namespace
}  // namespace printing

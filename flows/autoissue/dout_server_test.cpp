// The automatic-issue object on the SQL back end: a sale typed by hand, split over the server's
// stock lots and recorded through the engine; the server's triggers move the stock.
#include <gtest/gtest.h>

#include "flows/autoissue/dout.h"
#include "flows/test_server_engine.h"

namespace flows {
namespace {

// Fills traut with two requests, lets "detalii" build their lots through a minimal detail window,
// then has the engine's runner record the document and reads the result back with SQL. The order
// matters: "ini" must create traut before the inserts, and the lots must exist before the runner
// starts, because dout writes its lines from them. The window builds the lots and keeps the
// date_added verdict for the final check.
class Window : public DoutWindow {
 public:
  void set_nogridsetfocus(bool) override {}
  bool cshow(Dout& d) override { return d.mk_cout(true); }
  void c_tot() override {}
  bool detok() override { return true; }
  void set_date_added(bool on) override { date_added = on; }
  bool date_added = false;
};

// Answers every action with a failure, so the run can succeed only if dout takes the actions
// itself.
class NotDout : public trans::AutoDocProgram {
 public:
  trans::AutoResult action(std::string_view, trans::AutoDocContext&) override {
    return {false, "nu dout", false};
  }
};

class MariaDbDout : public test::ServerEngineTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(start({.kinds = {{"va", "FA"}}}));
    firm.exec(
        "insert into fismat (artnr, dema, cath, prva, tva, palet, cutie) values "
        "(10, 'BERE', 'B1', 6, 19, 0, 0), (20, 'APA', 'A1', 2, 9, 0, 0)");
    firm.exec("insert into lpk (tl, lp, lopa) values ('', 1, 'A1301'), ('', 2, 'A1101')");
    firm.exec(
        "insert into stoc (artnr, tl, lp, prun, stoc, lot) values "
        "(10, '', 1, 2, 4, ''), (10, '', 2, 2.5, 10, ''), (20, '', 1, 1, 8, '')");
    // The server dates a new stock row itself: the receipt days are set afterwards.
    firm.exec("update stoc set dtre = if(lp = 1, '20270101', '20270102')");
  }
};

TEST_F(MariaDbDout, ATypedSaleIsWrittenOneLinePerLotAndTheServerMovesTheStock) {
  ServerStock stock(*link, {}, false);
  DoutServices sv{session, messages};
  sv.status = &*status;
  sv.dpath = sv.folder = dp;
  sv.stock = &stock;
  sv.server = true;
  // Borrowed pointer: dout owns the window, so this is valid only while d lives and keeps that
  // window.
  Window* shown = nullptr;
  sv.make_window = [&shown] {
    auto w = std::make_unique<Window>();
    shown = w.get();
    return w;
  };
  // The services are taken by value, so every field must be set before this line; the stock object
  // is only pointed to and has to outlive d.
  Dout d(sv);
  ASSERT_TRUE(d.run("ini", kDoutTrautStructure).ok);
  for (auto [a, q] : {std::pair{10, "6"}, {20, "3"}}) {
    ASSERT_TRUE(session.insert_into("traut", {{"artnr", rt::Value::numeric(a)},
                                              {"cant", rt::Value::numeric(*rt::Decimal::parse(q))},
                                              {"pftva", rt::Value::numeric(5)},
                                              {"tva", rt::Value::numeric(19)}}));
  }
  ASSERT_TRUE(d.run("detalii").ok) << ::testing::PrintToString(messages.texts("ww"));
  ASSERT_NE(shown, nullptr);

  const int fa = new_document("va", "FA", 7);
  runner->set_dout(&d, trans::LinesPage{true, 1});
  NotDout program;
  const trans::AutoResult r = runner->uaction(program);
  ASSERT_TRUE(r.ok) << r.message << ::testing::PrintToString(messages.texts("ww"));
  // Article 10 asks for 6: lp 1 holds only 4, and the whole quantity comes from lp 2. The price
  // stays 5 because no prices_with_vat is given; with 19% VAT it would be 5.95.
  EXPECT_EQ(firm.rows(fmt::format("select artnr, lp, cast(cant as char), cast(prva as "
                                  "char) from tran where fetr = 'va' and nrdo = {} order by No",
                                  fa)),
            (std::vector<std::vector<std::string>>{{"10", "2", "6.000", "5.0000"},
                                                   {"20", "1", "3.000", "5.0000"}}));
  // The lots not split keep their stock; no stock row was added.
  EXPECT_EQ(firm.rows("select artnr, lp, cast(stoc as char) from stoc order by artnr, lp"),
            (std::vector<std::vector<std::string>>{
                {"10", "1", "4.000"}, {"10", "2", "4.000"}, {"20", "1", "5.000"}}));
  EXPECT_TRUE(shown->date_added);
}

}  // namespace
}  // namespace flows

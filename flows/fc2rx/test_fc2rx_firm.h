// For the tests of fc2rx_: a firm on the test server with supplier orders, earlier external
// receipts and articles, the station that writes the new external receipt, and its line page.
// Order fc/CD 4 has lines 101..104 (101 taken by two lines of earlier receipts, 103 of an
// article no longer in the nomenclature); every line of fc/CD 5 is taken; the offer fc/OF 4
// has the same number as the order and a line of its own.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flows/fc2rx/fc2rx.h"
#include "flows/generation/test_generation_firm.h"
#include "flows/test_pages.h"

namespace flows::test {

using Rows = std::vector<std::vector<std::string>>;

class Windows : public DetailWindows {
 public:
  void show(FETRQRY&, const DetailWindowSetup& setup) override { shown.push_back(setup); }
  std::vector<DetailWindowSetup> shown;
};

// Supplier orders, earlier external receipts and articles of a firm on the test server, and
// the station that writes the external receipt rx/FE with its line page.
class Fc2rxFirm : public GenerationFirm {
 protected:
  Fc2rxFirm() : GenerationFirm("rx", "FE") {}
  void SetUp() override {
    GenerationFirm::SetUp();
    if (HasFatalFailure()) return;
    // The fixture names only the columns it needs; the others take their type's blank.
    firm_.exec("set sql_mode = ''");
    firm_.exec(
        "insert into fismat (artnr, dema, cath, unma, prva, tva, codart) values "
        "(10, 'Surub', 'M8', 'buc', 0.9, 19, 'S-M8'), (20, 'Piulita', 'M8', 'buc', 0.5, 19, "
        "'P-M8'), (30, 'Saiba', '', 'buc', 0.2, 9, 'SB')");
    // Order fc/CD 4: line 101 was taken by two lines of earlier receipts (rx 51 partly);
    // the article of line 103 left the nomenclature. Order fc/CD 5: every line taken.
    // Offer fc/OF 4: the same number as the order, lines of its own.
    for (auto [fd, nr] : {std::pair{"CD", 4}, {"CD", 5}, {"OF", 4}}) firm_.header("fc", fd, nr);
    firm_.header("rx", "FE", 51);
    firm_.header("rx", "FE", 52);
    firm_.exec(
        "insert into ftran (fetr, fldo, nrdo, No, artnr, cant, pret, redu, descr) values "
        "('fc','CD',4,101,10,5,1.25,0,''), ('fc','CD',4,102,20,3,2.5,0,''), "
        "('fc','CD',4,103,99,1,7,0,''), ('fc','CD',4,104,30,2,0.5,0,''), "
        "('fc','CD',5,201,10,1,1,0,''), ('fc','CD',5,202,20,1,1,0,''), "
        "('fc','OF',4,301,20,8,2.25,0,'')");
    firm_.exec(
        "insert into tran_rx (fetr, fldo, nrdo, No, artnr, cant, pret, trno) values "
        "('rx','FE',51,1,10,2,1.25,101), ('rx','FE',52,2,10,3,1.25,101), "
        "('rx','FE',52,3,10,1,1,201), ('rx','FE',52,4,20,1,1,202)");
    station_.state.doc.fetr = "rx";
    station_.state.doc.fldo = "FE";
    station_.state.setfex("rx");
    ASSERT_TRUE(station_.numbering.inrmx() && station_.numbering.inrdo());
    FakeFields& costs = page_.object("fisdrx");
    costs_ = &costs;
    set_costs("10.50", "20", "3.25", "1", "34.75");
    page_.object("tran");
  }
  void set_costs(const char* txvam, const char* tsport, const char* txserv, const char* ovrin,
                 const char* total) {
    const char* names[] = {"txvam", "tsport", "txserv", "ovrin", "total"};
    const char* values[] = {txvam, tsport, txserv, ovrin, total};
    for (int i = 0; i < 5; ++i)
      costs_->set(names[i], rt::Value::numeric(*rt::Decimal::parse(values[i])));
  }
  GenerationServices services(bool server = true) {
    GenerationServices s = GenerationFirm::services();
    if (!server) s.sqs = nullptr;
    s.windows = windows;
    return s;
  }
  Fc2rxServices rx() {
    return Fc2rxServices{&*station_.link, [this] { return &page_; }};
  }
  std::unique_ptr<FC2RX> generator(bool server = true) {
    return std::make_unique<FC2RX>(services(server), rx());
  }
  // The receipt's lines: article, quantity, price, order line.
  Rows lines() {
    const int64_t nrdo = station_.state.doc.nrdo.to_int64();
    return firm_.rows(
        "select cast(artnr as char), cast(cant as char), cast(pret as char), cast(trno as char) "
        "from tran_rx where fetr = 'rx' and fldo = 'FE' and nrdo = " +
        std::to_string(nrdo) + " order by No");
  }
  // The receipt's cost row.
  Rows costs() {
    return firm_.rows(
        "select ifnull(cast(txvam as char), 'null'), ifnull(cast(tsport as char), 'null'), "
        "ifnull(cast(txserv as char), 'null'), ifnull(cast(ovrin as char), 'null'), "
        "ifnull(cast(total as char), 'null') from fisdrx where nrdo = " +
        std::to_string(station_.state.doc.nrdo.to_int64()));
  }
  // The rows of the work table: order line, receipt that took it (or "-"), deleted mark.
  Rows table(FC2RX& g) {
    Rows out;
    rt::WorkArea* w = g.work_table();
    for (int32_t r = 1; w && r <= static_cast<int32_t>(w->reccount()); ++r) {
      EXPECT_TRUE(w->go(r));
      const rt::Value onrdo = *w->value("onrdo");
      out.push_back({w->value("rn")->number().to_string(),
                     onrdo.is_null() ? "-" : onrdo.number().to_string(),
                     w->deleted() ? "grey" : "live"});
    }
    return out;
  }
  bool go_rn(rt::WorkArea& w, int rn) {
    return w.locate("rn = " + std::to_string(rn)).is_ok() && w.found();
  }

  FakeLinePage page_{"rx"};
  FakeFields* costs_ = nullptr;
  Windows windows_;
  DetailWindows* windows = &windows_;  // the detail windows the generator shows
};

}  // namespace flows::test

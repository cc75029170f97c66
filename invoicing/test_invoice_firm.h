// For the invoicing tests: the document-entry firm (articles 10 "BERE" and 20 "APA") with the
// articles opened again as fma, the clients (client 7 "CLIENT SAPTE SRL"), the storage-place
// keys (place 1 "MAGAZIN"), the print configuration and the report folder; a sale of form FA
// is started and its lines saved through the engine.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "printing/reports/test_print_reports.h"
#include "transactions/engine/test_entry_firm.h"

namespace invoicing::test {

class InvoiceFirm : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(firm.make());
    const sql::Profile p = trans::test::document_profile();
    {
      rt::Session maker;
      for (const char* t : {"cli", "lpk", "confdrs"}) {
        const rt::Status made = sql::create_local_table(maker, sql::test::table(t), p,
                                                        sql::test::macros_for(p), firm.dpath);
        ASSERT_TRUE(made) << t << ": " << made.error().message;
      }
      maker.close_all();
    }
    for (auto [name, alias] :
         {std::pair{"fismat", "fma"}, {"cli", "cli"}, {"lpk", "lpk"}, {"confdrs", "confdrs"}}) {
      rt::UseOptions o;
      o.alias = alias;
      o.in = 0;
      o.again = true;
      o.mode = rt::dbf::OpenMode::Shared;
      auto w = firm.session.use(trans::test::table_path(firm.dpath, name), o);
      ASSERT_TRUE(w) << name << ": " << w.error().message;
    }
    ASSERT_TRUE(firm.session.insert_into("cli", {{"codi", rt::Value::numeric(7)},
                                                 {"denu", rt::Value::character("CLIENT SAPTE SRL")},
                                                 {"codf", rt::Value::character("RO777")}}));
    ASSERT_TRUE(firm.session.insert_into("lpk", {{"tl", rt::Value::character("  ")},
                                                 {"lp", rt::Value::numeric(1)},
                                                 {"lopa", rt::Value::character("MAGAZIN")}}));
    rpath = firm.dpath + "rap/";
  }
  // A sale of form FA, numbered as the window numbers it, to client 7 as the header's pick
  // leaves it.
  void start_sale() {
    ASSERT_NO_FATAL_FAILURE(firm.start("va", "FA"));
    firm.state.doc.dest = firm.state.doc.ccod = 7;
    firm.state.doc.bene = "CLIENT SAPTE SRL";
  }
  void layout(const char* name, const std::string& xml) {
    printing::test::write_file(rpath + name + ".rlx", xml);
  }

  trans::test::EntryFirm firm;
  std::string rpath;
};

}  // namespace invoicing::test

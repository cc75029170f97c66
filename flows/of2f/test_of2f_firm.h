// For the tests of of2f_: the local firm of test_entry_firm.h with the kind fc (forms OF, CD,
// OC), its currency lines ftran under the line alias tran and the header extension fdfc, the
// article groups, the currencies EUR and USD, the flow frame over the local headers, and a
// query result table of two articles to propose.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "data/table_opening/table_openers.h"
#include "flows/flow_frame.h"
#include "flows/local_chain.h"
#include "flows/of2f/of2f.h"
#include "lib/values/text_helpers.h"
#include "transactions/auto_docs/auto_docs.h"
#include "transactions/engine/test_entry_firm.h"

namespace flows::of2f::test {

using rt::Value;

// The parse result is unwrapped without a check, so the text has to be a valid number.
inline rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

class Of2fFirm : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure inside make() only returns from make(); the macro is what ends SetUp here as
    // well.
    ASSERT_NO_FATAL_FAILURE(firm.make());
    rt::Session& s = firm.session;
    const sql::Profile p = trans::test::document_profile();
    for (const char* t : {"ftran", "grdic", "VALUTA"}) {
      // The loop below opens these tables by their path in firm.dpath, so they have to be made
      // first.
      const rt::Status made =
          sql::create_local_table(s, sql::test::table(t), p, sql::test::macros_for(p), firm.dpath);
      ASSERT_TRUE(made) << t << ": " << made.error().message;
    }
    // The alias tran has to be free before the loop below opens ftran under it.
    ASSERT_TRUE(s.close("tran"));
    for (auto [t, alias] : {std::pair{"ftran", "tran"}, {"grdic", "grdic"}, {"VALUTA", "valuta"}}) {
      // An alias still in use is given up first, so that it then stands for the table just made.
      if (s.used(alias)) {
        ASSERT_TRUE(s.close(alias));
      }
      rt::UseOptions o;
      o.alias = alias;
      o.in = 0;
      o.mode = rt::dbf::OpenMode::Shared;
      auto w = s.use(trans::test::table_path(firm.dpath, t), o);
      ASSERT_TRUE(w) << t << ": " << w.error().message;
    }
    // The articles under the alias the program's statement names; the currency lines once
    // more under their own name, as the totals read them.
    for (auto [t, alias] : {std::pair{"fismat", "fma"}, {"ftran", "ftran"}}) {
      rt::UseOptions o;
      o.alias = alias;
      o.in = 0;
      // ftran is already open as tran from the loop above, so this is a second opening of the same
      // file, under another alias.
      o.again = true;
      o.mode = rt::dbf::OpenMode::Shared;
      auto w = s.use(trans::test::table_path(firm.dpath, t), o);
      ASSERT_TRUE(w) << w.error().message;
    }
    for (const char* fd : {"OF", "CD", "OC"}) trans::test::kind_row(s, "fc", fd, " ", 1, 999);
    ASSERT_TRUE(s.insert_into(
        "valuta", {{"vta", Value::character("EUR")}, {"curs", Value::numeric(dec("4.9770"))}}));
    // The two curs values differ, so a result shows which currency's row was read; program() picks
    // EUR unless told otherwise.
    ASSERT_TRUE(s.insert_into(
        "valuta", {{"vta", Value::character("USD")}, {"curs", Value::numeric(dec("4.3000"))}}));
    // Only group 1 gets a row: article 10 below finds ada_grup 20.00, while article 20 finds no
    // group row at all.
    ASSERT_TRUE(s.insert_into(
        "grdic", {{"cod", Value::numeric(1)}, {"ada_grup", Value::numeric(dec("20.00"))}}));
    article(10, "12.50", 1, "500 ML");
    article(20, "3.00", 9, "");  // group 9 is not in grdic
    roles.set(data::FolderRole::dpath, firm.dpath);
    openers = std::make_unique<data::TableOpeners>(s, roles, firm.messages);
    runner = std::make_unique<trans::AutoDocRunner>(
        s, firm.messages, firm.state, firm.engine->lines(), firm.engine->headers(),
        firm.engine->numbering(), &firm.engine->totals(), &firm.status,
        trans::AutoDocSettings{.dpath = firm.dpath});
    frame = std::make_unique<FlowFrame>(chain, FlowFrameSettings{}, firm.messages);
    frame->activepage = 2;
  }

  // Rewrites prva, grup and cath of an article already in fmdc. It adds no record, so an unknown
  // number changes nothing and raises no failure.
  void article(int artnr, const char* prva, int grup, const char* cath) {
    rt::WorkArea* w = firm.session.area("fmdc");
    ASSERT_TRUE(w->set_order(""));
    for (uint32_t r = 1; r <= w->reccount(); ++r) {
      ASSERT_TRUE(w->go(static_cast<int32_t>(r)));
      // The loop goes on after a match, so several records with the same number would all be
      // changed.
      if (w->value("artnr")->number() != rt::Decimal(artnr)) continue;
      ASSERT_TRUE(w->replace({{"prva", Value::numeric(dec(prva))},
                              {"grup", Value::numeric(grup)},
                              {"cath", Value::character(cath)}}));
    }
  }

  // The query result table: article, quantity to order, pallets, pallet size.
  std::string source(const std::vector<std::vector<const char*>>& rows) {
    const std::string path = firm.dpath + "oqprop.dbf";
    auto made = firm.session.create_table(path,
                                          {{"artnr", 'N', 8, 0},
                                           {"comanda", 'N', 12, 3},
                                           {"xpalet", 'N', 6, 1},
                                           {"palet", 'N', 6, 0}},
                                          "oqprop");
    // The checks here are EXPECT and not ASSERT, because an ASSERT returns without a value and
    // this method has to return the path.
    EXPECT_TRUE(made) << made.error().message;
    // Each row needs four numeric texts in the order of the fields: {"10", "24", "2", "12"} gives
    // artnr 10, comanda 24, xpalet 2 and palet 12.
    for (const auto& r : rows) {
      EXPECT_TRUE(firm.session.insert_into("oqprop", {{"artnr", Value::numeric(dec(r[0]))},
                                                      {"comanda", Value::numeric(dec(r[1]))},
                                                      {"xpalet", Value::numeric(dec(r[2]))},
                                                      {"palet", Value::numeric(dec(r[3]))}}));
    }
    // The table is closed before its path is handed out, so the caller gets a file no longer open
    // under oqprop.
    EXPECT_TRUE(firm.session.close("oqprop"));
    return path;
  }

  // Builds the program on the fixture's own parts, with lambdas that give fixed answers in place
  // of the window's controls. frame, openers and status go in as bare pointers and stay owned by
  // the fixture, so the result must not outlive it.
  Of2f program(std::optional<std::string> combo = "EUR") {
    Of2fServices s{firm.session, firm.messages};
    s.frame = frame.get();
    // combo is captured by value because the lambda lives on in the returned program, after this
    // parameter is gone.
    s.combo = [combo] { return combo; };
    s.openers = openers.get();
    s.status = &firm.status;
    s.dpath = firm.dpath;
    s.folder = firm.dpath;
    s.furn = [] { return std::string("Furnizor Unu SA"); };
    s.fc_header = [] { return FcHeader{"franco depozit", "CE-12"}; };
    // The currency lines page: a delivery date and a description typed, no second date.
    s.line_page = [](std::string_view column) -> std::optional<Value> {
      // Columns are told apart by name, and one that is neither tlivr nor descr falls through to
      // nullopt.
      if (column == "tlivr") return Value::date(*rt::Date::from_dtos("20270201"));
      if (column == "descr") return Value::character("livrare rapida");
      return std::nullopt;
    };
    return Of2f(std::move(s));
  }

  // The kind is fixed to fc, and SetUp adds kind rows for the forms OF, CD and OC, so fldo is
  // meant to be one of these.
  void start(const char* fldo) {
    firm.start("fc", fldo);
    firm.state.setfex("fc");
  }

  std::vector<std::map<std::string, rt::Value>> rows(const char* alias) {
    return trans::test::rows(firm.session, alias);
  }
  std::vector<std::map<std::string, rt::Value>> lines() { return firm.live("tran"); }

  // Members are initialised in this order and destroyed in reverse. chain takes firm.session, so
  // firm has to stand above it, and the objects built in SetUp go before the firm and the chain
  // they were given.
  trans::test::EntryFirm firm;
  data::FolderRoles roles;
  std::unique_ptr<data::TableOpeners> openers;
  std::unique_ptr<trans::AutoDocRunner> runner;
  LocalChain chain{firm.session};
  std::unique_ptr<FlowFrame> frame;
};

}  // namespace flows::of2f::test

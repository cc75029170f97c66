// For the tests of the hand-over from transfers: a local firm (test_entry_firm.h) with the kinds
// ts, to and re of form BF, the internal places 1 "DEPOZIT", 2 "MAGAZIN", 3 "ATELIER" (alias
// lopad), the external places 5 "CLIENT CINCI", 6 "CLIENT SASE", the interface row with `safe`
// on, article 10 with VAT rate 9; documents written through the engine, and the program over it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "flows/handover/ts2to.h"
#include "lib/values/text_helpers.h"
#include "transactions/engine/test_entry_firm.h"

namespace flows::test {

using rt::Decimal;
using rt::Value;

inline rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

class HandoverFirm {
 public:
  void make() {
    ASSERT_NO_FATAL_FAILURE(firm.make());
    rt::Session maker;
    const sql::Profile p = trans::test::document_profile();
    for (const char* t : {"lopa", "lopae", "intrfac"}) {
      auto made = sql::create_local_table(maker, sql::test::table(t), p, sql::test::macros_for(p),
                                          firm.dpath);
      ASSERT_TRUE(made) << t << ": " << made.error().message;
    }
    maker.close_all();
    for (auto [file, alias] :
         {std::pair{"lopa", "lopad"}, {"lopae", "lopae"}, {"intrfac", "intrfac"}}) {
      rt::UseOptions o;
      o.alias = alias;
      o.in = 0;
      o.mode = rt::dbf::OpenMode::Shared;
      ASSERT_TRUE(s().use(trans::test::table_path(firm.dpath, file), o));
    }
    for (auto [lp, name] : {std::pair{1, "DEPOZIT"}, {2, "MAGAZIN"}, {3, "ATELIER"}})
      ASSERT_TRUE(
          s().insert_into("lopad", {{"lopa", Value::character(name)}, {"lp", Value::numeric(lp)}}));
    for (auto [lp, name] : {std::pair{5, "CLIENT CINCI"}, {6, "CLIENT SASE"}})
      ASSERT_TRUE(
          s().insert_into("lopae", {{"lopa", Value::character(name)}, {"lp", Value::numeric(lp)}}));
    ASSERT_TRUE(s().insert_into("intrfac", {{"safe", Value::logical(true)}}));
    // The lists stand on their first rows, as when opened.
    for (const char* alias : {"lopad", "lopae"}) ASSERT_TRUE(s().area(alias)->go_top());
    for (auto [k, f] : {std::pair{"ts", "BF"}, {"to", "BF"}, {"re", "BF"}})
      trans::test::kind_row(s(), k, f, " ", 1, 999);
    // The article's own VAT rate, which the hand-over lines take.
    ASSERT_TRUE(s().select("fmdc"));
    ASSERT_TRUE(s().area("fmdc")->go_top());
    ASSERT_TRUE(s().area("fmdc")->replace({{"tva", Value::numeric(9)}}));
  }

  rt::Session& s() { return firm.session; }

  // A document of kind `fetr` with its lines (article, quantity, place, sale price, discount).
  struct L {
    int artnr;
    const char* cant;
    int lp;
    const char* prva = "5";
    const char* redu = "0";
  };
  void document(const char* fetr, int dest, const char* day, std::vector<L> lines,
                const char* prun = "2") {
    firm.start(fetr, "BF", day, dest);
    for (const L& l : lines) {
      firm.state.line = trans::Line{};
      firm.state.line.artnr = l.artnr;
      firm.state.line.cant = dec(l.cant);
      firm.state.line.prun = dec(prun);
      firm.state.line.prva = dec(l.prva);
      firm.state.line.redu = dec(l.redu);
      firm.state.line.tva = 19;
      firm.state.line.lp = l.lp;
      const trans::LineResult r = firm.engine->lines().save();
      ASSERT_TRUE(r.written) << r.message;
    }
  }

  std::unique_ptr<Ts2to> program() {
    Ts2toDeps d;
    d.session = &s();
    d.messages = &firm.messages;
    d.engine = firm.engine.get();
    d.state = &firm.state;
    d.layout = trans::test::lot_layout(trans::test::document_profile());
    d.today = [] { return *rt::Date::from_dtos("20270120"); };
    auto t = std::make_unique<Ts2to>(d);
    auto st = t->begin();
    EXPECT_TRUE(st) << st.error().message;
    return t;
  }

  // The stock at a place of an article, over its keys.
  Decimal stock_at(int artnr, int lp) {
    Decimal sum;
    for (auto& r : firm.live("stoc"))
      if (r["artnr"].number() == Decimal(artnr) && r["lp"].number() == Decimal(lp) &&
          r["tl"].text() == "  ")
        sum += r["stoc"].number();
    return sum;
  }

  std::vector<std::map<std::string, Value>> handover_lines() {
    std::vector<std::map<std::string, Value>> out;
    for (auto& r : firm.live("tran"))
      if (lib::trimmed(r["fetr"].text()) == "to") out.push_back(r);
    return out;
  }

  bool shown(std::string_view text) { return shown_prefix(text, true); }
  bool shown_prefix(std::string_view text, bool whole = false) {
    for (const auto& m : firm.messages.shown()) {
      const std::string t = m.text.ends_with(lib::kPressAKey)
                                ? m.text.substr(0, m.text.size() - lib::kPressAKey.size())
                                : m.text;
      if (whole ? t == text : t.starts_with(text)) return true;
    }
    return false;
  }

  trans::test::EntryFirm firm;
};

}  // namespace flows::test

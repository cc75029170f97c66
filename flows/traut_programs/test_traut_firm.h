// For the tests of the text-style automatic programs: the local firm of test_entry_firm.h (the
// articles 10 and 20, the kinds va/FA, re/NI and ts/BT) with the engine's automatic-document
// runner, the local chain over fisdoc, and traut with the columns the configured queries of
// tsts_, reva_ and reco_ leave.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flows/local_chain.h"
#include "flows/traut_programs/traut_writing.h"
#include "lib/values/text_helpers.h"
#include "transactions/auto_docs/auto_docs.h"
#include "transactions/engine/test_entry_firm.h"

namespace flows::test {

inline rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

class TrautFirm {
 public:
  void make() {
    ASSERT_NO_FATAL_FAILURE(firm.make());
    auto made =
        s().create_table(firm.dpath + "traut.dbf",
                         {{"artnr", 'N', 8, 0},   {"tl", 'C', 2, 0},      {"lp", 'N', 5, 0},
                          {"prun", 'N', 18, 8},   {"lot", 'C', 8, 0},     {"cant", 'N', 10, 3},
                          {"prva", 'N', 14, 4},   {"tva", 'N', 2, 0},     {"stoc", 'N', 14, 3},
                          {"err", 'L', 1, 0},     {"chnged", 'N', 1, 0},  {"dema", 'C', 35, 0},
                          {"cath", 'C', 25, 0},   {"prun_", 'N', 18, 8},  {"schpret", 'L', 1, 0},
                          {"lopa", 'C', 20, 0},   {"ft1", 'C', 2, 0},     {"fd1", 'C', 2, 0},
                          {"nd1", 'N', 7, 0},     {"prgest", 'N', 18, 8}, {"padaos", 'N', 8, 2},
                          {"prlist", 'N', 14, 4}, {"vvta", 'C', 3, 0},    {"prlistl", 'N', 14, 4},
                          {"redu", 'N', 8, 2},    {"grup", 'C', 10, 0},   {"ft", 'C', 2, 0},
                          {"fd", 'C', 2, 0},      {"nd", 'N', 7, 0}},
                         "traut");
    ASSERT_TRUE(made) << made.error().message;
    runner = std::make_unique<trans::AutoDocRunner>(
        s(), firm.messages, firm.state, firm.engine->lines(), firm.engine->headers(),
        firm.engine->numbering(), &firm.engine->totals(), &firm.status,
        trans::AutoDocSettings{.dpath = firm.dpath});
  }

  rt::Session& s() { return firm.session; }

  // A receipt of `cant` of each article at place 1, management price 2: the stock the
  // transfers and sales take from. Answers its number.
  int receipt(std::vector<int> articles, const char* cant = "10") {
    firm.start("re", "NI", "20270102", 0);
    for (int a : articles) firm.line(a, cant);
    return static_cast<int>(firm.state.doc.nrdo.round(0).to_int64());
  }

  // A new document of kind `fetr` to the destination `dest`, started as the window does.
  void start(const char* fetr, const char* fldo, int dest) {
    firm.start(fetr, fldo, "20270104", dest);
    firm.state.setfex(fetr);
  }

  void traut(const std::vector<rt::NameValues>& rows) {
    ASSERT_TRUE(s().area("traut")->zap());
    for (const auto& r : rows) ASSERT_TRUE(s().insert_into("traut", r));
  }
  void delete_row(int32_t recno) {
    ASSERT_TRUE(s().area("traut")->delete_records(rt::Scope::record(recno)));
  }
  std::map<std::string, rt::Value> row(int32_t recno) {
    auto rows = trans::test::rows(s(), "traut");
    return rows.at(static_cast<size_t>(recno - 1));
  }

  // The live lines of the document kind (its halves for a transfer).
  std::vector<std::map<std::string, rt::Value>> lines(const char* fetr) {
    std::vector<std::map<std::string, rt::Value>> out;
    for (auto& r : firm.live("tran"))
      if (lib::trimmed(r["fetr"].text()) == fetr) out.push_back(r);
    return out;
  }
  // The header of a document: its link and note.
  struct Head {
    std::string link;
    std::string nota;
  };
  std::optional<Head> header(const char* fetr, const char* fldo, int nrdo) {
    for (auto& r : firm.live("fisdoc")) {
      if (lib::trimmed(r["fetr"].text()) != fetr || lib::trimmed(r["fldo"].text()) != fldo ||
          r["nrdo"].number() != rt::Decimal(nrdo))
        continue;
      Link l{lib::trimmed(r["ft"].text()), lib::trimmed(r["fd"].text()),
             r["nd"].number().round(0).to_int64()};
      return Head{l.key(), r["nota"].text()};
    }
    return std::nullopt;
  }
  static std::string key(const char* ft, const char* fd, int nd) { return Link{ft, fd, nd}.key(); }

  rt::Decimal stock_at(int artnr, int lp, const char* tl = "  ") {
    rt::Decimal sum;
    for (auto& r : firm.live("stoc"))
      if (r["artnr"].number() == rt::Decimal(artnr) && r["lp"].number() == rt::Decimal(lp) &&
          r["tl"].text() == tl)
        sum += r["stoc"].number();
    return sum;
  }

  bool shown(std::string_view text) {
    for (const auto& m : firm.messages.shown()) {
      const std::string t = m.text.ends_with(lib::kPressAKey)
                                ? m.text.substr(0, m.text.size() - lib::kPressAKey.size())
                                : m.text;
      if (t == text) return true;
    }
    return false;
  }
  bool shown_prefix(std::string_view text) {
    for (const auto& m : firm.messages.shown())
      if (m.text.starts_with(text)) return true;
    return false;
  }

  trans::test::EntryFirm firm;
  std::unique_ptr<trans::AutoDocRunner> runner;
  LocalChain chain{firm.session};
};

}  // namespace flows::test

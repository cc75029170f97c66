// For the tests of the detail window's edits and confirmation: the candidate-lot firm of
// test_cout_firm.h with the requested lines of the issue (traut with the columns both hosts
// give it), the lots built and split by the real allocation, a window whose re-split is the
// lots' refresh, the stock facts read from the same tables, and operation passwords answered
// from a script.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "flows/autoissue/cout_det_edit.h"
#include "flows/autoissue/dout.h"
#include "flows/autoissue/test_cout_firm.h"

namespace flows::test {

// The window: the re-split is the full refresh of the lots (of one line or of all): read again
// from the stock, then split again by the allocation in refresh mode.
class SplitView : public CoutDetView {
 public:
  SplitView(rt::Session& session, Cout& cout, CoutAllocator& allocator)
      : session_(session), cout_(cout), allocator_(allocator) {}
  rt::Status resplit(int32_t hrn) override {
    resplits.push_back(hrn);
    if (auto st = cout_.RFRCOUT(hrn); !st.is_ok()) return st;
    auto rows = cout_.read_rows();
    if (!rows) return rows.error();
    rt::WorkArea* t = session_.area("traut");
    (void)allocator_.allocate(*rows, true, hrn, static_cast<int>(t->reccount()), nullptr);
    rt::WorkArea* w = session_.area("cout");
    for (size_t i = 0; i < rows->size(); ++i) {
      const CoutRow& c = (*rows)[i];
      if (auto st = w->replace({{"cant", rt::Value::numeric(c.cant)},
                                {"operat", rt::Value::character(c.operat)},
                                {"g_c1", rt::Value::numeric(c.g_c1)}},
                               rt::Scope::record(static_cast<int32_t>(i + 1)));
          !st.is_ok())
        return st;
    }
    return rt::Status::ok();
  }
  void redraw() override { ++redraws; }
  void c_tot() override { ++totals; }
  void keep_focus() override { ++focus_kept; }
  bool coutonly() const override { return only_with_quantity; }
  void reveal(int32_t line) override { revealed.push_back(line); }
  void c_tot_switching(int32_t line, bool deleting) override {
    switching.push_back(fmt::format("{} {}", line, deleting));
  }

  std::vector<int32_t> resplits, revealed;
  std::vector<std::string> switching;
  int redraws = 0, totals = 0, focus_kept = 0;
  bool only_with_quantity = false;

 private:
  rt::Session& session_;
  Cout& cout_;
  CoutAllocator& allocator_;
};

// Stock facts from the firm's stock table and the lots' stock keys.
class FirmFacts : public CoutDetFacts {
 public:
  explicit FirmFacts(rt::Session& session) : stock_(session) {}
  rt::Decimal article_stock(const rt::Decimal& artnr) override {
    auto lots = stock_.lots({artnr}, true);
    rt::Decimal total;
    if (!lots) return total;
    for (const auto& [a, ls] : *lots)
      for (const StockLot& l : ls) total += l.stoc;
    return total;
  }
  std::optional<rt::Decimal> lot_stock(const std::string& stkey) override {
    const auto it = lots.find(stkey);
    if (it == lots.end()) return std::nullopt;
    return it->second;
  }
  rt::Decimal ada_grup(const rt::Decimal& artnr) override {
    const auto it = groups.find(artnr.to_string());
    return it == groups.end() ? rt::Decimal(0) : it->second;
  }
  std::string article_subject(const rt::Decimal& artnr) override {
    return "Articol " + artnr.to_string() + " rosu";
  }
  bool has_stock_row(const rt::Decimal& artnr) override {
    auto lots = stock_.lots({artnr}, true);
    return lots && !lots->empty() && !lots->begin()->second.empty();
  }

  std::map<std::string, rt::Decimal> lots;    // stock key -> stock
  std::map<std::string, rt::Decimal> groups;  // article -> its group's minimum margin

 private:
  LocalStock stock_;
};

// Operation passwords answered from a queue (empty: refused), every call recorded.
struct ScriptedPasswords {
  ScriptedPasswords() {
    o.ulevel = 4;
    o.plcy_pw = [this](const data::PwCall& c) {
      calls.push_back(c);
      if (answers.empty()) return false;
      const bool a = answers.front();
      answers.pop_front();
      return a;
    };
  }
  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    for (const data::PwCall& c : calls) out.push_back(c.prog);
    return out;
  }
  data::OperationPasswords o;
  std::deque<bool> answers;
  std::vector<data::PwCall> calls;
};

struct LotSpec {
  int artnr;
  int lp;
  const char* prun;
  const char* stoc;
  const char* lot;
};

struct LineSpec {
  int artnr;
  const char* cant;
  const char* pftva = "10";
  const char* prvr = "10";
  const char* pvofer = "10";
};

// Article 10: three lots (10, 5 and 8 in stock, 23 in all); article 20: two (4 and 6).
inline const std::vector<LotSpec> kStock = {{10, 1, "2", "10", "L1"},
                                            {10, 2, "2.5", "5", "L2"},
                                            {10, 3, "3", "8", "L3"},
                                            {20, 1, "5", "4", "M1"},
                                            {20, 2, "4", "6", "M2"}};
// Article 10 asks 12 at 4, article 20 asks 7 at 6, both on their reference prices.
inline const std::vector<LineSpec> kLines = {{10, "12", "4", "4"}, {20, "7", "6", "6"}};

class DetailFirm {
 public:
  DetailFirm() = default;

  void make(const std::vector<LotSpec>& stock, const std::vector<LineSpec>& lines) {
    ASSERT_NO_FATAL_FAILURE(f.make());
    ASSERT_TRUE(f.session.close("traut"));
    auto fields = structure_fields(kDoutTrautStructure);
    ASSERT_TRUE(fields) << fields.error().message;
    fields->push_back({"prre", 'N', 14, 4});
    fields->push_back({"lpre", 'C', 10, 0});
    fields->push_back({"pasiv", 'L', 1, 0});
    auto t = f.session.create_table(f.dp + "traut.dbf", *fields, "traut");
    ASSERT_TRUE(t) << t.error().message;
    std::map<int, bool> articles;
    for (const LotSpec& s : stock) articles[s.artnr] = true;
    for (const auto& [a, _] : articles) f.article(a, "0", "0");
    f.place("  ", 1, "B2101");
    f.place("  ", 2, "B2102");
    f.place("  ", 3, "C1101");
    for (const LotSpec& s : stock)
      f.stock({s.artnr, "  ", s.lp, s.prun, s.stoc, s.lot, "20270101"});
    for (const LineSpec& l : lines) {
      ASSERT_TRUE(f.session.insert_into("traut", {{"artnr", rt::Value::numeric(l.artnr)},
                                                  {"cant", rt::Value::numeric(dec(l.cant))},
                                                  {"tcant_", rt::Value::numeric(dec(l.cant))},
                                                  {"pftva", rt::Value::numeric(dec(l.pftva))},
                                                  {"prvr", rt::Value::numeric(dec(l.prvr))},
                                                  {"pvofer", rt::Value::numeric(dec(l.pvofer))},
                                                  {"tva", rt::Value::numeric(19)},
                                                  {"det", rt::Value::logical(false)}}));
    }
    services.emplace(f.services(stock_, &allocator));
    cout.emplace(*services);
    ASSERT_TRUE(cout->MKCOUT(true)) << ::testing::PrintToString(f.messages.texts("ww"));
    for (const CoutRow& c : cout->rows()) facts.lots[c.stkey] = c.stoc;
    view.emplace(f.session, *cout, allocator);
  }

  CoutDetEdit editor(CoutDetEditSettings s = {}) {
    return CoutDetEdit(f.session, f.messages, passwords.o, facts, *view, std::move(s));
  }

  // The attached lots of a line, in record order.
  std::vector<CoutRow> lots(int32_t line) {
    auto rows = cout->read_rows();
    EXPECT_TRUE(rows) << rows.error().message;
    std::vector<CoutRow> out;
    if (rows)
      for (const CoutRow& c : *rows)
        if (c.hostrn == line) out.push_back(c);
    return out;
  }
  // The record of the lot `lot` of a line.
  int32_t lot_recno(int32_t line, const std::string& lot) {
    auto rows = cout->read_rows();
    EXPECT_TRUE(rows);
    for (size_t i = 0; rows && i < rows->size(); ++i)
      if ((*rows)[i].hostrn == line && (*rows)[i].lot == lot) return static_cast<int32_t>(i + 1);
    ADD_FAILURE() << "no lot " << lot << " on line " << line;
    return 0;
  }
  // The last status-line message that waited for a key.
  std::string waited() {
    const auto texts = f.messages.texts("ww");
    return texts.empty() ? std::string() : texts.back();
  }
  static std::string until_key(std::string_view text) {
    return std::string(text) + std::string(lib::kPressAKey);
  }
  rt::Decimal line_value(int32_t line, const char* field) {
    rt::WorkArea* w = f.session.area("traut");
    EXPECT_TRUE(w->go(line));
    auto v = w->value(field);
    return v && v->is_number() ? v->number() : rt::Decimal(0);
  }
  // "lot cant[f]" of each lot of a line, forced lots marked "f".
  std::vector<std::string> split(int32_t line) {
    std::vector<std::string> out;
    for (const CoutRow& c : lots(line))
      out.push_back(c.lot + " " + c.cant.to_string(0) + (c.forced ? "f" : ""));
    return out;
  }

  CoutFirm f;
  AllocationSettings settings;
  PhaseAllocator allocator{settings, false};
  LocalStock stock_{f.session};
  std::optional<CoutServices> services;
  std::optional<Cout> cout;
  FirmFacts facts{f.session};
  ScriptedPasswords passwords;
  std::optional<SplitView> view;
};

}  // namespace flows::test

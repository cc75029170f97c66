// For the engine's tests: a local data folder with the stock, initial stock, article and line
// tables of the data model (a plain local profile with stock by lot), opened shared in a
// session under the aliases the engine uses, and small readers of what the tables hold.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/documents/keys.h"
#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "runtime/session/session.h"
#include "runtime/value/ascii.h"

namespace trans::test {

// A plain local firm; `variant` "ia" keeps the sale price in the stock key.
inline sql::Profile local_profile(std::string variant = {}) {
  sql::Profile p;
  p.lotwi = 8;
  p.variant = std::move(variant);
  return p;
}

inline data::StockKeyLayout lot_layout(const sql::Profile& p = local_profile()) {
  data::StockKeyLayout l;
  l.islot = true;
  l.lotwi = p.lotwi;
  l.with_prvp = p.variant == "ia";
  return l;
}

// Makes the tables in `folder` (once, by the first caller).
inline void make_tables(const std::string& folder, const sql::Profile& p = local_profile()) {
  rt::Session s;
  for (const char* t : {"stoc", "kstoc", "fismat", "tran", "fisdoc"}) {
    const rt::Status made =
        sql::create_local_table(s, sql::test::table(t), p, sql::test::macros_for(p), folder);
    ASSERT_TRUE(made) << t << ": " << made.error().message;
  }
  s.close_all();
}

inline std::string table_path(const std::string& folder, const char* name) {
  return folder + "/" + sql::local_file_name(sql::test::table(name));
}

// Opens the tables shared: stoc, kstoc, fismat as fmdc, tran, fisdoc.
inline void open_tables(rt::Session& s, const std::string& folder) {
  const std::pair<const char*, const char*> tables[] = {{"stoc", "stoc"},
                                                        {"kstoc", "kstoc"},
                                                        {"fismat", "fmdc"},
                                                        {"tran", "tran"},
                                                        {"fisdoc", "fisdoc"}};
  for (const auto& [name, alias] : tables) {
    rt::UseOptions o;
    o.alias = alias;
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    auto w = s.use(table_path(folder, name), o);
    ASSERT_TRUE(w) << name << ": " << w.error().message;
  }
}

inline void add_article(rt::Session& s, int artnr, const std::string& dema = "ARTICOL") {
  ASSERT_TRUE(s.insert_into(
      "fmdc", {{"artnr", rt::Value::numeric(artnr)}, {"dema", rt::Value::character(dema)}}));
}

// Every row of `alias` (deleted ones too), as field name -> value.
inline std::vector<std::map<std::string, rt::Value>> rows(rt::Session& s, const char* alias) {
  std::vector<std::map<std::string, rt::Value>> out;
  rt::WorkArea* w = s.area(alias);
  EXPECT_NE(w, nullptr) << alias;
  if (!w) return out;
  auto count = w->table().refresh_count();
  const uint32_t n = count ? *count : 0;
  for (uint32_t r = 1; r <= n; ++r) {
    rt::dbf::Record rec;
    EXPECT_TRUE(w->table().read(r, rec));
    std::map<std::string, rt::Value> row;
    for (size_t i = 0; i < w->table().field_count(); ++i) {
      auto v = w->table().value(rec, i);
      EXPECT_TRUE(v);
      if (v) row[rt::ascii_lower(w->table().field(i).name)] = *v;
    }
    row["*deleted"] = rt::Value::logical(rec.deleted());
    out.push_back(std::move(row));
  }
  return out;
}

// The stock per key of `alias` (stoc or kstoc), with the number of rows per key.
struct StockView {
  std::map<std::string, rt::Decimal> qty;
  std::map<std::string, int> count;
};

inline StockView stock_of(rt::Session& s, const char* alias, const data::StockKeyLayout& l) {
  StockView v;
  for (auto& row : rows(s, alias)) {
    if (row["*deleted"].logical()) continue;
    data::StockKeyParts p{row["artnr"].number(),
                          row["tl"].text(),
                          row["lp"].number(),
                          row["prun"].number(),
                          row.count("prvp") ? row["prvp"].number() : rt::Decimal(0),
                          row["lot"].text()};
    auto k = data::stock_key(l, p);
    EXPECT_TRUE(k);
    if (!k) continue;
    v.qty[*k] += row["stoc"].number();
    ++v.count[*k];
  }
  return v;
}

// What the lines imply: per stock key, kstoc plus the moves of the live lines of `lines`
// (tran), each by the movement table.
inline std::map<std::string, rt::Decimal> implied_stock(rt::Session& s,
                                                        const data::StockKeyLayout& l,
                                                        int (*fttip)(std::string_view),
                                                        const char* lines = "tran") {
  std::map<std::string, rt::Decimal> out = stock_of(s, "kstoc", l).qty;
  for (auto& row : rows(s, lines)) {
    if (row["*deleted"].logical()) continue;
    const int m = fttip(row["fetr"].text());
    if (m == 0) continue;
    data::StockKeyParts p{row["artnr"].number(),
                          row["tl"].text(),
                          row["lp"].number(),
                          row["prun"].number(),
                          row.count("prvp") ? row["prvp"].number() : rt::Decimal(0),
                          row["lot"].text()};
    auto k = data::stock_key(l, p);
    EXPECT_TRUE(k);
    if (!k) continue;
    out[*k] += m > 0 ? row["cant"].number() : -row["cant"].number();
  }
  return out;
}

// The stock rows that differ from what the lines imply (a row of stock 0 and no lines is no
// difference), as "key: stock / implied"; and every key with more than one row.
inline std::vector<std::string> stock_differences(rt::Session& s, const data::StockKeyLayout& l,
                                                  int (*fttip)(std::string_view)) {
  std::vector<std::string> out;
  const StockView have = stock_of(s, "stoc", l);
  std::map<std::string, rt::Decimal> want = implied_stock(s, l, fttip);
  for (const auto& [k, n] : have.count) {
    if (n > 1) out.push_back(k + ": " + std::to_string(n) + " rows");
  }
  for (const auto& [k, q] : have.qty) want.emplace(k, rt::Decimal(0));
  for (const auto& [k, q] : want) {
    auto it = have.qty.find(k);
    const rt::Decimal got = it == have.qty.end() ? rt::Decimal(0) : it->second;
    if (got != q) out.push_back(k + ": " + got.to_string() + " / " + q.to_string());
  }
  return out;
}

}  // namespace trans::test

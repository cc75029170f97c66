#include "stockreports/stock_list/inventory_list.h"

#include <filesystem>
#include <map>
#include <tuple>

#include "data/sql/statement_text/dialect.h"
#include "lib/values/text_helpers.h"
#include "runtime/mem/mem_file.h"
#include "runtime/value/ascii.h"
#include "shell/settings/option_memory.h"
#include "stockreports/stock_list/offer_selection.h"

namespace stock {

namespace {

namespace fs = std::filesystem;

std::string text_of(const rt::Value& v) {
  std::string s = v.is_text() ? v.text() : std::string();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
rt::Decimal number_of(const rt::Value& v) { return v.is_number() ? v.number() : rt::Decimal(); }

// Sums of a group of stock rows.
struct Sums {
  rt::Decimal stoc, value, prices;
  long long rows = 0;
  void add(const Sums& o) {
    stoc += o.stoc;
    value += o.value;
    prices += o.prices;
    rows += o.rows;
  }
  rt::Decimal price() const {
    if (!stoc.is_zero()) return value.divide(stoc, 4);
    if (rows == 0) return rt::Decimal();
    return prices.divide(rt::Decimal(rows), 4);
  }
};

const rt::mem::Selection kInventoryVariables = rt::mem::Selection::like("li_*");

}  // namespace

std::string inventory_place(std::string_view tl, const rt::Decimal& lp, std::string_view name) {
  const std::string n = lib::trimmed(name);
  if (!n.empty()) return n;
  return "[" + rt::ascii_upper(lib::trimmed(std::string(tl))) + lp.to_string(0) + "]";
}

rt::Result<std::vector<InventoryRow>> inventory_rows(lists::ListSource& source, const FltLs& o,
                                                     std::string_view code) {
  const std::string c = lib::trimmed(std::string(code));
  if (c != "010" && c != "020" && c != "030" && c != "040") return std::vector<InventoryRow>{};
  const bool per_place = c == "010";
  auto values = offer_condition(o, 2);
  if (!values) return values.error();
  const std::string stock = o.server() && o.at_date() ? "stocy" : "stoc";
  const std::string place_cols = per_place ? ", st.tl AS tl, st.lp AS lp, st.prun AS pr, "
                                             "MAX(lp.lopa) AS lopa"
                                           : "";
  std::string text =
      "SELECT st.artnr AS artnr, nm.dema AS dema, nm.cath AS cath, nm.unma AS unma, "
      "SUM(st.stoc) AS stoc, SUM(st.stoc * st.prun) AS val, SUM(st.prun) AS sprun, "
      "COUNT(*) AS n" +
      place_cols + " FROM " + stock +
      " st JOIN fismat nm ON nm.artnr = st.artnr"
      " LEFT JOIN lpk lp ON lp.tl = st.tl AND lp.lp = st.lp"
      " LEFT JOIN grdic gr ON gr.cod = nm.grup";
  if (!values->where.empty()) text += " WHERE " + values->where;
  text += " GROUP BY st.artnr, nm.dema, nm.cath, nm.unma";
  if (per_place) text += ", st.tl, st.lp, st.prun";
  text += " ORDER BY dema, cath, artnr";
  if (per_place) text += ", tl, lp, pr";
  auto rows = source.select(sql::tomysql(o.kind(), text), *values);
  if (!rows) return rows.error();

  std::vector<InventoryRow> out;
  std::vector<Sums> sums;
  // The merging key of a row: the article (its grouped rows come one each), or its name with
  // or without the characteristic.
  std::map<std::tuple<std::string, std::string>, size_t> merged;
  for (size_t i = 0; i < rows->rows.size(); ++i) {
    InventoryRow r;
    r.artnr = number_of(rows->at(i, "artnr")).to_int64();
    r.dema = text_of(rows->at(i, "dema"));
    r.cath = text_of(rows->at(i, "cath"));
    r.unma = text_of(rows->at(i, "unma"));
    Sums s{number_of(rows->at(i, "stoc")), number_of(rows->at(i, "val")),
           number_of(rows->at(i, "sprun")), number_of(rows->at(i, "n")).to_int64()};
    if (per_place)
      r.lopa = inventory_place(text_of(rows->at(i, "tl")), number_of(rows->at(i, "lp")),
                               text_of(rows->at(i, "lopa")));
    if (c == "030" || c == "040") {
      const auto key = std::make_tuple(r.dema, c == "030" ? r.cath : std::string());
      auto it = merged.find(key);
      if (it != merged.end()) {
        sums[it->second].add(s);
        // The row of the lowest article number gives the article's fields.
        if (r.artnr < out[it->second].artnr) {
          out[it->second].artnr = r.artnr;
          out[it->second].cath = r.cath;
          out[it->second].unma = r.unma;
        }
        continue;
      }
      merged[key] = out.size();
    }
    out.push_back(std::move(r));
    sums.push_back(s);
  }
  for (size_t i = 0; i < out.size(); ++i) {
    out[i].stoc = sums[i].stoc;
    out[i].prun = sums[i].price();
  }
  return out;
}

rt::Result<bool> vzele_inventar(rt::Session& session, lists::ListSource& source, const FltLs& o,
                                std::string_view code) {
  auto rows = inventory_rows(source, o, code);
  if (!rows) return rows.error();
  if (session.used(kInventoryCursor)) (void)session.close(kInventoryCursor);
  auto made = session.create_cursor(kInventoryCursor, kInventorySchema);
  if (!made) return made.error();
  for (const InventoryRow& r : *rows) {
    rt::NameValues v = {{"dema", rt::Value::character(r.dema)},
                        {"cath", rt::Value::character(r.cath)},
                        {"artnr", rt::Value::numeric(rt::Decimal(static_cast<long long>(r.artnr)))},
                        {"unma", rt::Value::character(r.unma)},
                        {"stoc", rt::Value::numeric(r.stoc)},
                        {"prun", rt::Value::numeric(r.prun)},
                        {"lopa", rt::Value::character(r.lopa)}};
    if (rt::Status st = session.insert_into(kInventoryCursor, v); !st) return st.error();
  }
  if (rt::WorkArea* a = session.area(kInventoryCursor)) (void)a->go_top();
  return !rows->empty();
}

std::vector<lists::ListDefinition> inventory_definitions(
    const std::vector<lists::ListDefinition>& liste) {
  std::vector<lists::ListDefinition> out;
  for (const lists::ListDefinition& d : liste)
    if (rt::ascii_lower(lib::trimmed(d.host)).starts_with("inventar")) out.push_back(d);
  return out;
}

std::string inventory_option_path(const std::string& ppath) {
  return (fs::path(ppath) / shell::option_file_name("inventar", true)).string();
}

bool inventory_options_exist(const std::string& ppath) {
  std::error_code ec;
  return fs::exists(inventory_option_path(ppath), ec);
}

rt::Status save_inventory_choice(const std::string& ppath, const InventoryChoice& c) {
  const std::vector<rt::mem::Variable> vars = {{"li_tip", rt::Value::character(c.li_tip)},
                                               {"li_cod", rt::Value::character(c.li_cod)}};
  return rt::mem::save(inventory_option_path(ppath), vars, kInventoryVariables);
}

int rdmem_inventar(const std::string& ppath, const std::vector<lists::ListDefinition>& defs,
                   InventoryChoice& choice) {
  if (defs.empty()) return -1;
  if (inventory_options_exist(ppath)) {
    if (auto vars = rt::mem::restore(inventory_option_path(ppath), kInventoryVariables); vars) {
      for (const rt::mem::Variable& v : *vars) {
        if (v.is_array() || !v.value().is_text()) continue;
        if (rt::ascii_iequal(v.name, "li_tip")) choice.li_tip = lib::trimmed(v.value().text());
        if (rt::ascii_iequal(v.name, "li_cod")) choice.li_cod = lib::trimmed(v.value().text());
      }
      for (size_t i = 0; i < defs.size(); ++i)
        if (lib::trimmed(defs[i].cod) == choice.li_cod) return static_cast<int>(i);
    }
  }
  choice.li_tip = lib::trimmed(defs[0].titlu);
  choice.li_cod = lib::trimmed(defs[0].cod);
  return 0;
}

}  // namespace stock

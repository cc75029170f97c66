/*
 * Produces the inventory list: it sums the stock by SQL, merges the sums as the list code asks and
 * puts the rows into a session cursor. It also reads the list definitions from liste.dbf, writes a
 * default layout for each one that has none and remembers the last choice in an option file. The
 * code ties these together: a definition's cod selects the grouping in inventory_rows, decides on
 * the place column of the layout and is the value by which rdmem_inventar finds the remembered
 * definition again.
 */
#include "stockreports/stock_list/inventory_list.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "data/sql/statement_text/dialect.h"
#include "lib/values/text_helpers.h"
#include "runtime/dbf/table.h"
#include "runtime/mem/mem_file.h"
#include "runtime/value/ascii.h"
#include "shell/settings/option_memory.h"
#include "stockreports/stock_list/offer_selection.h"

namespace stock {

namespace {

namespace fs = std::filesystem;

// Takes off trailing blanks only, so values padded to a field's width compare equal as merging
// keys. A value that is not text, such as a null, gives an empty string.
std::string text_of(const rt::Value& v) {
  std::string s = v.is_text() ? v.text() : std::string();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
rt::Decimal number_of(const rt::Value& v) { return v.is_number() ? v.number() : rt::Decimal(); }

// Sums of a group of stock rows.
struct Sums {
  // Holds raw sums instead of an average, because averages of groups cannot be added. value is the
  // sum of quantity times price, prices the plain sum of the prices and rows the number of stock
  // rows behind them.
  rt::Decimal stoc, value, prices;
  long long rows = 0;
  void add(const Sums& o) {
    stoc += o.stoc;
    value += o.value;
    prices += o.prices;
    rows += o.rows;
  }
  // The price is weighted by quantity: 10 at 2 and 30 at 4 give 140 / 40 = 3.5. With a total stock
  // of 0, say 10 at 2 and -10 at 4, that division is impossible and the plain mean (2 + 4) / 2 = 3
  // is used.
  rt::Decimal price() const {
    if (!stoc.is_zero()) return value.divide(stoc, 4);
    if (rows == 0) return rt::Decimal();
    return prices.divide(rt::Decimal(rows), 4);
  }
};

// Enough for text between tags, where the title is placed. Quotes are not escaped, so the result
// must not go into an attribute.
std::string xml_text(std::string_view t) {
  std::string out;
  for (char c : t) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Used for both saving and restoring; an option added later needs the prefix li_ to be kept.
const rt::mem::Selection kInventoryVariables = rt::mem::Selection::like("li_*");

}  // namespace

// A supplier's place "f" 51 without a name gives "[F51]", in upper case, unlike PlaceNames::name,
// which keeps the type as it is.
std::string inventory_place(std::string_view tl, const rt::Decimal& lp, std::string_view name) {
  const std::string n = lib::trimmed(name);
  if (!n.empty()) return n;
  return "[" + rt::ascii_upper(lib::trimmed(std::string(tl))) + lp.to_string(0) + "]";
}

// Code 010 gives a row per article, place and price, 020 one per article, 030 one per name and
// characteristic, 040 one per name. Any other code gives an empty list without a query and without
// an error.
rt::Result<std::vector<InventoryRow>> inventory_rows(lists::ListSource& source, const FltLs& o,
                                                     std::string_view code) {
  const std::string c = lib::trimmed(std::string(code));
  if (c != "010" && c != "020" && c != "030" && c != "040") return std::vector<InventoryRow>{};
  const bool per_place = c == "010";
  auto values = offer_condition(o, 2);
  if (!values) return values.error();
  // Both conditions must hold for stocy; with either one missing the list reads stoc.
  const std::string stock = o.server() && o.at_date() ? "stocy" : "stoc";
  // lopa is not a grouping column, hence the MAX; a place missing from lpk gives a null and
  // inventory_place then builds the bracketed form.
  const std::string place_cols = per_place ? ", st.tl AS tl, st.lp AS lp, st.prun AS pr, "
                                             "MAX(lp.lopa) AS lopa"
                                           : "";
  // The inner join drops stock rows whose article is not in fismat, while the left joins keep rows
  // without a place name or group. The sums and the count are fetched undivided so that the merge
  // below can still add them.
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
  // Rows are appended in the order read, so this order is also that of the finished list.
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
      // Articles 12 "FIER" "6" and 15 "FIER" "8" stay two rows under 030. Under 040 the
      // characteristic is left out of the key and they become one.
      const auto key = std::make_tuple(r.dema, c == "030" ? r.cath : std::string());
      auto it = merged.find(key);
      if (it != merged.end()) {
        sums[it->second].add(s);
        // The row of the lowest article number gives the article's fields.
        if (r.artnr < out[it->second].artnr) {
          // The lowest number need not come first under 040: rows are sorted by characteristic
          // before article, and as text "10" precedes "8".
          out[it->second].artnr = r.artnr;
          out[it->second].cath = r.cath;
          out[it->second].unma = r.unma;
        }
        continue;
      }
      // Taken before the push_back below, so the size is the index the new row will get.
      merged[key] = out.size();
    }
    out.push_back(std::move(r));
    // sums runs parallel to out: both must grow together, as the same index is used for both.
    sums.push_back(s);
  }
  // Prices can be worked out only now, when every merged row has been added.
  for (size_t i = 0; i < out.size(); ++i) {
    out[i].stoc = sums[i].stoc;
    out[i].prun = sums[i].price();
  }
  return out;
}

// Returns true when the list has rows and false when it is empty, in which case the cursor exists
// without rows. The rows are read before the old cursor is closed, so a failed query leaves the
// previous list in place.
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
  // Inserting leaves the record pointer at the end; readers of the cursor start from the first
  // row.
  if (rt::WorkArea* a = session.area(kInventoryCursor)) (void)a->go_top();
  return !rows->empty();
}

// Matches the start of host without regard to case and keeps the order given; unlike
// read_inventory_definitions it does not sort.
std::vector<lists::ListDefinition> inventory_definitions(
    const std::vector<lists::ListDefinition>& liste) {
  std::vector<lists::ListDefinition> out;
  for (const lists::ListDefinition& d : liste)
    if (rt::ascii_lower(lib::trimmed(d.host)).starts_with("inventar")) out.push_back(d);
  return out;
}

rt::Result<std::vector<lists::ListDefinition>> read_inventory_definitions(
    const std::string& folder) {
  std::vector<lists::ListDefinition> out;
  const fs::path file = fs::path(folder) / "liste.dbf";
  std::error_code ec;
  // A folder without the table has no definitions, which is not an error.
  if (!fs::exists(file, ec)) return out;
  auto t = rt::dbf::Table::open(file.string(), rt::dbf::OpenMode::Shared);
  if (!t) return t.error();
  rt::dbf::Table& liste = **t;
  // A missing column or an unreadable value gives an empty value, which becomes an empty text or
  // the default number further on.
  auto field = [&](const rt::dbf::Record& rec, const char* name) -> rt::Value {
    const auto i = liste.field_index(name);
    if (!i) return {};
    auto v = liste.value(rec, *i);
    return v ? *v : rt::Value();
  };
  std::vector<std::pair<rt::Decimal, lists::ListDefinition>> rows;
  // Records of a dbf table are numbered from 1, and deleted ones stay in the file with a mark
  // until it is packed.
  for (uint32_t r = 1; r <= liste.record_count(); ++r) {
    rt::dbf::Record rec;
    if (rt::Status st = liste.read(r, rec); !st) return st.error();
    if (rec.deleted()) continue;
    lists::ListDefinition d{
        lib::trimmed(text_of(field(rec, "host"))),  lib::trimmed(text_of(field(rec, "cod"))),
        lib::trimmed(text_of(field(rec, "pvar"))),  lib::trimmed(text_of(field(rec, "titlu"))),
        lib::trimmed(text_of(field(rec, "descr"))), lib::trimmed(text_of(field(rec, "repof")))};
    if (!rt::ascii_lower(d.host).starts_with("inventar")) continue;
    rows.push_back({number_of(field(rec, "ord")), std::move(d)});
  }
  // The stable sort keeps definitions with equal ord in file order: ords 2, 1, 2 give records 2,
  // 1, 3.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& r : rows) out.push_back(std::move(r.second));
  return out;
}

rt::Status install_inventory_layouts(const std::string& folder,
                                     const std::vector<lists::ListDefinition>& defs) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (const lists::ListDefinition& d : defs) {
    if (d.repof.empty()) continue;
    const fs::path file = fs::path(folder) / (rt::ascii_lower(d.repof) + ".rlx");
    // An existing layout is never overwritten, so changes made to it by hand survive.
    if (fs::exists(file, ec)) continue;
    const bool places = d.cod == "010";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The three placeholders take, in order, the title, the heading of the place column and its
    // field. That column spans 35000 to 45500 and Stoc starts at 46000, so the other columns keep
    // their positions with or without it.
    out << fmt::format(R"X(<report platform="WINDOWS">
  <header paper="A4"/>
  <band type="title" height="2200">
    <label x="0" y="0" w="60000" h="2000" size="12" bold="true">{}</label>
  </band>
  <band type="pageheader" height="2000">
    <label x="0" y="0" w="30000" h="1800" size="8" bold="true">Denumire</label>
    <label x="30500" y="0" w="4000" h="1800" size="8" bold="true">UM</label>
{}    <label x="46000" y="0" w="9000" h="1800" size="8" bold="true" align="right">Stoc</label>
    <label x="55500" y="0" w="9000" h="1800" size="8" bold="true" align="right">Pret</label>
    <label x="65000" y="0" w="10000" h="1800" size="8" bold="true" align="right">Valoare</label>
  </band>
  <band type="detail" height="1600">
    <field x="0" y="0" w="30000" h="1500" size="8" expr="alltrim(dema)+' '+alltrim(cath)"/>
    <field x="30500" y="0" w="4000" h="1500" size="8" expr="unma"/>
{}    <field x="46000" y="0" w="9000" h="1500" size="8" expr="stoc" type="n" picture="9999999.999" align="right"/>
    <field x="55500" y="0" w="9000" h="1500" size="8" expr="prun" type="n" picture="999999.9999" align="right"/>
    <field x="65000" y="0" w="10000" h="1500" size="8" expr="round(stoc*prun,2)" type="n" picture="99999999.99" align="right"/>
  </band>
</report>
)X",
                       xml_text(d.titlu.empty() ? "Lista inventar" : d.titlu),
                       places ? "    <label x=\"35000\" y=\"0\" w=\"10500\" h=\"1800\" size=\"8\" "
                                "bold=\"true\">Loc_p</label>\n"
                              : "",
                       places ? "    <field x=\"35000\" y=\"0\" w=\"10500\" h=\"1500\" size=\"8\" "
                                "expr=\"lopa\"/>\n"
                              : "");
    // Closing writes out the buffer, so the test after it catches a failed write as well as a file
    // or folder that could not be created.
    out.close();
    if (!out)
      return rt::Error(rt::err::kFileAccessDenied,
                       fmt::format("Nu se poate scrie fisierul {}", file.string()));
  }
  return {};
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

// Returns the index of the remembered definition, or -1 with choice untouched when there are none.
// Only li_cod is searched for; li_tip keeps the saved title even if the definition now has
// another.
int rdmem_inventar(const std::string& ppath, const std::vector<lists::ListDefinition>& defs,
                   InventoryChoice& choice) {
  if (defs.empty()) return -1;
  if (inventory_options_exist(ppath)) {
    if (auto vars = rt::mem::restore(inventory_option_path(ppath), kInventoryVariables); vars) {
      for (const rt::mem::Variable& v : *vars) {
        // A variable that is skipped or absent leaves the caller's value in choice, and that value
        // then takes part in the search.
        if (v.is_array() || !v.value().is_text()) continue;
        if (rt::ascii_iequal(v.name, "li_tip")) choice.li_tip = lib::trimmed(v.value().text());
        if (rt::ascii_iequal(v.name, "li_cod")) choice.li_cod = lib::trimmed(v.value().text());
      }
      for (size_t i = 0; i < defs.size(); ++i)
        if (lib::trimmed(defs[i].cod) == choice.li_cod) return static_cast<int>(i);
    }
  }
  // Reached when the file is missing or unreadable and also when the saved code is no longer among
  // the definitions; the first one then replaces both values.
  choice.li_tip = lib::trimmed(defs[0].titlu);
  choice.li_cod = lib::trimmed(defs[0].cod);
  return 0;
}

}  // namespace stock

/*
 * Describes the tables a stock card works with, one item per alias, and keeps a small text log of
 * step times. The constructor first joins all names into f_list_, then fills the items from
 * kAliases, and last sorts them into the lists of side 1 and side 2 that side() reads. That order
 * matters, because each step uses the result of the one before.
 */
#include "stockreports/card_environment/card_catalogue.h"

#include <fmt/format.h>

#include "runtime/value/ascii.h"

namespace stock {

namespace {

// The card's aliases: table, order ("nk" and "tnk" the key tags), server view, side.
struct AliasRow {
  const char* alias;
  const char* table;
  const char* od;
  const char* view;
  int pg;
};
constexpr AliasRow kAliases[] = {
    {"valuta", "valuta", "valuta", "", 0},
    {"intrfac", "intrfac", "", "", 0},
    {"unma", "unma", "unma", "", 0},
    {"lopa", "lopa", "lp", "", 0},
    {"lopae", "lopae", "", "", 2},
    {"fmlopa", "lopa", "lp", "", 0},
    {"dfur", "fur", "dcod", "FUR02", 0},
    {"dcli", "cli", "dcod", "CLI02", 0},
    {"cli", "cli", "codi", "CLI02", 2},
    {"tdcli", "cli", "dcod", "CLI02", 2},
    {"lopad", "lopa", "lp", "", 2},
    {"lopaed", "lopae", "lp", "", 2},
    {"scoco", "scoco", "codi", "", 2},
    {"fur", "fur", "codi", "FUR02", 2},
    {"lopas", "lopa", "lp", "", 2},
    {"lopaes", "lopae", "lp", "", 2},
    {"fisdoc", "fisdoc", "tnk", "FISDOC02", 2},
    {"tran", "tran", "nk", "TRAN02", 2},
    {"kstoc", "kstoc", "nk", "KSTOC02", 1},
    {"lpk", "lpk", "ci", "", 1},
    {"stoc", "stoc", "nk", "STOC02", 1},
    {"grdic", "grdic", "cod", "", 1},
    {"stnoskip", "stoc", "nk", "STOC02", 1},
    {"fmdc", "fismat", "dc", "FISMAT02", 1},
};

bool in_list(std::string_view list, std::string_view name) {
  // The commas make whole names match: "cli" is not found in ",dcli,". A list must therefore begin
  // and end with a comma for its first and last names to be found.
  return rt::ascii_lower(list).find("," + rt::ascii_lower(name) + ",") != std::string::npos;
}

}  // namespace

// Case is ignored because fill() writes the plain table name in upper case.
bool CardItem::is_view() const { return !rt::ascii_iequal(vname, table); }

CardCatalogue::CardCatalogue(CardCatalogueOptions options, bool nofill)
    : options_(std::move(options)) {
  for (const AliasRow& a : kAliases) f_list_ += std::string(a.alias) + ",";
  for (const std::string& t : options_.scanner_tables) f_list_ += t + ",";
  if (!nofill) {
    for (const AliasRow& a : kAliases) fill(a.alias);
    for (const std::string& t : options_.scanner_tables) fill(t);
  }
  for (const CardItem& i : items_) {
    // A further alias of a listed table stays off both sides: stnoskip lies over stoc, which is an
    // alias itself.
    if (i.dupli) continue;
    if (i.pg == 1) r1_list_ += i.alias + ",";
    if (i.pg == 2) r2_list_ += i.alias + ",";
  }
}

const CardItem* CardCatalogue::get(std::string_view alias) const {
  for (const CardItem& i : items_) {
    if (rt::ascii_iequal(i.alias, alias)) return &i;
  }
  return nullptr;
}

std::vector<const CardItem*> CardCatalogue::side(int pg) const {
  std::vector<const CardItem*> out;
  // Any `pg` other than 1 gives side 2.
  const std::string& list = pg == 1 ? r1_list_ : r2_list_;
  for (const CardItem& i : items_) {
    if (in_list(list, i.alias)) out.push_back(&i);
  }
  return out;
}

void CardCatalogue::fill(std::string_view alias) {
  for (const std::string& t : options_.scanner_tables) {
    // A scanner table gets no item, even if kAliases has its name; it is only named in f_list_.
    if (rt::ascii_iequal(t, alias)) return;
  }
  const AliasRow* row = nullptr;
  for (const AliasRow& a : kAliases) {
    if (rt::ascii_iequal(a.alias, alias)) row = &a;
  }
  // An unknown alias is passed over, and one already filled is not added twice.
  if (row == nullptr || get(alias) != nullptr) return;
  CardItem i;
  i.alias = row->alias;
  i.table = row->table;
  const std::string od = row->od;
  i.od = od == "nk" ? options_.nk : od == "tnk" ? options_.tnk : od;
  // With `issqs` dfur is named FUR02, without it FUR. An alias with no view, such as unma, is UNMA
  // in both cases.
  i.vname = options_.issqs && *row->view ? std::string(row->view) : rt::ascii_upper(i.table);
  i.nd = in_list(nd_list(), i.table);
  i.dupli = in_list(f_list_, i.table) && !rt::ascii_iequal(i.table, i.alias);
  i.pg = row->pg;
  items_.push_back(std::move(i));
}

void TimingLog::start(double now_seconds) {
  start_ = now_seconds;
  text_.clear();
}

const std::string& TimingLog::cww(std::string_view alias, double now_seconds) {
  // Started at 10 and called at 12.5 for stoc, this adds "  2.50s    stoc" and a carriage return.
  // The reference returned is to the log's own text, which the next call extends.
  text_ += fmt::format("{:6.2f}s{:>8}\r", now_seconds - start_, alias);
  return text_;
}

}  // namespace stock

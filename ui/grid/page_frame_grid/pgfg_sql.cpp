/*
 * Turns a grid's declaration rows into the clauses of a SELECT. pgfg_mksqls runs the steps in a
 * fixed order: tables from the row aliases, joins by looking up pairs of those tables in
 * kRelations, then the field list, which has to know the tables the join step could not connect.
 * SqlParts carries the result from step to step. A stock key too narrow for its field ends the
 * build before cflds, cfrom and cjoin are written. Afterwards a host may change a join type with
 * pgfg_setjoin and have the FROM clause written again by pgfg_wher2join.
 */
#include "ui/grid/page_frame_grid/pgfg_sql.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "runtime/value/ascii.h"

namespace grid {
namespace {

// Names are compared exactly with lower-cased aliases, so they are written in lower case here. The
// conditions use the short names that pgfg_shal gives, and the two must be changed together. Which
// table stands second matters too: pgfg_setjoin finds a join by it.
struct Relation {
  std::string_view first, second;
  // Text conditions are used as they stand. The two key kinds leave text empty, because their
  // condition depends on field widths or on the stock key and is put together in pgfg_mksqljoin.
  enum class Kind { Text, DocumentKey, StockKey } kind;
  std::string_view text;
};

using K = Relation::Kind;

// The known relations, in the order they are tried.
constexpr std::array kRelations = {
    Relation{"mg4tr", "tran_rx", K::Text, "mt.nrdo=tr.nrdo and mt.no_=tr.no"},
    Relation{"mg4tr_log", "tran_rx", K::Text, "ml.nrdo1=tr.nrdo and ml.no_=tr.no"},
    Relation{"mg3tr", "tran", K::Text, "mt.nrdo=tr.nrdo and mt.no_=tr.no"},
    Relation{"mg3tr_log", "tran", K::Text, "ml.nrdo1=tr.nrdo and ml.no_=tr.no"},
    Relation{"mg1tr", "tran", K::Text, "mt.nrdo=tr.nrdo and mt.no_=tr.no"},
    Relation{"mg1tr_log", "tran", K::Text, "ml.nrdo1=tr.nrdo and ml.no_=tr.no"},
    Relation{"fmdc", "grdic", K::Text, "gr.cod=nm.grup"},
    Relation{"tran", "fisdoc", K::DocumentKey, ""},
    Relation{"tran_rx", "fisdoc", K::DocumentKey, ""},
    Relation{"fismat", "tran", K::Text, "tr.artnr=nm.artnr"},
    Relation{"fismat", "tran_rx", K::Text, "tr.artnr=nm.artnr"},
    Relation{"fmdc", "stoc", K::Text, "st.artnr=nm.artnr"},
    Relation{"tran", "fma", K::Text, "tr.artnr=nm.artnr"},
    Relation{"stoc", "kstoc", K::StockKey, ""},
    Relation{"fisdoc", "fur", K::Text, "fu.codi=fd.surs"},
    Relation{"fisdoc", "cli", K::Text, "cl.codi=fd.dest"},
    Relation{"tran", "lpk", K::Text, "lpk.tl+str(lpk.lp,5)=tr.tl+str(tr.lp,5)"},
    Relation{"mg4tr", "lpk", K::Text, "lpk.tl=mt.tl and lpk.lp=mt.lp"},
    Relation{"stoc", "lpk", K::Text, "lpk.tl+str(lpk.lp,5)=st.tl+str(st.lp,5)"},
    Relation{"fisdoc", "scoco", K::Text, "sc.codi=fd.dest"},
    Relation{"fisdoc", "xsurs", K::Text, "xs.surs=fd.surs and xs.td=fd.td"},
    Relation{"fisdoc", "xdest", K::Text, "xd.dest=fd.dest and xd.td=fd.td"},
    Relation{"fisdoc", "pdest", K::Text, "pd.dest=fd.dest and pd.td=fd.td"},
};

// Such a row, for example with alias "<>" or "<[N(10,3)]>", holds an expression and names no
// table, so it adds nothing to FROM.
bool computed(std::string_view alias) { return alias.starts_with("<>") || alias.starts_with("<["); }

// Case carries meaning in the declarations: an upper-case source is named after its caption, and
// an upper-case alias is opened from the data folder. An empty text counts as lower case.
bool upper_first(std::string_view s) { return !s.empty() && s.front() >= 'A' && s.front() <= 'Z'; }

std::string upper(std::string_view s) {
  std::string out(s);
  // The cast is needed because toupper is undefined for negative values, which a plain char above
  // 127 may be.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Lower-casing makes TRAN and tran the same table. The result is empty when both the row and
// grsource are.
std::string row_alias(const PgfgRow& row, const PgfgBuild& b) {
  return rt::ascii_lower(row.alias.empty() ? b.grsource : std::string_view(row.alias));
}

int index_of(const std::vector<FromEntry>& afrom, std::string_view alias) {
  for (size_t i = 0; i < afrom.size(); ++i)
    if (afrom[i].alias == alias) return static_cast<int>(i);
  return -1;
}

// FROM entries carry their separating comma, as in "tran tr,". All commas are dropped, so an entry
// must not need one inside; callers put the separators back themselves.
std::string bare(std::string_view text) {
  std::string out;
  for (const char c : text)
    if (c != ',') out += c;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The guard is needed because calling an empty std::function throws. The 0 it gives instead passes
// both width checks as unknown.
int width_of(const PgfgBuild& b, std::string_view table, std::string_view field) {
  return b.field_width ? b.field_width(table, field) : 0;
}

// The document key over `sn`, its number in `width` positions.
std::string doc_key(std::string_view sn, int width) {
  return "left(" + std::string(sn) + ".fetr,2)+" + std::string(sn) + ".fldo+str(" +
         std::string(sn) + ".nrdo," + std::to_string(width) + ")";
}

// Every STR(m.<field>,<n>...) of the stock key whose field is wider than n in `table`: the
// message that refuses the key; empty when the key fits.
std::string narrow_stock_key(const PgfgBuild& b, std::string_view table) {
  // Lower-cased so that STR(M.PRET,14,4) is found too; the message below still quotes the key as
  // it was written.
  const std::string mk = rt::ascii_lower(b.mk);
  for (size_t at = mk.find("str(m."); at != std::string::npos; at = mk.find("str(m.", at + 1)) {
    const size_t f = at + 6;
    size_t e = f;
    while (e < mk.size() && (std::isalnum(static_cast<unsigned char>(mk[e])) || mk[e] == '_')) ++e;
    // Without a comma right after the name no width is given, so there is nothing to compare.
    if (e >= mk.size() || mk[e] != ',') continue;
    size_t n = e + 1, ne = n;
    while (ne < mk.size() && std::isdigit(static_cast<unsigned char>(mk[ne]))) ++ne;
    // At most four digits go on to stoi, which keeps the number within range.
    if (ne == n || ne - n > 4) continue;
    const int key_width = std::stoi(mk.substr(n, ne - n));
    const std::string field = mk.substr(f, e - f);
    const int w = width_of(b, table, field);
    // For STR(m.pret,14,4) the key width is 14: a field of 14 digits passes and one of 16 is
    // refused. The number of decimals is not looked at.
    if (w > key_width)
      return "Cheia stocului " + std::string(b.mk) + " este prea ingusta pentru campul " +
             std::string(table) + "." + field + " (" + std::to_string(w) + " cifre)";
  }
  return {};
}

}  // namespace

// Most rules take a prefix, so fisdoc1 is fd and fma01 is nm. The result is used both as the
// table's alias in FROM and before its fields, so the same table must get the same answer
// throughout a build.
std::string pgfg_shal(std::string_view table, bool server) {
  const std::string t = rt::ascii_lower(table);
  if (t.starts_with("fisdoc")) return "fd";
  if (t.starts_with("tran_rx") || t.starts_with("tran")) return "tr";
  if (t.starts_with("fismat") || t.starts_with("fma") || t.starts_with("fmdc")) return "nm";
  if (t.starts_with("fur")) return "fu";
  if (t.starts_with("cli")) return "cl";
  if (t.starts_with("scoco")) return "sc";
  if (t.starts_with("xsurs")) return "xs";
  if (t.starts_with("xdest")) return "xd";
  if (t.starts_with("pdest")) return "pd";
  if (t.starts_with("stoc")) return "st";
  if (t.starts_with("kstoc")) return "ks";
  if (server && t.starts_with("grdic")) return "gr";
  // Whole names here: mg1tr_log has to get past this line to reach ml, and mg4trx keeps its own
  // name.
  if (t == "mg1tr" || t == "mg3tr" || t == "mg4tr") return "mt";
  if (t == "mg1tr_log" || t == "mg3tr_log" || t == "mg4tr_log") return "ml";
  if (t.starts_with("paleti")) return "pl";
  if (t.starts_with("mg1fd") || t == "mg3fd" || t == "mg4fd") return "mf";
  // A table without a rule is its own short name in lower case, so Valuta is listed as "valuta
  // valuta".
  return t;
}

std::string pgfg_mksqlflds(const std::vector<PgfgRow>& rows, const PgfgBuild& b,
                           const std::vector<std::string>& left_out) {
  std::vector<std::string> items;
  for (const PgfgRow& r : rows) {
    if (computed(r.alias)) {
      items.push_back(r.source + " as " + upper(r.caption));
      continue;
    }
    const std::string alias = row_alias(r, b);
    if (std::find(left_out.begin(), left_out.end(), alias) != left_out.end()) continue;
    const std::string item = pgfg_shal(alias, b.server) + "." + r.source;
    // The source PRUN with the caption kprun gives "nm.PRUN as KPRUN", while denu stays "nm.denu"
    // whatever its caption.
    items.push_back(upper_first(r.source) ? item + " as " + upper(r.caption) : item);
  }
  std::string out = "select ";
  for (size_t i = 0; i < items.size(); ++i) out += items[i] + (i + 1 < items.size() ? ", " : " ");
  // Done on the finished text, so computed expressions are covered: "<>.x" becomes "x". Each pass
  // shortens the text, so the loop ends.
  for (size_t at = out.find("<>."); at != std::string::npos; at = out.find("<>.")) out.erase(at, 3);
  return out;
}

std::vector<FromEntry> pgfg_mksqlfrom(const std::vector<PgfgRow>& rows, const PgfgBuild& b) {
  std::vector<FromEntry> afrom;
  for (const PgfgRow& r : rows) {
    if (computed(r.alias)) continue;
    const std::string alias = row_alias(r, b);
    // The first row that names a table decides its entry: after "tran", a later "TRAN" adds
    // nothing and does not move the table to the data folder.
    if (alias.empty() || index_of(afrom, alias) >= 0) continue;
    // The spelling as declared is needed once more, because alias has already lost the case that
    // tells a data-folder table.
    const std::string_view declared = r.alias.empty() ? b.grsource : std::string_view(r.alias);
    FromEntry e;
    e.alias = alias;
    const std::string sn = pgfg_shal(alias, b.server);
    e.text = upper_first(declared) ? "(m.dpath+'" + alias + "') " + sn : alias + " " + sn;
    afrom.push_back(std::move(e));
  }
  for (size_t i = 0; i < afrom.size(); ++i) afrom[i].text += i + 1 < afrom.size() ? "," : "";
  return afrom;
}

rt::Result<std::vector<std::string>> pgfg_mksqljoin(SqlParts& parts, const PgfgBuild& b,
                                                    lib::Messages& messages) {
  // Joins and marks of an earlier build are cleared first, so the same parts can be built again.
  parts.ajoin.clear();
  for (FromEntry& e : parts.afrom) e.joined = false;
  int counter = 1;
  for (const Relation& rel : kRelations) {
    const int first = index_of(parts.afrom, rel.first);
    const int second = index_of(parts.afrom, rel.second);
    if (first < 0 || second < 0) continue;
    std::string condition(rel.text);
    if (rel.kind == K::DocumentKey) {
      // With no width known this gives 7; with 8 for fisdoc alone it gives 8. One width serves
      // both sides, since str() pads to it and keys of different lengths would not match.
      const int width =
          std::max({7, width_of(b, rel.first, "nrdo"), width_of(b, "fisdoc", "nrdo")});
      condition = doc_key("tr", width) + "=" + doc_key("fd", width);
    } else if (rel.kind == K::StockKey) {
      // Both tables are checked, as the field may be wider in one than in the other. On refusal
      // the joins already added stay in ajoin.
      for (const std::string_view table : {rel.first, rel.second}) {
        std::string refused = narrow_stock_key(b, table);
        if (!refused.empty()) return rt::Error(rt::err::kNumericOverflow, std::move(refused));
      }
      condition = stock_key("st", b.mk) + "=" + stock_key("ks", b.mk);
    }
    // This call marks the two entries as joined; the check below relies on it. The relation
    // table's order, not the rows', sets the order of the joins.
    addjoin(parts, counter, std::move(condition), parts.afrom[first].alias,
            parts.afrom[second].alias, first, second);
  }
  std::vector<std::string> unjoined;
  if (parts.afrom.size() < 2) return unjoined;
  for (const FromEntry& e : parts.afrom) {
    if (e.joined) continue;
    messages.ww(-1, e.alias + "." + e.alias + " not joined!");
    unjoined.push_back(e.alias);
  }
  return unjoined;
}

rt::Result<std::vector<std::string>> pgfg_mksqls(SqlParts& parts, const std::vector<PgfgRow>& rows,
                                                 const PgfgBuild& b, lib::Messages& messages) {
  parts.afrom = pgfg_mksqlfrom(rows, b);
  auto joined = pgfg_mksqljoin(parts, b, messages);
  if (!joined) return joined.error();
  std::vector<std::string> left_out = std::move(*joined);
  // When nothing joins, all the tables have been reported. The first one is taken back so that the
  // statement still has a table: tran with valuta leaves out just valuta.
  if (parts.ajoin.empty() && !parts.afrom.empty()) std::erase(left_out, parts.afrom.front().alias);
  parts.left_out = left_out;
  parts.cflds = pgfg_mksqlflds(rows, b, left_out);
  parts.cfrom.clear();
  parts.cjoin.clear();
  if (parts.wher_join && parts.afrom.size() > 1) {
    pgfg_wher2join(parts);
    // pgfg_wher2join changes nothing without joins, so the clause for the single remaining table
    // is written here.
    if (parts.ajoin.empty()) parts.cfrom = "from " + bare(parts.afrom.front().text) + " ";
    parts.cjoin = "wher .t. ";
    return left_out;
  }
  // The commas are set afresh because a table left out may have stood anywhere in the list: "tran
  // tr,", "valuta valuta," and "fisdoc fd" become "from tran tr,fisdoc fd ".
  std::vector<std::string> kept;
  for (const FromEntry& e : parts.afrom)
    if (std::find(left_out.begin(), left_out.end(), e.alias) == left_out.end())
      kept.push_back(bare(e.text));
  if (!kept.empty()) {
    parts.cfrom = "from ";
    for (size_t i = 0; i < kept.size(); ++i)
      parts.cfrom += kept[i] + (i + 1 < kept.size() ? "," : " ");
  }
  if (!parts.ajoin.empty()) {
    parts.cjoin = "where ";
    for (size_t i = 0; i < parts.ajoin.size(); ++i)
      parts.cjoin += (i > 0 ? " and " : "") + parts.ajoin[i].condition;
    parts.cjoin += " ";
  }
  return left_out;
}

// Changes the first match and stops. The text in cfrom stays as it was until pgfg_wher2join is
// called.
bool pgfg_setjoin(SqlParts& parts, std::string_view alias, std::string_view type) {
  const std::string want = rt::ascii_lower(alias);
  for (Join& j : parts.ajoin)
    if (rt::ascii_lower(j.second) == want) {
      j.type = std::string(type);
      return true;
    }
  return false;
}

void pgfg_wher2join(SqlParts& parts) {
  if (parts.ajoin.empty()) return;
  parts.cfrom = wher2join(parts);
  parts.cjoin = "wher .t. ";
}

}  // namespace grid

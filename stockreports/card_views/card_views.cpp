/*
 * Builds the SQL text of the stock card's views and creates those missing from the container. User
 * input never enters the text: it names parameters as ?m.<name>, which CardViewParameters supplies
 * by name when a statement is executed. The table kViews ties each view to its catalogue table,
 * and chkdbc goes from there through card_view_sql to creaview.
 */
#include "stockreports/card_views/card_views.h"

#include <fmt/format.h>

#include "data/sql/views/creaview.h"
#include "runtime/value/ascii.h"

namespace stock {

// The order of the replacements matters: "!" is doubled first, or it would double the escapes
// added after it, and blanks become "%" last, or those would be escaped as typed ones. The text
// "50% a_b" ends as "%50!%%A!_B%". An empty text gives "%%", which matches any column value but
// null.
std::string card_pattern(std::string_view column, std::string_view param) {
  return fmt::format(
      "upper({}) like concat('%',replace(replace(replace(replace(upper(trim(?m.{})),'!','!!'),"
      "'%','!%'),'_','!_'),' ','%'),'%') escape '!'",
      column, param);
}

// A filter that is off makes its own condition true. With the left joins of stock_rows, a row
// without a group or place therefore stays until that filter is on, when its null name fails the
// match. The statement must use the aliases m, g and l.
std::string card_article_conditions() {
  return fmt::format(
      "?m.booted and (not ?m.ntdema or {}) and (not ?m.ntg or {}) and (not ?m.ntlp or {})",
      card_pattern("concat(m.dema,m.cath)", "dema"), card_pattern("g.den", "grupa"),
      card_pattern("l.lopa", "lopa"));
}

namespace {

std::string matches(std::string_view column, std::string_view param) {
  return card_pattern(column, param);
}

// The line fields of tran under `alias`, the kind left out (the views give their own).
std::string line_fields(const sql::Vztru& catalogue, std::string_view alias) {
  std::string out;
  const sql::VZ_ACTSTRU* tran = catalogue.get("TRAN");
  if (tran == nullptr) return out;
  for (const lib::DB_FIELD& f : tran->fields.fields()) {
    const std::string name = rt::ascii_lower(f.name);
    if (name == "fetr") continue;
    // The comma leads because the list directly follows the kind column; an empty list then still
    // leaves a valid select.
    out += fmt::format(",{}.{}", alias, name);
  }
  return out;
}

// Both halves take the same field list, read from TRAN, so the columns of the union line up;
// tran_tsi must have those fields as well. The join to fisdoc drops a line without a header, while
// a line without a known place stays as long as ntlp is off.
std::string tran02(const sql::Vztru& catalogue) {
  auto half = [&](std::string_view table, std::string_view kind) {
    return fmt::format(
        "select {} as fetr{},f.data as fdata,l.lopa as lopa from {} t join fisdoc f on "
        "f.fetr=t.fetr and f.fldo=t.fldo and f.nrdo=t.nrdo left join lpk l on l.tl=t.tl and "
        "l.lp=t.lp where t.artnr=?m.artnr and (not ?m.ntlp or {})",
        kind, line_fields(catalogue, "t"), table, matches("l.lopa", "lopa"));
  };
  // The two halves of a transfer line share date and number, so the kind decides and "tsi" comes
  // before "tso".
  return half("tran", "case when t.fetr='ts' then 'tso' else t.fetr end") + " union all " +
         half("tran_tsi", "'tsi'") + " order by fdata,no,fetr";
}

// The place filter and the stock-row condition are separate: with fullnm and ntlp both on, an
// article still needs a stock row in a matching place.
std::string fismat02() {
  // One row per article: the place condition asks for any stock row of the article in a
  // matching place.
  return fmt::format(
      "select m.* from fismat m left join grdic g on g.cod=m.grup where ?m.booted and (not "
      "?m.ntdema "
      "or {}) and (not ?m.ntg or {}) and (not ?m.ntlp or exists (select 1 from stoc s join lpk l "
      "on "
      "l.tl=s.tl and l.lp=s.lp where s.artnr=m.artnr and {})) and (?m.fullnm or exists (select 1 "
      "from stoc s where s.artnr=m.artnr)) order by m.artnr",
      matches("concat(m.dema,m.cath)", "dema"), matches("g.den", "grupa"),
      matches("l.lopa", "lopa"));
}

// The joins only serve the filters; the columns are those of the stock table alone. A
// zero_condition of false leaves nstz without effect.
std::string stock_rows(std::string_view table, bool zero_condition) {
  return fmt::format(
      "select s.* from {} s left join fismat m on m.artnr=s.artnr left join grdic g on "
      "g.cod=m.grup left join lpk l on l.tl=s.tl and l.lp=s.lp where {}{} order by s.artnr",
      table, card_article_conditions(), zero_condition ? " and (not ?m.nstz or s.stoc<>0)" : "");
}

// The headers of the article's documents, as a list of keys the article's lines give.
constexpr std::string_view kArticleDocuments =
    "select t.fetr,t.fldo,t.nrdo from tran t where t.artnr=?m.artnr";

// Testing the key against a list, not joining the lines, gives a document once even if it has
// several lines of the article.
std::string fisdoc02() {
  return fmt::format(
      "select f.* from fisdoc f where (f.fetr,f.fldo,f.nrdo) in ({}) order by f.data",
      kArticleDocuments);
}

// For a transfer, dest holds a dealer code, so it is compared with dcod and not codi: a transfer
// to 30 finds the dealer whose dcod is 30, not the client whose codi is 30. A client reached both
// ways is listed once.
std::string cli02() {
  return fmt::format(
      "select c.* from cli c where c.codi in (select f.dest from fisdoc f where "
      "(f.fetr='va' or (f.fetr='to' and f.td='c')) and (f.fetr,f.fldo,f.nrdo) in ({})) or "
      "(c.deal and c.dcod in (select f.dest from fisdoc f where f.fetr='ts' and f.td='c' and "
      "(f.fetr,f.fldo,f.nrdo) in ({}))) order by c.codi",
      kArticleDocuments, kArticleDocuments);
}

std::string fur02() {
  return fmt::format(
      "select u.* from fur u where u.codi in (select f.surs from fisdoc f where (f.fetr='re' or "
      "(f.fetr='ti' and f.td='f')) and (f.fetr,f.fldo,f.nrdo) in ({})) order by u.codi",
      kArticleDocuments);
}

struct ViewDef {
  const char* name;
  const char* table;
};
// This order is also the one card_view_names gives.
constexpr ViewDef kViews[] = {
    {"TRAN02", "Tran"},   {"FISDOC02", "Fisdoc"}, {"FISMAT02", "Fismat"}, {"STOC02", "Stoc"},
    {"KSTOC02", "Kstoc"}, {"CLI02", "Cli"},       {"FUR02", "Fur"},
};

const ViewDef* find_view(std::string_view name) {
  for (const ViewDef& v : kViews) {
    if (rt::ascii_iequal(v.name, name)) return &v;
  }
  return nullptr;
}

}  // namespace

std::optional<rt::Value> CardViewParameters::value(std::string_view name) const {
  std::string n = rt::ascii_lower(name);
  // The prefix is cut after lowering, so "M.ARTNR" also finds artnr.
  if (n.starts_with("m.")) n.erase(0, 2);
  const struct {
    const char* name;
    bool value;
  } switches[] = {{"ntdema", ntdema}, {"ntg", ntg},   {"ntlp", ntlp},
                  {"booted", booted}, {"nstz", nstz}, {"fullnm", fullnm}};
  for (const auto& s : switches) {
    if (n == s.name) return rt::Value::logical(s.value);
  }
  if (n == "dema") return rt::Value::character(dema);
  if (n == "grupa") return rt::Value::character(grupa);
  if (n == "lopa") return rt::Value::character(lopa);
  if (n == "artnr") return rt::Value::numeric(artnr);
  return std::nullopt;
}

// The lookup holds a pointer to this object, not a copy: it gives the values of the moment it is
// called, and the object must outlive it.
rt::odbc::ParameterLookup CardViewParameters::lookup() const {
  return [this](std::string_view name) { return value(name); };
}

const std::vector<std::string>& card_view_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const ViewDef& v : kViews) out.emplace_back(v.name);
    return out;
  }();
  return names;
}

std::string card_view_table(std::string_view view) {
  const ViewDef* v = find_view(view);
  return v ? rt::ascii_lower(v->table) : std::string();
}

rt::Result<std::string> card_view_sql(std::string_view view, const sql::Vztru& catalogue) {
  const ViewDef* v = find_view(view);
  if (v == nullptr) {
    return rt::Error(rt::err::kFileNotFound,
                     fmt::format("{} is not a view of the stock card", view));
  }
  // The spelling from kViews is used, so the exact comparisons below also work for a name given in
  // another case.
  const std::string name = v->name;
  if (name == "TRAN02") return tran02(catalogue);
  if (name == "FISDOC02") return fisdoc02();
  if (name == "FISMAT02") return fismat02();
  if (name == "STOC02") return stock_rows("stoc", true);
  if (name == "KSTOC02") return stock_rows("kstoc", false);
  if (name == "CLI02") return cli02();
  // find_view has admitted only names in kViews, so FUR02 is what remains. A view added there
  // needs its own branch above, or it would get the suppliers' statement.
  return fur02();
}

rt::Result<bool> chkdbc(rt::odbc::Connection& connection, const std::string& dbc_path,
                        const sql::Vztru& catalogue, std::string_view view) {
  const ViewDef* v = find_view(view);
  // An unknown name ends here as false, whereas card_view_sql would return an error for it.
  if (v == nullptr) return false;
  auto statement = card_view_sql(view, catalogue);
  if (!statement) return statement.error();
  sql::ViewSpec spec;
  spec.view = v->name;
  spec.sql = *statement;
  spec.logicals = v->table;
  return sql::creaview(connection, dbc_path, spec, &catalogue);
}

}  // namespace stock

/*
 * Builds the text of a remote view by joining pieces chosen from the table name. key_condition
 * looks the name up in a constant table, cv_from and cv_flds handle the two joined tables, and
 * view_select puts the pieces together after checking the name. view_definition wraps that query
 * in the CREATE command. Nothing is kept between calls, and the variables stay in the text as ?m.
 * parameters.
 */
#include "data/sql/views/view_sql.h"

#include <array>

#include "data/sql/statement_text/names.h"
#include "runtime/value/ascii.h"

namespace sql {
namespace {

struct KeyRow {
  std::string_view table;
  bool whole;  // matched by the whole name, else by its beginning
  std::string_view condition;
};

constexpr std::string_view kDocument = "fetr=(?m.fetr) and fldo=(?m.fldo) and nrdo=(?m.nrdo)";
// Differs from kDocument only in comparing fetr with the first two characters of the variable.
constexpr std::string_view kHeader = "fetr=left(?m.fetr,2) and fldo=(?m.fldo) and nrdo=(?m.nrdo)";
constexpr std::string_view kPartner = "codi=?m.codi";
constexpr std::string_view kArticle = "artnr=?m.artnr";

// The first matching row wins. No prefix here begins another row's name, so the order is free
// today; a new longer name such as "stocx" would have to stand before "stoc" to be reached.
constexpr std::array kKeys{
    KeyRow{"fisdrx", false, "nrdo=(?m.nrdo)"},
    KeyRow{"tran", true, kDocument},
    KeyRow{"fdfc", true, kDocument},
    KeyRow{"fisdoc", false, kHeader},
    KeyRow{"surub", false, kHeader},
    KeyRow{"certific", false, kHeader},
    KeyRow{"stoc", false,
           "artnr=?m.artnr and tl=?m.tl and lp=?m.lp and prun=?m.prun and lot=?m.lot"},
    KeyRow{"lopa", false, "lp=?m.lp"},
    KeyRow{"lpk", false, "tl=?m.tl and lp=?m.lp"},
    KeyRow{"cli", true, kPartner},
    KeyRow{"fur", false, kPartner},
    KeyRow{"clsd", false, kPartner},
    KeyRow{"delegat", false, kPartner},
    KeyRow{"pcontact", false, kPartner},
    KeyRow{"pcontac1", false, kPartner},
    KeyRow{"vizite", false, kPartner},
    KeyRow{"bkod", false, kPartner},
    KeyRow{"fukod", false, kPartner},
    KeyRow{"pred", false, kPartner},
    KeyRow{"fismat", false, kArticle},
    KeyRow{"codbars", false, kArticle},
    KeyRow{"notes", false, "codi=?m.ccod and data=?m.data"},
};

// A name shorter than the prefix cannot match: "lop" fails for "lopa", while "lopae" is cut to
// "lopa" and matches.
bool begins_with(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && rt::ascii_iequal(name.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string key_condition(std::string_view table) {
  for (const KeyRow& k : kKeys) {
    if (k.whole ? rt::ascii_iequal(table, k.table) : begins_with(table, k.table))
      return std::string(k.condition);
  }
  // With "false" the view gives no rows unless dcualldata is true.
  return "false";
}

// The leading blank matters, as view_select appends this directly after ?dcualldata.
std::string cv_cond(std::string_view table) { return " or (" + key_condition(table) + ")"; }

// The aliases cr and su set here are the ones cv_flds names, so the two must change together.
// Names are compared whole.
std::string cv_from(std::string_view table) {
  if (rt::ascii_iequal(table, "certific")) {
    return "certific cr JOIN surub su ON cr.din=su.din and cr.grp=su.grp and cr.dia=su.dia and "
           "cr.lng=su.lng and cr.srf=su.srf JOIN tran tr ON tr.artnr=su.artnr";
  }
  if (rt::ascii_iequal(table, "surub")) return "surub su JOIN tran tr ON tr.artnr=su.artnr";
  return std::string(table);
}

// The joins bring in columns of other tables; cr.* and su.* keep the view to its own.
std::string cv_flds(std::string_view table) {
  if (rt::ascii_iequal(table, "certific")) return "cr.*";
  if (rt::ascii_iequal(table, "surub")) return "su.*";
  return "*";
}

rt::Result<std::string> view_select(std::string_view table) {
  // The name is pasted into the statement, so it is checked before any text is built.
  if (!is_plain_name(table))
    return rt::Error(rt::err::kSyntax,
                     "The remote view of \"" + std::string(table) + "\": not a table name");
  return "SELECT " + cv_flds(table) + " FROM " + cv_from(table) + " WHERE ?dcualldata" +
         cv_cond(table);
}

rt::Result<std::string> view_definition(std::string_view table) {
  auto select = view_select(table);
  // A refused name ends here, before it reaches the CREATE text.
  if (!select) return select.error();
  return "CREATE SQL VIEW " + std::string(table) + " REMOTE CONNECT CN1 SHARE AS " + *select;
}

}  // namespace sql

/*
 * Sets up two variants of a shared lookup form that differ in where the quick-filter conditions
 * go. FrmgK3 puts them in its statement: mksqls lets the base build it, then passes what flt_flds
 * returns through having_with_filters. FrmgK1 sets them as the filter of its open cursor, before
 * the inherited activation runs. FrmgK3 takes its columns from the schema text, so schema has to
 * be set before load is called.
 */
#include "ui/grid/lookups/lookup_variants.h"

#include <QHeaderView>

#include <algorithm>
#include <cctype>

#include "data/sql/server_rows/value_upload.h"
#include "lib/cursors/cursor_info.h"
#include "runtime/value/ascii.h"

namespace grid {

// Searches a lowercased copy and erases from both strings at the same offsets, so the match
// ignores case while the text that remains keeps its own.
std::string having_with_filters(std::string chaving, const std::string& conditions,
                                const std::string& source, bool on_server) {
  if (conditions.empty()) return chaving;
  std::string c = conditions;
  if (on_server && !source.empty()) {
    const std::string q = rt::ascii_lower(source) + ".";
    std::string lower = rt::ascii_lower(c);
    for (size_t at = lower.find(q); at != std::string::npos; at = lower.find(q, at)) {
      // A match counts only where a name begins: with source "art", "ART.cant" loses its
      // qualifier, while "xart.b" stays whole because a letter stands before the match.
      const bool starts = at == 0 || !(std::isalnum(static_cast<unsigned char>(lower[at - 1])) ||
                                       lower[at - 1] == '_');
      if (!starts) {
        at += q.size();
        continue;
      }
      c.erase(at, q.size());
      lower.erase(at, q.size());
    }
  }
  // The conditions begin with "and", so an empty clause needs a true term in front for them to
  // follow.
  if (chaving.empty()) chaving = "HAVING .T. ";
  return chaving + c;
}

FrmgK3::FrmgK3(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
               QWidget* parent)
    : FrmgK(std::move(env), session, hosts, std::move(name), parent) {
  keres_ = 1;
  rstype_ = 3;
  userfont = true;
  hostproc.clear();
  // No record marks beside the rows; the grid's optimisation on.
  grd1().verticalHeader()->hide();
  grd1().optimize = true;
}

void FrmgK3::load() {
  fld_list = sql::fldsfromschema(schema);
  flds.clear();
  size_t start = 0;
  // The <= lets the last name through and ends the loop after it: for "cod,denu,cant" the pieces
  // start at 0, 4 and 9, then start becomes 14, past the size of 13. An empty list gives one empty
  // piece, which is dropped.
  while (start <= fld_list.size()) {
    size_t end = fld_list.find(',', start);
    if (end == std::string::npos) end = fld_list.size();
    std::string f = fld_list.substr(start, end - start);
    if (!f.empty()) flds.push_back(std::move(f));
    start = end + 1;
  }
  // A second load declares the schema's columns again instead of adding them twice.
  auto& rows = a.rows();
  // Matches by source, so declared rows over anything but a schema field stay.
  rows.erase(std::remove_if(rows.begin(), rows.end(),
                            [&](const ColumnRow& r) {
                              return std::find(flds.begin(), flds.end(), r.source) != flds.end();
                            }),
             rows.end());
  for (const std::string& f : flds) fillarray("", f, f, 30);
}

void FrmgK3::hclickm(int column) {
  if (hclickorder) {
    quickorder(column);
    return;
  }
  FrmgK::hclickm(column);
}

void FrmgK3::mksqls() {
  FrmgK::mksqls();
  bool calcfields = false;
  // Read after the base call, because the conditions are appended to whatever sql.chaving holds by
  // then.
  const std::string conditions = flt_flds(calcfields);
  sql.chaving =
      having_with_filters(sql.chaving, conditions, grsource_.empty() ? grsource : grsource_, issqs);
}

FrmgK1::FrmgK1(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
               QWidget* parent)
    : FrmgK(std::move(env), session, hosts, std::move(name), parent) {
  keres_ = 2;
  userfont = true;
  set_icon("findicon", true);
  upperk = true;
  fullwidth = true;
  noenvirestore = true;
  hobjmode = 0;
  hobjvalue.clear();
  hclick_quickorder = true;
  refreshicon_force = true;
  doqfl_brow = true;
}

void FrmgK1::h1_rclick(int column) {
  FrmgK::h1_rclick(column);
  h1_dblclick(column);
}

rt::Status FrmgK1::activate_filter() {
  rt::WorkArea* area = session().area(grsource);
  if (area == nullptr) return {};
  bool calcfields = false;
  std::string c = flt_flds(calcfields);
  // The conditions come as " and <condition> " pieces.
  const size_t first = c.find_first_not_of(' ');
  if (first != std::string::npos && rt::ascii_lower(c.substr(first, 4)) == "and ")
    c = c.substr(first + 4);
  return area->set_filter(c);
}

rt::Status FrmgK1::requery_filtered() {
  rt::WorkArea* area = session().area(grsource);
  if (area == nullptr) return {};
  // Taken before the cursor is read again; 0 stands for the end of the table, where there is no
  // record to return to.
  const int32_t recno = area->eof() ? 0 : area->recno();
  requerya();
  auto s = activate_filter();
  if (recno > 0) lib::trygo(session(), recno, area->alias());
  return s;
}

void FrmgK1::m2a() {
  if (arqry) {
    (void)requery_filtered();
  } else {
    (void)activate_filter();
  }
  FrmgK::m2a();
}

}  // namespace grid

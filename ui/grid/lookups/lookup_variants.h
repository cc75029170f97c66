// The two variants of the lookup grid form (lookup_form.h):
// - FrmgK3 (`FRMG_K3`): a quick-pick lookup over a query whose columns are the fields of its
//   schema text (each a column over itself, captioned with its name, 30 wide); a header click
//   orders by the column when hclickorder is on, whatever the column's own header-click flag;
//   its statement takes the quick-filter conditions into its HAVING clause (without the grid
//   source's qualifier on the SQL server); its grid shows no record marks and has its
//   optimisation on.
// - FrmgK1 (`FRMG_K1`): a search lookup over a cursor it filters itself: each activation sets
//   the cursor's filter to the quick-filter conditions, or with `arqry` re-reads the cursor
//   first (requery_filtered); a header right click also does what a double click does.
#pragma once

#include <string>
#include <vector>

#include "ui/grid/lookups/lookup_form.h"

namespace grid {

class FrmgK3 : public FrmgK {
 public:
  FrmgK3(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
         QWidget* parent = nullptr);

  bool hclickorder = true;
  std::string fld_list;           // the field names of the schema, comma separated
  std::vector<std::string> flds;  // the same as a list

  // The form's Load, for its creator to call once the schema is set: fld_list and flds from
  // the schema; one column per field (the declarations made again when they exist).
  void load();
  void hclickm(int column) override;
  void mksqls() override;
};

class FrmgK1 : public FrmgK {
 public:
  FrmgK1(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
         QWidget* parent = nullptr);

  bool arqry = false;  // every activation re-reads the cursor

  void h1_rclick(int column) override;
  // What the activation does before the inherited one; the filter set (empty: none), or an
  // error of the cursor refusing it.
  rt::Status activate_filter();
  // requerya: the record remembered, the cursor read again, the filter set, the record found.
  rt::Status requery_filtered();

 protected:
  void m2a() override;
};

// The quick-filter conditions as a HAVING clause: appended to `chaving` ("HAVING .T. " when
// it is empty), the qualifier `source.` taken off each name when `on_server`.
std::string having_with_filters(std::string chaving, const std::string& conditions,
                                const std::string& source, bool on_server);

}  // namespace grid

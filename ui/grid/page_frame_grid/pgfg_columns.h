// The column declarations of the page-frame grid (`pgfg`) and the rules that read them, free
// of widgets: the rows `a` (the grid form's ColumnRow, seven values), the source list `d`, the
// control source a new column takes by the grid's record-source type, and the key of the
// declared alias that a switch between record-source kinds records.
//
// Rules kept here (they differ from the grid form's):
// - fillarray keeps an empty alias as it stands when the declared alias (`grsource_`) is still
//   empty, so such a row means the grid's own source; the source list gets the alias, or
//   `grsource` for an empty one, unless it holds it already (case-insensitive, exact).
//   Computed rows ("<>", "<[type]>") name no source and are not listed.
// - the control source of a new column, by the grid's type (1 alias, 3 query, 4 SQL text),
//   the first rule that fits:
//     1, server, grdrepair_mode "no11...", alias not "<...": grsource.caption when the caption
//        differs from the field, else grsource.field;
//     1, alias "<..." on the server: grsource.caption;
//     1, empty alias or "<..." on local tables: as declared ("this." makes it unbound);
//     1, any other alias: alias.field;
//     3: grsource.field, except a computed row or an upper-case field, which the generated
//        statement names after its caption: grsource.caption;
//     4: as declared.
//   `fld` is the name the column orders by.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/grid/grid_widget/column_array.h"
#include "ui/grid/grid_widget/column_lookup.h"
#include "ui/grid/page_frame_grid/pgfg_sql.h"

namespace grid {

class PgfgColumns {
 public:
  // Appends one declaration row. `grsource_` is the declared alias as it stands at the call.
  void fillarray(ColumnRow row, std::string_view grsource_, std::string_view grsource);
  const std::vector<ColumnRow>& rows() const { return a_; }
  std::vector<ColumnRow>& rows() { return a_; }
  size_t size() const { return a_.size(); }
  const ColumnRow& operator[](size_t i) const { return a_[i]; }
  // `d`: the source aliases in order of first use, as written.
  const std::vector<std::string>& sources() const { return d_; }
  // The rows as the statement builder reads them.
  std::vector<PgfgRow> sql_rows() const;

 private:
  std::vector<ColumnRow> a_;
  std::vector<std::string> d_;
};

struct ColumnBinding {
  std::string source;    // the control source; empty with unbound
  std::string fld;       // the field the column orders by
  bool unbound = false;  // a "this." source: the column shows nothing of the data
};

struct BindingContext {
  int grid_type = 1;  // 1 alias, 3 query, 4 SQL text
  bool server = false;
  std::string_view grdrepair_mode;
  std::string_view grsource;
};

ColumnBinding pgfg_binding(const ColumnRow& row, const BindingContext& c);

// The key expression and tag of the declared alias (articles, partners, groups and agents,
// document lines and headers, stock); none for any other alias.
std::optional<BaseKey> pgfg_base_key(std::string_view grsource_, std::string_view tk,
                                     std::string_view k);

}  // namespace grid

// grid::Edbx (`EDBX`): a row of expanding memo boxes (ui::Cedb) under the grid of a form for
// the long text fields of the grid's cursor (layout_helpers.h says which fields and where).
// The host form's controls are found by name: the grid `grd1`, the help edit box `edb1`
// (used when the form's property "help_visible" is true), the separator `shpsep`, the caption
// box `tb1` and the row-numbering button `cmdnrg`. Layout changes run with the form's anchors
// saved and cleared, and loaded again afterwards (a base form's, else its parent's).
#pragma once

#include <QPointer>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "ui/base/controls/cedb.h"
#include "ui/grid/layout/layout_helpers.h"

namespace grid {

class Edbx {
 public:
  // Init: each argument that is given.
  explicit Edbx(std::optional<bool> relvo = std::nullopt, std::optional<int> height = std::nullopt,
                std::optional<int> anchor = std::nullopt,
                std::optional<bool> filtericon = std::nullopt,
                std::optional<bool> nexticon = std::nullopt);

  bool relvo = true;
  int exh = 0;
  int exhp = 0;
  int cw = 40;
  std::string loop_list;
  std::string w_list;
  std::string ali;
  QPointer<QWidget> hform;
  std::optional<int> cedb_anchor;
  std::optional<bool> cedb_filtericon;
  std::optional<bool> cedb_nexticon;
  std::vector<QPointer<ui::Cedb>> ex;
  std::vector<int> wx;

  void reset();
  // One more box on hform named after the count of ex, with the caption and control source.
  ui::Cedb* add2ex(const std::string& caption, const std::string& cs);
  // Removes every box of the form; the help box (when visible) or the grid grows by the
  // tallest removed. Gives how many went.
  int cl_ex();
  // Boxes for the query's long fields (only with exh or exhp above 0); `ali` the result
  // alias.
  void fill(QWidget& form, const std::vector<QueryField>& fields, const std::string& result_alias);
  // The same for the current query (variable q_cod) with its fields read from the companion
  // program's field table (edbx_fields.h: the alias flds, else `flds_path`), in relvo mode
  // `ali` the result alias (e_into, else _into). A missing or damaged table is told naming it
  // and no box is made.
  rt::Status fill(QWidget& form, rt::Session& session, const std::string& flds_path,
                  lib::Messages& messages);
  void dwidth(int width);
  void anchors(std::string_view action);
  // Places the boxes under the grid or the help box.
  void setlayout();

 private:
  QWidget* find(const char* name) const;
  bool help_shown() const;
};

}  // namespace grid

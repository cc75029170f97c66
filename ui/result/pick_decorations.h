// The decorations of the decorated pick window fgw1, by column caption: each list is a comma
// list with a comma before and after every lower-case caption (",pret,cant,").
// - spn_list: the column gets a spinner whose step cycles between a smallest and a largest
//   step taken from its field: 10^(integer digits - 1) down to 10^(-decimals); 100 down to
//   0.01 for a column of an expression or a field with neither.
// - martor_list: the column is red where its field differs from its witness, the field of the
//   same name without its "_" (prvp_ is watched against prvp).
// - hclick_list: clicking the header orders the rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/session/work_area.h"
#include "ui/base/controls/spinner_step.h"

namespace ui {

struct PickLists {
  std::string valid_list;
  std::string hlght_list;
  std::string spn_list;
  std::string martor_list;
  std::string hclick_list;
};

// The spinner steps of the column of `alias` ("<>" or "<[" for an expression) and `field`
// of `area`; the spinner starts at 0.01.
SpinnerSteps fgw1_spinner_steps(const rt::WorkArea* area, std::string_view alias,
                                std::string_view field);
// The witness field of a watched field.
std::string witness_field(std::string_view field);
// The header's tool tip for a column captioned `caption`.
std::string fgw1_header_tooltip(const PickLists& lists, std::string_view caption);

// dfc / dybc: the colour expression `colour1` where `condition` holds, else `otherwise` (the
// expression in force, or a constant).
std::string colour_where(std::string_view condition, int64_t colour1, std::string_view otherwise);

// The colours fgw1 gives a column on its first activation, as expressions of the row: deleted
// rows grey (122,122,122); a watched column (not of an expression) red where its field differs
// from its witness; an editable column's back colour lightened by 20; a highlighted column's
// back colour lightened by 15 where the value is above 0 and its text red where it is below.
struct PickColours {
  std::string forecolor;
  std::string backcolor;  // empty: the column's own
};
PickColours fgw1_colours(const PickLists& lists, std::string_view caption, std::string_view alias,
                         std::string_view field, int64_t backcolor);
// The back colour fgw1_colours gives, for a cell showing `value`; none for a column that keeps
// its own.
std::optional<int64_t> fgw1_backcolor(const PickLists& lists, std::string_view caption,
                                      int64_t backcolor, const rt::Value& value);

}  // namespace ui

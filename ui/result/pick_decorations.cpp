/*
 * Works out a pick column's spinner steps, header tip and colours from the lists its caption
 * appears in. Captions are lower-cased before the lookup because the lists hold lower case. The
 * back colour exists in two forms that must agree: fgw1_colours builds an expression to evaluate
 * for a row, and fgw1_backcolor computes the colour from a cell's value.
 */
#include "ui/result/pick_decorations.h"

#include <algorithm>

#include "runtime/value/ascii.h"
#include "ui/grid/grid_widget/column_lookup.h"
#include "ui/grid/grid_widget/spinner_cells.h"
#include "ui/grid/query/grid_filter.h"

namespace ui {

SpinnerSteps fgw1_spinner_steps(const rt::WorkArea* area, std::string_view alias,
                                std::string_view field) {
  SpinnerSteps s;
  s.step = rt::Decimal::from_units(1, 2);
  s.maximum = rt::Decimal::from_units(100, 0);
  s.minimum = rt::Decimal::from_units(1, 2);
  if (alias == "<>" || alias == "<[" || area == nullptr) return s;
  // A field that yields no steps, such as a character field, falls back to the defaults in s.
  return grid::field_spinner_steps(*area, field, s.step).value_or(s);
}

std::string witness_field(std::string_view field) {
  std::string out;
  for (char c : field)
    if (c != '_') out += c;
  return out;
}

std::string fgw1_header_tooltip(const PickLists& lists, std::string_view caption) {
  const std::string c = rt::ascii_lower(caption);
  std::string tip;
  if (grid::isin(c, lists.spn_list)) {
    tip = "SHIFT+SUS(JOS): spinner on/off";
  } else if (grid::isin(c, lists.martor_list)) {
    // The witness is shown as the caption without its last character, so "pv_" gives "pv_#pv". The
    // empty check keeps size() - 1 from wrapping round.
    tip = "rosu daca " + std::string(caption) + "#" +
          std::string(caption.substr(0, caption.empty() ? 0 : caption.size() - 1));
  }
  if (grid::isin(c, lists.hclick_list)) {
    tip += (tip.empty() ? "" : "\n") + std::string("CLICK pe antet: ordonare crecator/descrecator");
  }
  return tip;
}

// The result is itself an expression, so calls nest: an earlier result passed as `otherwise`
// applies where the new condition fails.
std::string colour_where(std::string_view condition, int64_t colour1, std::string_view otherwise) {
  return "iif(" + std::string(condition) + ", " + std::to_string(colour1) + ", " +
         std::string(otherwise.empty() ? "0" : otherwise) + ")";
}

PickColours fgw1_colours(const PickLists& lists, std::string_view caption, std::string_view alias,
                         std::string_view field, int64_t backcolor) {
  // Colours hold red in the low byte, then green, then blue.
  constexpr int64_t kGrey = 122 + 122 * 256 + 122 * 65536;
  constexpr int64_t kRed = 255;
  const std::string c = rt::ascii_lower(caption);
  const std::string f = rt::ascii_lower(field);
  const bool expression = alias == "<>" || alias == "<[";
  PickColours out;
  // Built from the inside out, so the last condition added wins: below zero, then a witness
  // difference, then deleted.
  out.forecolor = colour_where("deleted()", kGrey, "0");
  if (grid::isin(c, lists.martor_list) && !expression)
    out.forecolor = colour_where(f + " # " + witness_field(f), kRed, out.forecolor);
  int64_t back = backcolor;
  if (grid::isin(c, lists.valid_list)) {
    back = grid::color_add_offset(backcolor, 20);
    out.backcolor = std::to_string(back);
  }
  if (grid::isin(c, lists.hlght_list)) {
    // Starts from `back`, so both offsets add up: 100 becomes 120, then 135 for a value above 0.
    out.backcolor =
        colour_where(f + " > 0", grid::color_add_offset(back, 15), std::to_string(back));
    out.forecolor = colour_where(f + " < 0", kRed, out.forecolor);
  }
  return out;
}

std::optional<int64_t> fgw1_backcolor(const PickLists& lists, std::string_view caption,
                                      int64_t backcolor, const rt::Value& value) {
  const std::string c = rt::ascii_lower(caption);
  const bool valid = grid::isin(c, lists.valid_list);
  const bool hlght = grid::isin(c, lists.hlght_list);
  if (!valid && !hlght) return std::nullopt;
  const int64_t back = valid ? grid::color_add_offset(backcolor, 20) : backcolor;
  // A null can still have a numeric type, so it is ruled out before number() is read.
  if (hlght && value.is_number() && !value.is_null() && value.number() > rt::Decimal()) {
    return grid::color_add_offset(back, 15);
  }
  return back;
}

}  // namespace ui

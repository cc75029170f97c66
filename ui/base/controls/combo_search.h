// How a grid-cell combo box turns typed text into its value: the list search cmb_keres and
// the exit check that runs it. A numeric combo matches an item by the number of its bound
// column; a character combo by the bound column beginning with the trimmed text. Without a
// match the value becomes empty (0 or ""), or the first item with `noempty`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/value.h"

namespace ui {

struct ComboItem {
  std::string bound;  // the bound column's text, as listed
  rt::Value value;    // what choosing the item puts into the value
};

struct ComboChoice {
  bool matched = false;
  rt::Value value;
};

// cmb_keres: `numeric` says whether the combo's value is a number.
ComboChoice cmb_keres(const std::vector<ComboItem>& items, std::string_view text, bool numeric,
                      bool noempty);

struct ComboExit {
  rt::Value value;
  bool clear_remembered = false;  // gotfocus_select is forgotten
};

// The exit check of a drop-down combo without nocheckvalue: the value after the user leaves
// with `displayed` typed in the box while the value was `value`.
ComboExit confirm_combo(const std::vector<ComboItem>& items, const rt::Value& value,
                        std::string_view displayed, bool noempty);

// The name of a combo's when or valid callback: with fewer than three characters, the field
// of the control source (after its first point) followed by the setting ("tva" + "v" gives
// "tvav"); with three or more, the setting itself; empty when not set.
std::string callback_name(std::string_view control_source, std::string_view setting);

}  // namespace ui

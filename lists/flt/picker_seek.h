// What the pickers of the text-style dialogs share: the table they search positioned on the
// typed text, the selected area and the table's order given back when the picker ends, and
// the fields of the row it stands on.
#pragma once

#include <string>
#include <string_view>

#include "runtime/session/session.h"

namespace lists {

// Remembers the selected area and the order of a table; gives both back when it goes.
class KeepOrder {
 public:
  KeepOrder(rt::Session& s, rt::WorkArea* a)
      : s_(s), selected_(s.selected()), a_(a), order_(a ? a->order() : std::string()) {}
  ~KeepOrder() {
    if (a_) (void)a_->set_order(order_);
    (void)s_.select(selected_);
  }
  KeepOrder(const KeepOrder&) = delete;
  KeepOrder& operator=(const KeepOrder&) = delete;

 private:
  rt::Session& s_;
  int selected_;
  rt::WorkArea* a_;
  std::string order_;
};

// Selects the table in `order` and seeks the text in upper case (the nearest row); nullptr
// when the table is not open.
rt::WorkArea* position(rt::Session& s, std::string_view alias, std::string_view order,
                       const std::string& text);

// A field of the row the area stands on: empty text or 0 past the end or for another type.
std::string text_of(rt::WorkArea* a, std::string_view field);
int number_of(rt::WorkArea* a, std::string_view field);

}  // namespace lists

// MPOINT: the wait pointer. A long operation switches the mouse pointer of the main screen or
// of one form to an animated wait cursor and puts the old pointer back when it is done.
// set() saves the target's pointer and icon, restore() puts them back; MPOINT::Guard pairs
// the two for a scope, so that the pointer comes back also when the work fails. A second
// set() on one object before restore() overwrites what was saved, so one object serves one
// target at a time.
#pragma once

#include <string>
#include <string_view>

#include "lib/messages/messages.h"

namespace lib {

class MPOINT {
 public:
  static constexpr int kCustomShape = 99;  // the shape that shows the mouse icon

  int mpointer = kCustomShape;      // shape shown while waiting
  std::string cmicon = "fillitup";  // animated cursor: "fillitup" or "counter"
  bool chicon = true;               // the icon is changed too: exactly when mpointer is 99
  int mpointer_ = 0;                // shape saved by set
  std::string micon_;               // icon saved by set

  MPOINT() = default;
  explicit MPOINT(int shape);
  explicit MPOINT(std::string_view icon);

  // The animated cursor of cmicon in the program's graphics folder, empty for another name.
  std::string micon() const;

  void set(lib::PointerSurface& target);
  void restore(lib::PointerSurface& target);

  class [[nodiscard]] Guard {
   public:
    Guard(MPOINT& pointer, lib::PointerSurface& target) : p_(pointer), t_(target) { p_.set(t_); }
    ~Guard() { p_.restore(t_); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    MPOINT& p_;
    lib::PointerSurface& t_;
  };
};

// ACOL: the column a grid window entered last and the text selected in it, for its search.
struct ACOL {
  int activecolumn = 1;
  std::string seltext;
};

}  // namespace lib

// HeldBindings: while a line dialog shows, the program-wide right-click and Ctrl+Enter bindings
// (those the engine sets on entering a line field) are taken away, so that the keys act in the
// dialog's own boxes; they come back as they were when the holder goes, however the dialog
// ended. A null table holds nothing.
#pragma once

#include <optional>
#include <string>

#include "data/entry_keys/incremental_search.h"

namespace trans {

class HeldBindings {
 public:
  explicit HeldBindings(data::KeyBindings* keys);
  ~HeldBindings();
  HeldBindings(const HeldBindings&) = delete;
  HeldBindings& operator=(const HeldBindings&) = delete;

  static constexpr const char* kRightMouse = "RIGHTMOUSE";
  static constexpr const char* kCtrlEnter = "CTRL+ENTER";

 private:
  data::KeyBindings* keys_;
  std::optional<std::string> right_mouse_, ctrl_enter_;
};

}  // namespace trans

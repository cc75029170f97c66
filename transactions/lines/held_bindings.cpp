/*
 * Takes two entries out of a shared key table on construction and puts them back on destruction,
 * so the table must outlive the holder.
 */
#include "transactions/lines/held_bindings.h"

namespace trans {
namespace {

std::optional<std::string> take(data::KeyBindings& keys, const char* key) {
  auto it = keys.find(key);
  if (it == keys.end()) return std::nullopt;
  std::string action = std::move(it->second);
  keys.erase(it);
  return action;
}

void give_back(data::KeyBindings& keys, const char* key, const std::optional<std::string>& a) {
  if (a) {
    keys[key] = *a;
  } else {
    // The key was unbound at construction, so a binding added since then goes too.
    keys.erase(key);
  }
}

}  // namespace

HeldBindings::HeldBindings(data::KeyBindings* keys) : keys_(keys) {
  if (!keys_) return;
  right_mouse_ = take(*keys_, kRightMouse);
  ctrl_enter_ = take(*keys_, kCtrlEnter);
}

HeldBindings::~HeldBindings() {
  if (!keys_) return;
  give_back(*keys_, kRightMouse, right_mouse_);
  give_back(*keys_, kCtrlEnter, ctrl_enter_);
}

}  // namespace trans

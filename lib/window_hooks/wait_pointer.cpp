/*
 * Saves a surface's pointer and icon, shows the wait pointer on it and later writes the saved
 * values back.
 */
#include "lib/window_hooks/wait_pointer.h"

namespace lib {

MPOINT::MPOINT(int shape) : mpointer(shape), chicon(shape == kCustomShape) {}

MPOINT::MPOINT(std::string_view icon) : cmicon(icon) {}

std::string MPOINT::micon() const {
  if (cmicon != "fillitup" && cmicon != "counter") return {};
  return "visual/grafic/" + cmicon + ".ani";
}

void MPOINT::set(lib::PointerSurface& target) {
  mpointer_ = target.mouse_pointer();
  micon_ = target.mouse_icon();
  // The icon goes in before the shape that displays it.
  if (chicon) target.set_mouse_icon(micon());
  target.set_mouse_pointer(mpointer);
}

void MPOINT::restore(lib::PointerSurface& target) {
  if (chicon) target.set_mouse_icon(micon_);
  target.set_mouse_pointer(mpointer_);
}

}  // namespace lib

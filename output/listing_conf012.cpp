/*
 * Keeps the state of a three-option form and the rule that ties the options together. A click
 * ticks its option through set_p, then radio_do unticks the others and records the button's name.
 * Each change of an option is reported through on_paint, if one is set.
 */
#include "output/listing_conf012.h"

#include "runtime/value/ascii.h"

namespace output {

void Conf012::init(Conf012Host* o, const std::string& uname) {
  hostobj_ = o;
  caption_ = std::string(kCaption) + "  [" + uname + "]";
}

// Changes this option alone; exclusivity is left to radio_do, so a direct call can leave several
// or none ticked.
void Conf012::set_p(int n, bool value) {
  if (n < 0 || n > 2) return;
  p_[static_cast<size_t>(n)] = value;
  if (on_paint) on_paint(n);
}

void Conf012::click(int n) {
  if (n < 0 || n > 2 || p(n)) return;
  set_p(n, true);
  radio_do(kNumberButtons[static_cast<size_t>(n)]);
}

void Conf012::radio_do(const std::string& name) {
  const int ticked = assign_pnr(name);
  // An unknown name changes neither the options nor the tag.
  if (ticked < 0) return;
  if (radiobutton)
    for (int i = 0; i < 3; ++i)
      if (i != ticked && p(i)) set_p(i, false);
  radio_tag_ = kNumberButtons[static_cast<size_t>(ticked)];
}

std::string Conf012::chkx1() const {
  // With several options ticked, the lowest number wins.
  for (int i = 0; i < 3; ++i)
    if (p(i)) return kNumberButtons[static_cast<size_t>(i)];
  return {};
}

int Conf012::assign_pnr(const std::string& name) {
  for (int i = 0; i < 3; ++i) {
    if (rt::ascii_iequal(name, kNumberButtons[static_cast<size_t>(i)])) return i;
    if (rt::ascii_iequal(name, "p" + std::to_string(i) + "_assign")) return i;
    if (rt::ascii_iequal(name, "p" + std::to_string(i))) return i;
  }
  return -1;
}

std::string Conf012::radio_nr(int n) {
  return n >= 0 && n <= 2 ? "Chk" + std::to_string(n + 1) : std::string();
}

Rgb Conf012::button_color(int n) const { return p(n) ? statuscolor : kBlack; }

void Conf012::set_statusbold(bool bold) {
  statusbold_ = bold;
  if (on_paint)
    for (int i = 0; i < 3; ++i) on_paint(i);
}

bool Conf012::salvare(lib::Messages& messages) {
  return hostobj_ && hostobj_->save_settings(messages);
}

int Conf012::unload() const {
  // Tested first, so a cold refresh wins when both flags are set.
  if (host_coldrefresh) return 2;
  if (host_refresh) return 1;
  return 0;
}

}  // namespace output

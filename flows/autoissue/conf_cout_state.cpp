/*
 * Holds a working copy of the phase settings: the constructor loads it, change() and implicit()
 * edit it and raise the marks, and only ok() hands it back.
 */
#include "flows/autoissue/conf_cout_state.h"

#include <vector>

#include "lib/values/text_helpers.h"

namespace flows {

ConfCout::ConfCout(ConfCoutHost& host, lib::Messages& messages, std::string_view user)
    : host_(host), messages_(messages), caption_(kConfCoutCaption) {
  for (int i = 0; i < 4; ++i) values_[static_cast<size_t>(i)] = host_.phase_setting(i);
  caption_ += "  (" + lib::trimmed(user) + ")";
}

bool ConfCout::change(int option, bool value, bool by_enter) {
  bool& now = values_.at(static_cast<size_t>(option));
  // An unchanged value returns before the question, so only a real change is asked about.
  if (by_enter || value == now) return now;
  if (option >= 2) {
    const std::vector<std::string> lines(kConfCoutQuestion.begin(), kConfCoutQuestion.end());
    if (messages_.msgbox1(kConfCoutAtentie, lines) != lib::kYes) return now;
    coldrefresh_ = true;
  } else {
    refresh_ = true;
  }
  // The marks are not taken back: option 0 switched on and off again still makes ok() answer 1.
  now = value;
  return now;
}

void ConfCout::implicit() {
  for (size_t i = 0; i < 4; ++i) {
    if (values_[i] == kPhaseDefaults[i]) continue;
    values_[i] = kPhaseDefaults[i];
    (i < 2 ? refresh_ : coldrefresh_) = true;
  }
}

int ConfCout::ok() {
  for (int i = 0; i < 4; ++i) host_.assign_phase_setting(i, values_[static_cast<size_t>(i)]);
  (void)host_.save_phase_settings();
  return coldrefresh_ ? 2 : refresh_ ? 1 : 0;
}

}  // namespace flows

// flows::ConfCout (`conf_cout`): the stock-issue settings dialog's rules, without its window.
// It edits copies of the four phase settings of the issue detail window (its host) and
// tells, when it closes, how the host's prepared lots must follow: 2 rebuilt (the prepared
// data closed), 1 split again, 0 nothing.
//
// - Opening copies the host's four settings; the caption is "CONFIGURARE DESCARCARE STOC"
//   with "  (" + the user's name trimmed + ")".
// - A box changed by the user: options 0 and 1 take the value and mark a refresh; options 2
//   and 3 ask "ATENTIE !" (No the default) and on Yes take it and mark a cold refresh, on No
//   keep the former value. A change made by Enter (no Shift, Alt or Ctrl) is undone.
// - The marks "0" to "3" are red while their option is true.
// - Implicit: each setting away from its default takes the default and marks its refresh.
// - Ok: the host receives the four values in order (each runs the host's reaction), saves its
//   settings file, and the result is 2 with a cold refresh marked, else 1 with a refresh
//   marked, else 0. Renunta (or any other way out) gives the host nothing and answers 0, so a
//   cancelled dialog never closes the prepared data.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"

namespace flows {

inline constexpr std::array<const char*, 4> kPhaseSettings = {"stnofaza0", "stnofaza1",
                                                              "faza2_lnivel", "tpalet_hnivel"};
// The host's design values of the four settings.
inline constexpr std::array<bool, 4> kPhaseDefaults = {false, true, true, true};

inline constexpr std::string_view kConfCoutCaption = "CONFIGURARE DESCARCARE STOC";
inline constexpr std::string_view kConfCoutAtentie = "ATENTIE !";
inline constexpr std::array<const char*, 3> kConfCoutQuestion = {
    "Schimband aceasta optiune", "se inchide tabelul cu datele pregatite!", "Continuati?"};
inline constexpr std::string_view kConfCoutTooltip =
    "Schimband aceasta optiune se inchide tabelul cu datele pregatire!";
inline constexpr std::array<const char*, 4> kConfCoutOptions = {
    "ignora cantitatile mari (k*palet,palet) in faza0 (cant>palet) ",
    "ignora cantitatile mici (<k*palet) in faza 0 si 1 (cant>k*palet) ",
    "descarca cantitatile mici (<k*palet) numai din nivelele de jos",
    "nu se considera cantitate=palet ca \"tpalet\" pe nivelele de jos"};

// The detail window as the dialog edits it.
class ConfCoutHost {
 public:
  virtual ~ConfCoutHost() = default;
  virtual bool phase_setting(int option) const = 0;  // 0 to 3, in kPhaseSettings order
  // The assignment of one setting, with the host's reaction to it.
  virtual void assign_phase_setting(int option, bool value) = 0;
  // The host's settings file saved, with its message; false when it could not be written.
  virtual bool save_phase_settings() = 0;
};

class ConfCout {
 public:
  ConfCout(ConfCoutHost& host, lib::Messages& messages, std::string_view user);

  const std::string& caption() const { return caption_; }
  bool value(int option) const { return values_.at(static_cast<size_t>(option)); }
  bool mark_red(int mark) const { return value(mark); }
  bool host_refresh() const { return refresh_; }
  bool host_coldrefresh() const { return coldrefresh_; }

  // The user changed box `option` to `value` (by_enter: with the Enter key, no modifier).
  // Answers the value the box shows afterwards.
  bool change(int option, bool value, bool by_enter = false);
  void implicit();
  int ok();
  int renunta() { return 0; }

 private:
  ConfCoutHost& host_;
  lib::Messages& messages_;
  std::string caption_;
  std::array<bool, 4> values_{};
  bool refresh_ = false;
  bool coldrefresh_ = false;
};

}  // namespace flows

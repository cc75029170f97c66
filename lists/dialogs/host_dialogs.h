// The class-based list dialogs, one per host of the list driver: the dialog's name, the list
// word of its caption, its partner label, the filter object's partner the box is bound to,
// the class of the partner lookup window and the list routine its "Listare" runs.
#pragma once

#include <string_view>

namespace lists {

struct HostDialog {
  std::string_view host;
  std::string_view dialog;   // totrec, totvanz, totto, totti, totbc
  std::string_view mod;      // list word of the caption ("LISTARE " + upper case)
  std::string_view externc;  // partner label, without its colon
  std::string_view externv;  // the filter object's partner value of the box
  std::string_view cfrmk;    // class of the partner lookup window
  std::string_view totxv;    // the list routine
};

// The dialog of `host` (mco as co, rean as re); nullptr for a host without one.
const HostDialog* host_dialog(std::string_view host);

}  // namespace lists

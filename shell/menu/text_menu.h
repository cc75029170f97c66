// The menu tree of the text-mode shell (vzmnu, with the variant bars of vzmnu1) as rows of the
// menu table, so that the windowed menu (main_menu.h) can show it; and the small helpers of the
// text-mode launcher gx that do not need its screen: the names of the per-slot resource files,
// the choice of a free session slot, the firm line, the two-entry history of places worked in,
// the browse-layout template of a variant (rusf, which the slot resource refresh also uses) and
// the variant option letters of a firm folder (cspeci). The launcher's screen and loop do not
// run in the windowed program, which takes its firm and slot from the login loop.
//
// A bar's command is a command text as the menu table holds it (run through doif); the
// text-mode shell has no level check, so every row carries level 6. Values of data put into a
// command text (buffer warehouse codes and names) lose their quote characters.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "shell/menu/main_menu.h"

namespace shell {

inline constexpr int kTextMenuLevel = 6;
inline constexpr std::string_view kNoFirms = "Nu exista societati. Apasati o tasta..";
inline constexpr std::string_view kFirmGone = "Gestiunea dorita nu exista. Apasati o tasta..";

// What the variant bars depend on.
struct TextMenuFirm {
  std::string pvar;                      // variant letters
  std::vector<BufferWarehouse> atampon;  // the firm's buffer warehouses, in table order
  std::string swsoc;                     // the place worked in before, "" when none
  bool disc_calc = false;                // firm setting: discount percentages recalculated
  bool leunou = false;                   // the firm's data are in the new currency
  bool tamponvz = false;                 // the session is inside a buffer warehouse
};

// vzmnu: the tree, in bar order per popup (the main popup is kMainPopup).
std::vector<MenuRow> vzmnu(const TextMenuFirm& firm);
// vzmnu1: appends the variant bars to the rows of vzmnu.
void vzmnu1(std::vector<MenuRow>& rows, const TextMenuFirm& firm);

// Title of the main popup: " " + firm + " " and, for a slot other than 0, "[slot]".
std::string vzfopop_title(std::string_view firma, int slot);

// rusf: "vzu_" + pv + cs, blanks dropped; cs beginning with "lt" counts as "lt".
std::string rusf(std::string_view pv, std::string_view cs);
// cspeci: the option letters of vzini in `folder`, trimmed; "" when the table is missing.
rt::Result<std::string> cspeci(rt::Session& session, const std::string& folder);
// esoc: the firm without blanks padded to 30, a blank, "[" + folder lower case + "]" padded to 10.
std::string esoc(std::string_view firm, std::string_view folder);

// The launcher resource file of a slot (dquser.dbf, dquser07.dbf; "w" in front when windowed),
// the session resource table of a slot folder and the template new ones are copied from.
std::string dquser_file(int slot, bool windowed);
std::string vzuser_file(bool windowed);
std::string nulluser_template(bool windowed);

// chkusno: the wished slot when it is free (result 1), else the first free one of 0..99
// other than it (result 2), else slot 0 and result 0.
struct SlotChoice {
  int slot = 0;
  int result = 0;
};
SlotChoice chkusno(int wished, const std::function<bool(int)>& slot_free);

// The history aswsoc after working in `place` (a firm folder or "contabilitate"): the place goes
// in front when it is not the first entry already; equal entries leave the second one empty.
// Gives swsoc, the second entry.
std::string note_place(std::array<std::string, 2>& aswsoc, std::string_view place);

}  // namespace shell

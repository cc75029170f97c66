/*
 * Describes the toolbar as a fixed list of controls and fills in each button's picture and level
 * from the first menu row that names it. The other functions look up a button, decide on entry to
 * the firm chooser and format the labels. They keep no state between calls, so the list has to be
 * built again when the menu rows change.
 */
#include "shell/menu/toolbar.h"

#include <fmt/format.h>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "shell/users/users_table.h"

namespace shell {
namespace {

// Leaves `ulevel` unset, so level() gives 1 until a menu row supplies another value.
ToolbarControl button(const char* name, const char* caption, const char* tooltip,
                      const char* command) {
  ToolbarControl c;
  c.kind = ToolKind::Button;
  c.name = name;
  c.caption = caption;
  c.tooltip = tooltip;
  c.command = command;
  return c;
}

ToolbarControl of_kind(ToolKind kind, const char* name = "") {
  ToolbarControl c;
  c.kind = kind;
  c.name = name;
  return c;
}

}  // namespace

std::vector<ToolbarControl> toolbar_controls(const std::vector<MenuRow>& rows) {
  const ToolKind sep = ToolKind::Separator;
  std::vector<ToolbarControl> c = {
      of_kind(sep),
      button("go", "Tranzactii", "Tranzactii", "do comtranz"),
      of_kind(sep),
      button("total", "Centralizator", "Centralizator", "do total"),
      button("versti", "Verificare stoc", "Verificare stoc", "do versti"),
      button("tr2c", "", "Transfer in contabilitate", "=tr2conta('tc')"),
      of_kind(sep),
      button("confpr", "", "Configurare program", "do confpr"),
      button("confdrs", "", "Documente regim special", "do intretin with 8"),
      button("fisamag", "", "Vizualizare fisa magazie", "do fisamagw"),
      of_kind(sep),
      of_kind(ToolKind::FirmChooser, "cbppdir"),
      of_kind(sep),
      button("users", "Editare \\<utilizatori", "Editare utilizatori", "do u_edit"),
      button("open", "", "Incarcare date", "do darh in agst"),
      button("salv", "", "Copie siguranta", "do salv"),
      button("reind", "", "Reindexare", "do reindex with .t. in reind"),
      button("acstru", "", "Actualizare structuri", "do actstru_w"),
      of_kind(sep),
      button("iesi", "I\\<esire", "Iesire", "do iesi"),
      button("chnguser", "S\\<chimbare utilizator", "Schimbare utilizator",
             "do IESI WITH 'CHNGUSER'"),
      of_kind(sep),
      of_kind(ToolKind::VersionLabel, "lbl_prgvar"),
      of_kind(sep),
      of_kind(ToolKind::BackEndLabel, "lblsqlx"),
      of_kind(sep),
      of_kind(ToolKind::BufferLabel, "ltampon"),
  };
  for (ToolbarControl& b : c) {
    if (b.kind != ToolKind::Button) continue;
    for (const MenuRow& r : rows) {
      // Only the row's side is trimmed and lowered, so button names in the list above have to be
      // written in lower case. Rows with an empty toolbar column match nothing, as no button has
      // an empty name.
      if (rt::ascii_lower(lib::trimmed(r.toolbar)) != b.name) continue;
      b.picture = lib::trimmed(r.picture);
      b.ulevel = r.ulevel;
      // The first matching row wins; later rows naming the same button are ignored.
      break;
    }
  }
  return c;
}

// The pointer leads into `controls` and is valid only while that vector lives unchanged. Names of
// other controls, such as "cbppdir", give null.
const ToolbarControl* toolbar_button(const std::vector<ToolbarControl>& controls,
                                     std::string_view name) {
  for (const ToolbarControl& c : controls)
    if (c.kind == ToolKind::Button && rt::ascii_iequal(c.name, name)) return &c;
  return nullptr;
}

bool firm_chooser_allowed(int ulevel, lib::Messages& messages) {
  // Levels below 1 are refused as well as those above 3; the message appears only on refusal.
  if (ulevel >= 1 && ulevel <= 3) return true;
  messages.ww(-1, kFirmChooserNeedsLevel);
  return false;
}

BackEndLabel backend_label(bool issqs, int ulevel, std::string_view server_kind,
                           long long sessioncod) {
  // Tested before the level, so on the server a level 1 user sees the same label as the others.
  // Kind "abc" with session 42 gives "..... ABC 42".
  if (issqs) {
    return {fmt::format("..... {} {}", rt::ascii_upper(server_kind), sessioncod), "", true};
  }
  // The leading line break makes the first of the three lines empty.
  if (ulevel == 1) return {"\nODBC\ninfo", "click-dreapta: filter\ndublu click: all", false};
  return {};
}

std::string station_label(std::string_view station, std::string_view account) {
  return std::string(station) + "\\" + std::string(account);
}

std::string user_label(std::string_view uname, int ulevel, std::string_view ugrup) {
  std::string name;
  // Removes blanks inside the name too, so "a b" starts the label as "ab-".
  for (char ch : uname)
    if (ch != ' ') name += ch;
  return name + "-" + utype(ulevel, 2, ugrup);
}

}  // namespace shell

// The main menu `fomenu`, built from the rows of the menu table visual/menu.dbf of the
// program root: the pad "\<TARVEL" opens the main popup `vzfopop` (titled with the firm's
// name), whose bars run commands or open sub-popups; each sub-popup is named by the
// `levelname` of its rows (without blanks). Rows are taken in the order of the table's tag
// LEVEL (by levelname; rows of one popup keep their record order), so interleaved popups
// still come out whole. Nothing of the menu is written in the program but the bar the firm's
// discount recalculation adds (add_disc_cal_bar), and a row's command is data: choosing its bar
// calls doif with the row's level and its text.
//
// Captions are kept as the table writes them: "\<" marks the access key, a caption that
// begins with "\" is shown disabled, "\-" is a separator (left out of the main popup). Unless
// the firm's variant letters begin with "ik", a sub-popup caption holding "[reteta]" is
// disabled (a leading "\" is added).
//
// hastampon: the firm's buffer warehouses, read from lopae of the data folder (none for a
// firm whose variant letters begin with "a").
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace shell {

// One row of the menu table, as the shell reads it.
struct MenuRow {
  std::string levelname;
  std::string itemnum;
  std::string prompt;
  std::string command;
  std::string name;
  std::string picture;
  int ulevel = 0;
  std::string toolbar;
};

struct MenuBar {
  int number = 0;
  std::string caption;  // as the table writes it, "\<" and a leading "\" included
  std::string picture;
  int ulevel = 0;
  std::string command;  // empty for a bar that opens a popup
  std::string popup;    // the sub-popup the bar opens, empty for a command bar
  bool separator = false;
  // A leading "\" that is not the access-key mark "\<".
  bool disabled() const {
    return !separator && !caption.empty() && caption[0] == '\\' &&
           (caption.size() < 2 || caption[1] != '<');
  }
};

struct MenuPopup {
  std::string name;
  std::string title;
  std::vector<MenuBar> bars;
};

inline constexpr std::string_view kMenuPad = "\\<TARVEL";
inline constexpr std::string_view kMainPopup = "vzfopop";
inline constexpr std::string_view kMenuFont = "Bitstream Vera Sans";

struct MainMenu {
  std::string pad = std::string(kMenuPad);
  MenuPopup main;
  std::vector<MenuPopup> popups;
  // A sub-popup by name, null when none.
  const MenuPopup* popup(std::string_view name) const;
};

// The path of the menu table under a root.
std::string menu_table_path(const std::string& vzroot);

// The rows of the menu table in record order; the table is closed again and the selected
// work area kept.
rt::Result<std::vector<MenuRow>> read_menu_rows(rt::Session& session, const std::string& path);

// The menu the rows give, for a firm of that name and those variant letters.
MainMenu build_main_menu(const std::vector<MenuRow>& rows, std::string_view firma,
                         std::string_view pvar);

// fomenu over the table at `path`.
rt::Result<MainMenu> fomenu(rt::Session& session, const std::string& path, std::string_view firma,
                            std::string_view pvar);

// A storage place of a buffer warehouse: its name and its buffer code.
struct BufferWarehouse {
  std::string lopa;
  std::string tampon;
};
// hastampon(): the rows of lopae of `dpath` with a buffer code, in table order; none for
// variant letters beginning with "a". An error when lopae cannot be read.
rt::Result<std::vector<BufferWarehouse>> hastampon(rt::Session& session, const std::string& dpath,
                                                   std::string_view pvar);

// The bar the firm's discount recalculation (its switch disc_calc) adds at the end of the
// popup "operatii": "Recalculare procente \<discount", running "do disc_cal" at the level of
// the bar that opens the popup. Nothing when the menu has no such popup or already the bar.
inline constexpr std::string_view kDiscCalCaption = "Recalculare procente \\<discount";
inline constexpr std::string_view kDiscCalCommand = "do disc_cal";
void add_disc_cal_bar(MainMenu& menu);

// Text of the caption without its markers, and the access key ("\<Iesire" -> "Iesire", 'I').
std::string menu_caption_text(std::string_view caption, char* access_key = nullptr);

}  // namespace shell

/*
 * Turns the rows of the menu table into popups and bars, and reads the buffer warehouses. fomenu
 * chains the two halves: read_menu_rows copies the table into plain rows and closes it, then
 * build_main_menu works on those rows without a session. OpenHere guards both table readers, so
 * the caller's work area is selected again on success and on error. add_disc_cal_bar changes a
 * menu that is already built.
 */
#include "shell/menu/main_menu.h"

#include <algorithm>
#include <filesystem>

#include "data/table_opening/folder_roles.h"
#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace shell {
namespace {

// Drops inner blanks too, so a bar's name "no men" and a levelname "nomen" meet as the same popup.
std::string no_blanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// Compares the beginning only and ignores case: "VZFOPOP" and "vzfopopx" both count as the main
// popup.
bool is_main(std::string_view levelname) {
  const std::string l = rt::ascii_lower(lib::trimmed(levelname));
  return l.rfind(kMainPopup, 0) == 0;
}

// Reads the leading digits: "12a" gives 12, "a" and an empty text give 0. Stopping once n passes
// 1000000 keeps the next multiplication within int.
int whole_number(std::string_view text) {
  const std::string t = lib::trimmed(text);
  int n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > 1000000) break;
  }
  return n;
}

// A column the table lacks, or one that is not text, reads as empty; only a failed read is an
// error.
rt::Result<std::string> text_of(rt::WorkArea& a, std::string_view field) {
  if (!a.field_index(field)) return std::string();
  auto v = a.value(field);
  if (!v) return v.error();
  return v->is_text() ? v->text() : std::string();
}

// Opens a table in a free work area under its own name; closes it and gives back the
// selected area when it goes.
struct OpenHere {
  rt::Session& session;
  int caller;
  rt::WorkArea* area = nullptr;
  explicit OpenHere(rt::Session& s) : session(s), caller(s.selected()) {}
  // When the table did not open, area is still null: nothing is closed, but the selection is
  // restored all the same. The guard must therefore be built before session.use.
  ~OpenHere() {
    if (area) session.close(area->number());
    (void)session.select(caller);
  }
};

MenuBar bar_of(const MenuRow& r) {
  MenuBar b;
  b.number = whole_number(r.itemnum);
  b.caption = lib::trimmed(r.prompt);
  b.picture = lib::trimmed(r.picture);
  b.ulevel = r.ulevel;
  b.separator = lib::trimmed(r.prompt) == "\\-";
  const std::string sub = no_blanks(r.name);
  // A row that names a sub-popup opens it, and its command text is dropped; a bar never carries
  // both.
  if (sub.empty()) {
    b.command = lib::trimmed(r.command);
  } else {
    b.popup = sub;
  }
  return b;
}

}  // namespace

const MenuPopup* MainMenu::popup(std::string_view name) const {
  for (const MenuPopup& p : popups)
    if (rt::ascii_iequal(p.name, name)) return &p;
  return nullptr;
}

void add_disc_cal_bar(MainMenu& menu) {
  MenuPopup* operatii = nullptr;
  for (MenuPopup& p : menu.popups)
    if (rt::ascii_iequal(p.name, "operatii")) operatii = &p;
  if (!operatii) return;
  // The command text marks the bar as present, so calling this twice adds it once.
  for (const MenuBar& b : operatii->bars)
    if (b.command == kDiscCalCommand) return;
  // Stays 6 when no bar opens the popup. If several do, the last one found decides, the main popup
  // being searched before the others.
  int level = 6;
  auto opener = [&](const MenuPopup& p) {
    for (const MenuBar& b : p.bars)
      if (rt::ascii_iequal(b.popup, operatii->name)) level = b.ulevel;
  };
  opener(menu.main);
  for (const MenuPopup& p : menu.popups) opener(p);
  MenuBar bar;
  bar.number = static_cast<int>(operatii->bars.size()) + 1;
  bar.caption = std::string(kDiscCalCaption);
  bar.ulevel = level;
  bar.command = std::string(kDiscCalCommand);
  operatii->bars.push_back(std::move(bar));
}

std::string menu_table_path(const std::string& vzroot) {
  return data::with_trailing_separator(vzroot) + "visual/menu.dbf";
}

rt::Result<std::vector<MenuRow>> read_menu_rows(rt::Session& session, const std::string& path) {
  OpenHere t(session);
  rt::UseOptions o;
  o.alias = "menu";
  o.mode = rt::dbf::OpenMode::Shared;
  o.in = 0;
  auto a = session.use(path, o);
  if (!a) return a.error();
  t.area = *a;
  rt::WorkArea& m = **a;
  std::vector<MenuRow> rows;
  // st holds the result of the last move and is checked before the fields of the row are read.
  for (auto st = m.go_top(); !m.eof(); st = m.skip(1)) {
    if (!st) return st.error();
    MenuRow r;
    for (auto [field, target] : {std::pair{"levelname", &r.levelname},
                                 {"itemnum", &r.itemnum},
                                 {"prompt", &r.prompt},
                                 {"command", &r.command},
                                 {"name", &r.name},
                                 {"picture", &r.picture},
                                 {"toolbar", &r.toolbar}}) {
      auto v = text_of(m, field);
      if (!v) return v.error();
      *target = std::move(*v);
    }
    // Without a numeric ulevel the row keeps level 0.
    if (m.field_index("ulevel")) {
      auto v = m.value("ulevel");
      if (!v) return v.error();
      if (v->is_number()) r.ulevel = static_cast<int>(v->number().to_int64());
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

MainMenu build_main_menu(const std::vector<MenuRow>& rows, std::string_view firma,
                         std::string_view pvar) {
  MainMenu menu;
  menu.main.name = std::string(kMainPopup);
  menu.main.title = lib::trimmed(firma);
  // The tag LEVEL: by levelname, equal keys in record order.
  std::vector<const MenuRow*> order;
  for (const MenuRow& r : rows) order.push_back(&r);
  // The order holds pointers into rows, so no row is copied. The comparison is by bytes: upper
  // case sorts before lower case, and "VZFOPOP" rows come before "vzfopop" ones.
  std::stable_sort(order.begin(), order.end(),
                   [](const MenuRow* a, const MenuRow* b) { return a->levelname < b->levelname; });
  const bool recipes = rt::ascii_lower(pvar).rfind("ik", 0) == 0;
  for (const MenuRow* r : order) {
    if (!is_main(r->levelname)) continue;
    if (lib::trimmed(r->prompt) == "\\-") continue;
    menu.main.bars.push_back(bar_of(*r));
  }
  for (const MenuRow* r : order) {
    if (is_main(r->levelname)) continue;
    const std::string name = no_blanks(r->levelname);
    // Only the last popup is compared, which relies on the sort having put rows of equal levelname
    // next to each other.
    if (menu.popups.empty() || menu.popups.back().name != name) {
      menu.popups.push_back(MenuPopup{name, {}, {}});
    }
    MenuBar b = bar_of(*r);
    // A caption already disabled gets no second "\". One with an access key does: "\<Retete
    // [reteta]" becomes "\\<Retete [reteta]", which disabled() recognises because its second
    // character is not "<".
    if (!recipes && b.caption.find("[reteta]") != std::string::npos && !b.disabled()) {
      b.caption = "\\" + b.caption;
    }
    menu.popups.back().bars.push_back(std::move(b));
  }
  return menu;
}

rt::Result<MainMenu> fomenu(rt::Session& session, const std::string& path, std::string_view firma,
                            std::string_view pvar) {
  auto rows = read_menu_rows(session, path);
  if (!rows) return rows.error();
  return build_main_menu(*rows, firma, pvar);
}

rt::Result<std::vector<BufferWarehouse>> hastampon(rt::Session& session, const std::string& dpath,
                                                   std::string_view pvar) {
  std::vector<BufferWarehouse> out;
  // Decided before the table is opened, so such a firm needs no lopae at all.
  if (rt::ascii_lower(pvar).rfind("a", 0) == 0) return out;
  OpenHere t(session);
  rt::UseOptions o;
  o.alias = "lopae";
  o.mode = rt::dbf::OpenMode::Shared;
  o.in = 0;
  auto a = session.use(data::with_trailing_separator(dpath) + "lopae.dbf", o);
  if (!a) return a.error();
  t.area = *a;
  rt::WorkArea& l = **a;
  for (auto st = l.go_top(); !l.eof(); st = l.skip(1)) {
    if (!st) return st.error();
    auto tampon = text_of(l, "tampon");
    auto lopa = text_of(l, "lopa");
    if (!tampon) return tampon.error();
    if (!lopa) return lopa.error();
    if (lib::trimmed(*tampon).empty()) continue;
    out.push_back({lib::trimmed(*lopa), lib::trimmed(*tampon)});
  }
  return out;
}

std::string menu_caption_text(std::string_view caption, char* access_key) {
  std::string out;
  if (access_key) *access_key = 0;
  size_t i = 0;
  // Skips the mark of a disabled caption. "\<" at the start is left for the loop, which treats it
  // as the access key.
  if (caption.size() >= 2 && caption[0] == '\\' && caption[1] != '<') i = 1;
  for (; i < caption.size(); ++i) {
    // In "I\<esire" the step lands on "<", the key becomes the "e" after it, and the loop then
    // copies that "e" as ordinary text. With several marks the last one gives the key.
    if (caption[i] == '\\' && i + 1 < caption.size() && caption[i + 1] == '<') {
      ++i;
      if (access_key && i + 1 < caption.size()) *access_key = caption[i + 1];
      continue;
    }
    out += caption[i];
  }
  return out;
}

}  // namespace shell

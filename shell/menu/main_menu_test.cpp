/*
 * Checks the menu built from rows, the buffer warehouses read from a real table in a temporary
 * folder, the toolbar's levels and labels, and the start arguments. Menu tests pass rows straight
 * to build_main_menu and so need no session or table. The remaining tests are mostly tables of
 * inputs with their expected results.
 */
#include "shell/menu/main_menu.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "shell/menu/toolbar.h"
#include "shell/startup/start_args.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

// The defaults describe a plain level 6 row that has no command and opens no popup; the picture is
// always empty.
MenuRow row(const char* level, const char* item, const char* prompt, const char* command = "",
            const char* name = "", int ulevel = 6, const char* toolbar = "") {
  return MenuRow{level, item, prompt, command, name, "", ulevel, toolbar};
}

TEST(MainMenu, PopupsSeparatorsAndTheRecipeRule) {
  // Rows of two sub-popups interleaved in record order, main rows among them.
  const std::vector<MenuRow> rows = {
      row("nomen", "1", "\\<Articole", "do intretin with 1"),
      row("VZFOPOP", "1", "\\<Nomenclatoare", "", "no men"),
      row("rap", "1", "Fisa", "do fisamagw"),
      row("vzfopop", "2", "\\-"),
      row("nomen", "2", "\\-"),
      row("nomen", "3", " Retete [reteta] ", "do retete"),
      row("rap", "2", "\\Stoc", "do stoc"),
      row("vzfopopx", "3", "\\<Iesire", "do iesi", "", 6),
  };
  // The same rows are built for two variants, and only the state of the "[reteta]" bar may differ
  // between them.
  for (const char* pvar : {"im", "ik"}) {
    const MainMenu m = build_main_menu(rows, "  Firma  ", pvar);
    EXPECT_EQ(m.pad, "\\<TARVEL");
    EXPECT_EQ(m.main.title, "Firma");
    ASSERT_EQ(m.main.bars.size(), 2u) << pvar;  // the main separator is not defined
    // The row writes the popup as "no men"; its blank is dropped, so the bar and the popup "nomen"
    // match.
    EXPECT_EQ(m.main.bars[0].popup, "nomen");
    // This row's levelname is "vzfopopx", which counts as main because it begins with the popup's
    // name.
    EXPECT_EQ(m.main.bars[1].command, "do iesi");
    ASSERT_EQ(m.popups.size(), 2u);
    const MenuPopup* n = m.popup("nomen");
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(n->bars.size(), 3u);
    EXPECT_FALSE(n->bars[0].disabled());  // "\<Articole": an access key, not a disabled bar
    EXPECT_TRUE(n->bars[1].separator);
    EXPECT_FALSE(n->bars[1].disabled());
    // The blanks around the prompt are trimmed first, so for "im" the caption becomes "\Retete
    // [reteta]" and is disabled; for "ik" it stays as it is.
    EXPECT_EQ(n->bars[2].disabled(), std::string(pvar) == "im") << pvar;
    EXPECT_NE(n->bars[2].caption.find("[reteta]"), std::string::npos);
    const MenuPopup* r = m.popup("rap");
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->bars.size(), 2u);
    EXPECT_FALSE(r->bars[0].disabled());
    EXPECT_TRUE(r->bars[1].disabled());
  }
}

TEST(MainMenu, TheDiscountRecalculationEndsTheOperatiiPopupOnce) {
  // The popup "operatii" is opened from "admin" at level 3, while "admin" itself is opened at
  // level 2. The added bar must take the 3. The opener writes "Operatii" with a capital, which
  // must not prevent the match.
  const std::vector<MenuRow> rows = {
      row("vzfopop", "1", "\\<Administrare", "", "admin", 2),
      row("admin", "1", "\\<Operatii", "", "Operatii", 3),
      row("operatii", "1", "Compactare", "do emptrb", "", 3),
      row("operatii", "2", "Arhivare", "do arhi", "", 3),
  };
  MainMenu m = build_main_menu(rows, "Firma", "im");
  add_disc_cal_bar(m);
  // The second call finds the bar by its command and leaves the popup at three bars.
  add_disc_cal_bar(m);
  const MenuPopup* op = m.popup("operatii");
  ASSERT_NE(op, nullptr);
  ASSERT_EQ(op->bars.size(), 3u);
  EXPECT_EQ(op->bars[2].caption, "Recalculare procente \\<discount");
  EXPECT_EQ(op->bars[2].command, "do disc_cal");
  EXPECT_EQ(op->bars[2].ulevel, 3) << "the level of the bar that opens the popup";
  EXPECT_EQ(op->bars[2].number, 3);

  // A menu without the popup gets nothing.
  MainMenu without = build_main_menu({rows[0]}, "Firma", "im");
  add_disc_cal_bar(without);
  EXPECT_EQ(without.popup("operatii"), nullptr);
  EXPECT_EQ(without.main.bars.size(), 1u);
}

TEST(MainMenu, CaptionText) {
  char key = 0;
  EXPECT_EQ(menu_caption_text("I\\<esire", &key), "Iesire");
  EXPECT_EQ(key, 'e');
  EXPECT_EQ(menu_caption_text("\\Stoc", &key), "Stoc");
  // The key still held "e" from the first caption, so this proves it is reset when a caption has
  // no mark.
  EXPECT_EQ(key, 0);
  EXPECT_EQ(menu_caption_text("\\<Tranzactii", &key), "Tranzactii");
  EXPECT_EQ(key, 'T');
}

TEST(MainMenu, BufferWarehousesFromTheExternalPlaces) {
  tst::TempDir d;
  const std::string dpath = d.path().string() + "/";
  {
    // The writing session ends with this block, before another session opens the table to read it.
    rt::Session s;
    auto a = s.create_table(dpath + "lopae.dbf", {{"lopa", 'C', 25}, {"tampon", 'C', 1}});
    ASSERT_TRUE(a);
    for (auto [l, t] : {std::pair{"Ext 1", "A"}, {"Ext 2", ""}, {"Ext 3", "B"}}) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE(
          (*a)->replace({{"lopa", rt::Value::character(l)}, {"tampon", rt::Value::character(t)}}));
    }
  }
  rt::Session s;
  auto b = hastampon(s, dpath, "im");
  ASSERT_TRUE(b);
  // "Ext 2" has an empty code and is left out, so "Ext 3" comes second in the result.
  ASSERT_EQ(b->size(), 2u);
  EXPECT_EQ((*b)[0].lopa, "Ext 1");
  EXPECT_EQ((*b)[1].tampon, "B");
  // The table has rows with codes, yet letters beginning with "a" give an empty list and not an
  // error.
  auto none = hastampon(s, dpath, "ab");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  // Both calls must leave no work area in use.
  EXPECT_TRUE(s.aused().empty());
  EXPECT_FALSE(hastampon(s, dpath + "lipsa/", "im"));
}

TEST(Toolbar, LevelsComeFromTheMenuRowsAndTheFirmChooserNeedsLevelThree) {
  // The toolbar column ties a row to a button without regard to case: "GO" gives its level 3 to
  // the button "go".
  const std::vector<MenuRow> rows = {row("vzfopop", "1", "x", "do other", "", 3, "GO"),
                                     row("vzfopop", "2", "y", "", "", 2, "salv")};
  const auto controls = toolbar_controls(rows);
  const ToolbarControl* go = toolbar_button(controls, "go");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->level(), 3);
  EXPECT_EQ(go->command, "do comtranz");  // the button's own command, not the row's
  EXPECT_EQ(toolbar_button(controls, "salv")->level(), 2);
  // No row names this button, so its ulevel stays unset and level() answers 1.
  EXPECT_FALSE(toolbar_button(controls, "reind")->ulevel.has_value());
  EXPECT_EQ(toolbar_button(controls, "reind")->level(), 1);
  // Levels 1 to 3 may choose the firm; 4 and 6 are refused with a message.
  for (int level : {1, 2, 3, 4, 6}) {
    lib::ScriptedMessages m;
    EXPECT_EQ(firm_chooser_allowed(level, m), level <= 3) << level;
    if (level > 3) {
      EXPECT_EQ(m.texts("ww").front(),
                std::string(kFirmChooserNeedsLevel) + std::string(lib::kPressAKey));
    }
  }
  // The blank inside the user's name is dropped, and level 2 shows as "(admin)".
  EXPECT_EQ(user_label("ion pop", 2, "vanzari"), "ionpop-(admin) - vanzari");
}

TEST(Toolbar, TheBackEndLabel) {
  struct Row {
    bool issqs;
    int ulevel;
    const char* caption;
    bool tooltip;
    bool border;
  };
  // With issqs the caption carries the server in capitals and the number, inside a border. Without
  // it, the level 1 user gets a caption with a tooltip and the level 3 user gets neither.
  const Row rows[] = {{true, 3, "..... SRV 42", false, true},
                      {false, 1, "\nODBC\ninfo", true, false},
                      {false, 3, "", false, false}};
  for (const Row& r : rows) {
    const BackEndLabel l = backend_label(r.issqs, r.ulevel, "srv", 42);
    EXPECT_EQ(l.caption, r.caption);
    EXPECT_EQ(!l.tooltip.empty(), r.tooltip);
    EXPECT_EQ(l.border, r.border);
  }
  EXPECT_EQ(station_label("st1", "ion"), "st1\\ion");
}

TEST(StartArgs, TheThreeArguments) {
  struct Row {
    std::vector<std::string> args;
    bool dateprot;
    const char* sscr;
    bool tscr;
    bool dateprot1;
    const char* account;
    const char* station;
  };
  // Each argument is judged by its place. "protejat" in the first sets dateprot, while "mag13" and
  // "mag2" are kept in sscr and "x" leaves it empty. A second argument gives the account and sets
  // dateprot1; a third gives the station.
  const Row rows[] = {
      {{}, false, "", false, false, "", ""},
      {{"protejat"}, true, "", false, false, "", ""},
      {{"x", "ion"}, false, "", false, true, "ion", ""},
      {{"mag13", "ion", "st1"}, false, "mag13", true, true, "ion", "st1"},
      {{"mag2"}, false, "mag2", false, false, "", ""},
  };
  for (const Row& r : rows) {
    const StartArgs a = parse_start_args(r.args);
    EXPECT_EQ(a.dateprot, r.dateprot);
    EXPECT_EQ(a.sscr, r.sscr);
    EXPECT_EQ(a.tscr, r.tscr);
    EXPECT_EQ(a.dateprot1, r.dateprot1);
    EXPECT_EQ(a.uaccount, r.account);
    EXPECT_EQ(a.ustation, r.station);
  }
}

}  // namespace
}  // namespace shell

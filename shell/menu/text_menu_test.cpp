/*
 * Compares the menu rows and the launcher helpers with literal expected values. Most menu tests
 * build the full tree by running vzmnu and then vzmnu1 for a small firm record, and look up bars
 * by popup and prompt. Only the cspeci test needs a session and a temporary folder; the others
 * work in memory.
 */
#include "shell/menu/text_menu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace shell {
namespace {

// Keeps the row order, so an index into the result is the bar's position in its popup, less one.
// An unknown popup gives an empty vector, on which back() must not be called.
std::vector<MenuRow> of(const std::vector<MenuRow>& rows, std::string_view popup) {
  std::vector<MenuRow> out;
  for (const MenuRow& r : rows)
    if (r.levelname == popup) out.push_back(r);
  return out;
}

TextMenuFirm firm_of(std::string pvar, std::vector<BufferWarehouse> atampon = {},
                     std::string swsoc = {}) {
  TextMenuFirm f;
  f.pvar = std::move(pvar);
  f.atampon = std::move(atampon);
  f.swsoc = std::move(swsoc);
  return f;
}

// Keeps the required order: vzmnu1 adds to the rows vzmnu has made.
std::vector<MenuRow> tree(const TextMenuFirm& firm) {
  auto rows = vzmnu(firm);
  vzmnu1(rows, firm);
  return rows;
}

std::string command_of(const std::vector<MenuRow>& rows, std::string_view popup,
                       std::string_view prompt) {
  for (const MenuRow& r : of(rows, popup))
    if (r.prompt == prompt) return r.command;
  return "<none>";
}

TEST(TextMenu, RusfNamesTheBrowseTemplateOfAVariant) {
  struct Case {
    const char* pv;
    const char* cs;
    const char* name;
  } cases[] = {{"ia", "lt12", "vzu_ialt"},
               {"a", "x", "vzu_ax"},
               {"a", "", "vzu_a"},
               {" i a ", " lt ", "vzu_ialt"},
               {"im", "LT5", "vzu_imlt"}};
  for (const Case& c : cases) EXPECT_EQ(rusf(c.pv, c.cs), c.name) << c.pv << "/" << c.cs;
}

TEST(TextMenu, EsocPadsTheFirmAndTheBracketedFolder) {
  // 4 letters and 26 blanks make 30, then comes the dividing blank, and the 7 characters of
  // "[_alfa]" are filled up with 3 blanks to 10.
  EXPECT_EQ(esoc("Alfa", "_ALFA"), std::string("Alfa") + std::string(26, ' ') + " [_alfa]   ");
  EXPECT_EQ(esoc("Alfa Beta SRL", "_AB"), "AlfaBetaSRL" + std::string(19, ' ') + " [_ab]     ");
}

TEST(TextMenu, ResourceFileNamesPerSlot) {
  EXPECT_EQ(dquser_file(0, false), "dquser.dbf");
  EXPECT_EQ(dquser_file(7, false), "dquser07.dbf");
  EXPECT_EQ(dquser_file(7, true), "wdquser07.dbf");
  EXPECT_EQ(dquser_file(42, true), "wdquser42.dbf");
  EXPECT_EQ(vzuser_file(true), "wvzuser.dbf");
}

TEST(TextMenu, ChkusnoTakesTheWishedSlotOrTheFirstFreeOne) {
  std::set<int> busy = {0, 1};
  // Holds `busy` by reference, so slots added further down change its answers.
  auto free_slot = [&](int n) { return !busy.count(n); };
  EXPECT_EQ(chkusno(0, free_slot).slot, 2);
  EXPECT_EQ(chkusno(0, free_slot).result, 2);
  EXPECT_EQ(chkusno(5, free_slot).slot, 5);
  EXPECT_EQ(chkusno(5, free_slot).result, 1);
  // The wished slot is not tried twice.
  std::vector<int> tried;
  chkusno(3, [&](int n) {
    tried.push_back(n);
    return false;
  });
  // Slot 3 is asked first, then the other 99. A second question about slot 3 would make it 101.
  EXPECT_EQ(tried.size(), 100u);
  for (int n = 0; n < 100; ++n) busy.insert(n);
  EXPECT_EQ(chkusno(0, free_slot).result, 0);
  EXPECT_EQ(chkusno(0, free_slot).slot, 0);
}

TEST(TextMenu, TheHistoryOfPlacesKeepsThePreviousOne) {
  std::array<std::string, 2> h;
  EXPECT_EQ(note_place(h, "_alfa"), "");
  // Working in the same place again leaves the history as it is, so there is still no previous
  // place.
  EXPECT_EQ(note_place(h, "_alfa"), "");
  EXPECT_EQ(note_place(h, "contabilitate"), "_alfa");
  EXPECT_EQ(note_place(h, "_beta"), "contabilitate");
  EXPECT_EQ(note_place(h, "_beta"), "contabilitate");
}

TEST(TextMenu, TheConsumListFollowsTheVariant) {
  EXPECT_EQ(command_of(tree(firm_of("im")), "liste", "\\<Consum"), "do liste with 'mco'");
  // "imx" shows that the variant must match as a whole, not by its first letters.
  for (const char* pv : {"ia", "ik", "a", "imx"})
    EXPECT_EQ(command_of(tree(firm_of(pv)), "liste", "\\<Consum"), "do liste with 'co'") << pv;
}

TEST(TextMenu, TheMainPopupEndsWithTheBufferWarehousesOrThePreviousFirm) {
  auto two =
      of(tree(firm_of("ia", {{"depozit", "t1"}, {"magazin 'x'", "t2"}}, "_alfa")), kMainPopup);
  // The sizes are unsigned, so size() - 3 on a shorter list would wrap around; the assertion stops
  // the test first.
  ASSERT_GE(two.size(), 3u);
  EXPECT_EQ(two[two.size() - 3].prompt, "\\-");
  EXPECT_EQ(two[two.size() - 2].prompt, "\\<Gestiune DEPOZIT [T1]");
  EXPECT_EQ(two[two.size() - 2].command, "do switch with 't1', 'depozit'");
  // The quotes survive in the prompt and are dropped only from the command.
  EXPECT_EQ(two.back().prompt, "\\<Gestiune MAGAZIN 'X' [T2]");
  EXPECT_EQ(two.back().command, "do switch with 't2', 'magazin x'");

  // The same previous place was ignored above because the firm had warehouses; without them it
  // gets its own bar.
  auto none = of(tree(firm_of("ia", {}, "_alfa")), kMainPopup);
  EXPECT_EQ(none[none.size() - 2].prompt, "\\-");
  EXPECT_EQ(none.back().prompt, "Com\\<utare la \"_alfa\"");
  EXPECT_EQ(none.back().command, "do switch");

  // With neither warehouses nor a previous place nothing is added, and the exit bar of the tree
  // stays last.
  EXPECT_EQ(of(tree(firm_of("ia")), kMainPopup).back().prompt, "I\\<esire");
}

TEST(TextMenu, VariantBarsAreAppendedAndNumberedPerPopup) {
  TextMenuFirm ik = firm_of("ik");
  ik.disc_calc = true;
  ik.tamponvz = true;
  const auto rows = tree(ik);
  for (std::string_view popup : {"vzfopop", "liste", "operatii", "service", "intretiner"}) {
    const auto bars = of(rows, popup);
    for (size_t i = 0; i < bars.size(); ++i)
      EXPECT_EQ(bars[i].itemnum, std::to_string(i + 1)) << popup << " " << bars[i].prompt;
  }
  const auto main = of(rows, kMainPopup);
  // Index 5 is bar 6, directly behind the article definition, which is bar 5.
  EXPECT_EQ(main[5].prompt, "De\\<finire reteta");
  // The refresh bar follows the switch bar of the ik variant, as vzmnu1 adds it later.
  EXPECT_EQ(main.back().prompt, "\\<Actualizare date");
  EXPECT_EQ(of(rows, "liste").back().command, "do liste with 'or'");
  EXPECT_EQ(of(rows, "intretiner").back().command, "do tvaini with 'edit'");
  EXPECT_EQ(command_of(rows, "service", "\\<Initializare ferestre"), "=kbrini(1)");
  // The ik command is already set by vzmnu alone; vzmnu1 has no part in it.
  EXPECT_EQ(command_of(vzmnu(ik), "service", "\\<Initializare ferestre"), "=kbrini(1)");
  EXPECT_EQ(command_of(vzmnu(firm_of("ia")), "service", "\\<Initializare ferestre"), "=brini()");
  EXPECT_EQ(command_of(rows, "operatii", "Recalculare procente \\<discount"), "do disc_cal");
  EXPECT_EQ(command_of(rows, "operatii", "Denomi\\<nare"), "do denomina");
  TextMenuFirm new_currency = firm_of("ia");
  new_currency.leunou = true;
  EXPECT_EQ(command_of(tree(new_currency), "operatii", "Denomi\\<nare"), "<none>");
}

TEST(TextMenu, TheTreeBuildsAWindowedMenuWithEverySubPopup) {
  const auto rows = tree(firm_of("ia"));
  const MainMenu menu = build_main_menu(rows, "Alfa", "ia");
  EXPECT_EQ(menu.main.bars.front().command, "do comtranz");
  for (const MenuRow& r : rows) {
    EXPECT_EQ(r.ulevel, kTextMenuLevel);
    if (!r.name.empty()) {
      // Each popup name a bar refers to must have been built, otherwise the bar would open
      // nothing.
      EXPECT_NE(menu.popup(r.name), nullptr) << r.name;
    }
  }
  EXPECT_EQ(vzfopop_title("Alfa", 0), " Alfa ");
  EXPECT_EQ(vzfopop_title("Alfa", 3), " Alfa [3]");
}

TEST(TextMenu, CspeciReadsTheOptionLettersOfAFirmFolder) {
  tst::TempDir dir;
  rt::Session s;
  // The table doesn't exist yet, which gives an empty text and not an error.
  EXPECT_EQ(*cspeci(s, dir.path().string()), "");
  auto a = s.create_table(dir.file("vzini.dbf"), {{"cspeci", 'C', 10}}, "vzini");
  ASSERT_TRUE(a);
  ASSERT_TRUE(s.insert_into("vzini", {{"cspeci", rt::Value::character("lt12")}}));
  // The firm's own vzini stays open and selected.
  auto letters = cspeci(s, dir.path().string());
  ASSERT_TRUE(letters) << letters.error().message;
  EXPECT_EQ(*letters, "lt12");
  EXPECT_TRUE(s.used("vzini"));
  // cspeci opens the same file a second time under another alias; the area selected before the
  // call must be the current one again.
  EXPECT_EQ(s.alias(), "VZINI");
  EXPECT_EQ(rusf("ia", *letters), "vzu_ialt");
}

}  // namespace
}  // namespace shell

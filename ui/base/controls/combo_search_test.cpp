/*
 * Checks the list search, the exit check and the callback naming on plain values, so no
 * application or window is needed. The character cases share the list from codes(), while the
 * numeric ones use a list of their own. The table cases print the typed text or the setting when
 * they fail.
 */
#include "ui/base/controls/combo_search.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

using rt::Value;

// The order matters: AB01 stands before AB02, so it answers the prefix AB and is also the fallback
// for noempty.
std::vector<ComboItem> codes() {
  return {{"AB01", Value::character("AB01")},
          {"AB02", Value::character("AB02")},
          {"CD01", Value::character("CD01")}};
}

TEST(CmbKeres, CharacterItemsMatchByPrefix) {
  struct Case {
    const char* typed;
    bool noempty;
    bool matched;
    const char* value;
  } cases[] = {
      {"AB", false, true, "AB01"}, {"CD", false, true, "CD01"}, {" AB02 ", false, true, "AB02"},
      {"ZZ", false, false, ""},    {"ZZ", true, false, "AB01"}, {"ab", false, false, ""},
  };
  // The noempty fallback is not a match: "ZZ" returns AB01 with matched false. "ab" finds nothing
  // because the comparison respects case.
  for (const auto& c : cases) {
    ComboChoice r = cmb_keres(codes(), c.typed, false, c.noempty);
    EXPECT_EQ(r.matched, c.matched) << c.typed;
    EXPECT_EQ(r.value.text(), c.value) << c.typed;
  }
}

TEST(CmbKeres, NumericItemsMatchByNumber) {
  std::vector<ComboItem> rates = {
      {"19", Value::numeric(19)}, {"9", Value::numeric(9)}, {"5.00", Value::numeric(5)}};
  EXPECT_EQ(cmb_keres(rates, "9", true, false).value.number(), 9);
  // 5 finds the item listed as "5.00", which a comparison of texts as a whole would miss.
  EXPECT_EQ(cmb_keres(rates, "5", true, false).value.number(), 5);
  EXPECT_EQ(cmb_keres(rates, "7", true, false).value.number(), 0);
  // No rate is 7, so noempty gives 19, the first item, instead of 0.
  EXPECT_EQ(cmb_keres(rates, "7", true, true).value.number(), 19);
}

TEST(ConfirmCombo, TypingTheFirstLettersChoosesAnItem) {
  struct Case {
    const char* value;
    const char* typed;
    bool noempty;
    const char* result;
    bool forget;
  } cases[] = {
      {"", "AB", false, "AB01", false},
      {"AB02", "AB02", false, "AB02", false},  // unchanged text: kept
      {"AB02", "", false, "", true},           // cleared: empty, remembered choice forgotten
      {"AB02", "", true, "AB01", false},       // cleared with noempty: first item
      {"AB01", "ZZ", false, "", false},
  };
  // With noempty the cleared text goes on to the search, finds no blank item and takes the first,
  // so nothing is forgotten there.
  for (const auto& c : cases) {
    ComboExit r = confirm_combo(codes(), Value::character(c.value), c.typed, c.noempty);
    EXPECT_EQ(r.value.text(), c.result) << c.typed;
    EXPECT_EQ(r.clear_remembered, c.forget) << c.typed;
  }
}

TEST(CallbackName, SuffixOrRoutine) {
  struct Case {
    const char *cs, *setting, *name;
  } cases[] = {
      {"tran.tva", "v", "tvav"},        {"tva", "v", "tvav"}, {"m.cota", " w ", "cotaw"},
      {"tran.tva", "valtva", "valtva"}, {"tran.tva", "", ""}, {"a.b.c", "v", "b.cv"},
  };
  // " w " is trimmed before its length is measured, so it still counts as a suffix.
  for (const auto& c : cases) EXPECT_EQ(callback_name(c.cs, c.setting), c.name) << c.setting;
}

}  // namespace
}  // namespace ui

// The line dialogs' rules: the two price calculators with their option, the meter index, and
// which field opens which dialog.
#include "transactions/lines/line_calculators.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace trans {
namespace {

// Dereferences the parse result unchecked, so it is only for literals that are known to parse.
rt::Decimal d(const char* text) { return *rt::Decimal::parse(text); }

// The option file as a test sees it: what it holds and each write.
class MemoryOption : public CprunOption {
 public:
  std::optional<bool> stored;
  std::vector<bool> writes;
  bool damaged = false;
  rt::Result<std::optional<bool>> read() override {
    // Tested before the stored value, so damage wins even when a choice is also set.
    if (damaged) return rt::Error{1, "Fisierul wcprun.mem este deteriorat"};
    return stored;
  }
  rt::Status write(bool on) override {
    // Writes are logged apart from the stored value, so a test can tell a rewrite of the same
    // choice from no write at all.
    writes.push_back(on);
    stored = on;
    return rt::Status::ok();
  }
};

// The defaults give a line without a management price and with 19% VAT; fields not named here keep
// the defaults of Line.
Line priced(const char* pftva, const char* prun = "0", const char* tva = "19") {
  Line l;
  l.pftva = d(pftva);
  l.prun = d(prun);
  l.tva = d(tva);
  return l;
}

TEST(NumberMask, LimitsDigitsAsTheMaskGivesThem) {
  const NumberMask price = NumberMask::of(kPriceMask);
  const NumberMask comi = NumberMask::of(kCommissionMask);
  EXPECT_EQ(price.whole, 9);
  EXPECT_EQ(price.decimals, 9);
  EXPECT_EQ(comi.whole, 5);
  EXPECT_EQ(comi.decimals, 12);
  struct Case {
    // A reference to the masks above, which therefore have to outlive the table.
    const NumberMask& mask;
    const char* text;
    bool accepted;
  } cases[] = {
      {price, "123456789.123456789", true},
      {price, "1234567890", false},
      {price, "1.1234567891", false},
      {price, "  12.5 ", true},
      {price, "", true},
      {price, "-3", true},
      {price, "1,5", false},
      {price, "1.2.3", false},
      {price, "abc", false},
      {price, ".", true},
      {comi, "99999.999999999999", true},
      {comi, "100000", false},
      {comi, "1.9999999999999", false},
      {comi, ".5", true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.mask.accepts(c.text), c.accepted) << c.text;
  EXPECT_EQ(price.read("")->to_string(), "0");
  // Reading keeps the typed trailing zero; only text() strips zeros.
  EXPECT_EQ(price.read(" 12.50 ")->to_string(), "12.50");
  EXPECT_EQ(comi.read(".5")->to_string(), "0.5");
  EXPECT_EQ(price.read("7.")->to_string(), "7");
  EXPECT_EQ(price.read("-")->to_string(), "0");
  EXPECT_EQ(price.read("-.")->to_string(), "0");
  EXPECT_EQ(price.read("-.5")->to_string(), "-0.5");
  EXPECT_FALSE(price.read("1234567890"));
  // What a box shows reads back through its own mask.
  for (const char* v : {"180.000000000000", "10.1234567894", "-2.50", "0.0000", "7"}) {
    // Two of these values have more than nine decimals and would be refused as they stand, so the
    // check depends on text() rounding and trimming first.
    const std::string shown = price.text(d(v));
    EXPECT_TRUE(price.accepts(shown)) << v << " " << shown;
  }
  EXPECT_EQ(price.text(d("180.000000000000")), "180");
  // The tenth decimal, 4, is rounded away.
  EXPECT_EQ(price.text(d("10.1234567894")), "10.123456789");
  EXPECT_EQ(price.text(d("-2.50")), "-2.5");
  EXPECT_EQ(NumberMask::of(kIndexMask).whole, 8);
}

TEST(Cprun, OpensWithPret2FromPret1AndTheLinesCommission) {
  Line l = priced("200");
  l.comi = d("10");
  MemoryOption opt;
  lib::ScriptedMessages shown;
  Cprun c(l, "ik", true, opt, shown);
  // 200 x (1 - 10/100) = 180, already in the line before any box is left. The later steps are 50 x
  // 0.9 = 45 and 50 x 0.8 = 40.
  EXPECT_EQ(l.prun.round(4).to_string(4), "180.0000");
  c.leave_pret1(d("50"));
  EXPECT_EQ(l.pftva.to_string(), "50");
  EXPECT_EQ(l.prun.round(4).to_string(4), "45.0000");
  ASSERT_TRUE(c.leave_comision(d("20")));
  EXPECT_EQ(l.prun.round(4).to_string(4), "40.0000");
  // A typed Pret 2 is stored as it is and does not feed back into Pret 1 or the commission;
  // leaving either of those boxes afterwards would compute it anew.
  c.leave_pret2(d("33.3"));  // typed directly
  EXPECT_EQ(l.prun.to_string(), "33.3");
}

TEST(Cprun, TheOptionFollowsTheFirmsSaleOnReceiptSetting) {
  struct Case {
    bool prvre;
    std::optional<bool> stored;
    bool option;
    std::vector<bool> writes;
  } cases[] = {
      {true, std::nullopt, true, {}},  // no file: on
      {true, false, false, {}},        // the stored choice
      {true, true, true, {}},          //
      {false, true, false, {false}},   // off and written off
      {false, std::nullopt, false, {false}},
  };
  for (const Case& k : cases) {
    Line l = priced("10");
    MemoryOption opt;
    opt.stored = k.stored;
    lib::ScriptedMessages shown;
    Cprun c(l, "ik", k.prvre, opt, shown);
    EXPECT_EQ(c.option(), k.option) << k.prvre;
    EXPECT_EQ(c.config_enabled(), k.prvre);
    EXPECT_EQ(opt.writes, k.writes) << k.prvre;
    EXPECT_EQ(c.option_line(), k.option ? kPret1PretVanzare : "");
  }
}

TEST(Cprun, ADamagedOptionFileIsSaidAndTheOptionStaysOn) {
  Line l = priced("10");
  MemoryOption opt;
  opt.damaged = true;
  lib::ScriptedMessages shown;
  Cprun c(l, "ik", true, opt, shown);
  // The failed read leaves the default in place, and the error's own text is what gets shown.
  EXPECT_TRUE(c.option());
  EXPECT_EQ(shown.texts("warn"), std::vector<std::string>{"Fisierul wcprun.mem este deteriorat"});
}

// "Ok" by variant, option and whether the line had a price without VAT.
TEST(Cprun, OkKeepsOrPutsBackThePriceAndMovesTheFocus) {
  struct Case {
    const char* pvar;
    bool prvre;
    const char* old_pftva;
    const char* pftva_after;
    std::string_view focus;
  } cases[] = {
      {"ik", true, "80", "100", kFieldCant},   // option on: Pret 1 stays
      {"ik", false, "80", "80", kFieldAdaos},  // option off: the earlier price back
      {"ik", false, "0", "0", kFieldAdaos},    //
      {"ia", true, "80", "80", kFieldCant},    // "ia" with a price: put back
      {"ia", false, "0", "100", kFieldAdaos},  // "ia" without: Pret 1 stays, option off too
      {"ia", true, "0", "100", kFieldAdaos},
  };
  for (const Case& k : cases) {
    // The opening prun of 5 is replaced as soon as the calculator opens, so it must not turn up in
    // any result below.
    Line l = priced(k.old_pftva, "5");
    MemoryOption opt;
    lib::ScriptedMessages shown;
    Cprun c(l, k.pvar, k.prvre, opt, shown);
    c.leave_pret1(d("100"));
    ASSERT_TRUE(c.leave_comision(d("25")));
    EXPECT_EQ(c.ok(), k.focus) << k.pvar << " " << k.prvre << " " << k.old_pftva;
    EXPECT_EQ(l.pftva.to_string(), d(k.pftva_after).to_string()) << k.pvar << " " << k.prvre;
    // 100 less 25% is 75 in every row, including those where pftva goes back to 80 or 0: putting
    // Pret 1 back does not recompute Pret 2.
    EXPECT_EQ(l.prun.to_string(), "75.0000");
    EXPECT_EQ(c.ended(), DialogEnd::ok);
  }
}

TEST(Cprun, OkRoundsTheManagementPriceAndRecomputesMarginAndPriceWithVat) {
  // In the second row 100 less 25% is 75, the margin is (100 - 75) / 75 = 33.33% and the price
  // with VAT is 100 x 1.19 = 119. In the first row the margin comes only from rounding the cost to
  // four decimals and vanishes at two.
  struct Case {
    const char* pret1;
    const char* comi;
    const char* prun;
    const char* adaos;
    const char* pctva;
  } cases[] = {
      // commission 0: Pret 2 is Pret 1 rounded to 4
      {"10.123456789", "0", "10.1235", "0.00", "12.0469"},
      {"100", "25", "75.0000", "33.33", "119.0000"},
      {"100", "100", "0.0000", "0", "119.0000"},  // no cost: no margin
  };
  for (const Case& k : cases) {
    Line l = priced("0");
    MemoryOption opt;
    lib::ScriptedMessages shown;
    // Nothing is stored, so the option is on and the typed Pret 1 survives ok(), which is why each
    // row ends on the quantity field.
    Cprun c(l, "ik", true, opt, shown);
    c.leave_pret1(d(k.pret1));
    ASSERT_TRUE(c.leave_comision(d(k.comi)));
    EXPECT_EQ(c.ok(), kFieldCant);
    EXPECT_EQ(l.prun.to_string(), k.prun) << k.pret1;
    // Compared as text on purpose: "0.00" is a computed margin that rounds to nothing, while "0"
    // is the result for a zero cost.
    EXPECT_EQ(l.adaos.to_string(), k.adaos) << k.pret1;
    EXPECT_EQ(l.pctva.to_string(4), k.pctva) << k.pret1;
    // The margin is shown on the status line, as every margin computed on the line.
    EXPECT_EQ(shown.texts("ww").back(), "Adaos: " + d(k.adaos).to_string(2) + "%");
  }
}

TEST(Cprun, ACommissionAbove100IsRefusedAndThePreviousOneKept) {
  Line l = priced("100");
  l.comi = d("10");
  MemoryOption opt;
  lib::ScriptedMessages shown;
  Cprun c(l, "ik", true, opt, shown);
  // Just over the limit. The line keeps 100 x 0.9 = 90 from the opening, and the limit itself is
  // accepted further down and brings the price to zero.
  EXPECT_FALSE(c.leave_comision(d("100.001")));
  EXPECT_EQ(l.comi.to_string(), "10");
  EXPECT_EQ(l.prun.round(4).to_string(4), "90.0000");
  EXPECT_EQ(shown.texts("warn"), std::vector<std::string>{std::string(kComisionPreaMare)});
  EXPECT_TRUE(c.leave_comision(d("100")));
  EXPECT_TRUE(l.prun.is_zero());
}

TEST(Cprun, RenuntaLeavesTheLineAsItWas) {
  Line l = priced("80", "60");
  l.comi = d("5");
  // These belong to 80 and 60 at 19% VAT: (80 - 60) / 60 = 33.33% and 80 x 1.19 = 95.2. The edits
  // do not touch them, so cancel() has nothing to recompute.
  l.adaos = d("33.33");
  l.pctva = d("95.2");
  MemoryOption opt;
  lib::ScriptedMessages shown;
  Cprun c(l, "ik", true, opt, shown);
  c.leave_pret1(d("120"));
  ASSERT_TRUE(c.leave_comision(d("50")));
  // 120 less 50% is 60, the same as the opening prun, so without this typed 7 the test could not
  // tell whether cancel() puts prun back.
  c.leave_pret2(d("7"));
  EXPECT_EQ(c.cancel(), kFieldPrun);
  EXPECT_EQ(l.pftva.to_string(), "80");
  EXPECT_EQ(l.prun.to_string(), "60");
  EXPECT_EQ(l.comi.to_string(), "5");
  EXPECT_EQ(l.adaos.to_string(), "33.33");
  EXPECT_EQ(l.pctva.to_string(), "95.2");
  EXPECT_EQ(c.ended(), DialogEnd::cancel);
}

TEST(Cpruncfg, TheTickAppliesAtOnceAndOnlyConfirmWritesIt) {
  Line l = priced("100");
  MemoryOption opt;
  lib::ScriptedMessages shown;
  Cprun c(l, "ik", true, opt, shown);
  {
    Cpruncfg cfg(c, shown);
    EXPECT_TRUE(cfg.tick());
    cfg.set_tick(false);
    // Dropping the option dialog does not undo the tick; it only means that nothing is written.
    cfg.cancel();
  }
  EXPECT_FALSE(c.option());
  EXPECT_TRUE(opt.writes.empty());
  c.leave_pret1(d("120"));
  EXPECT_EQ(c.ok(), kFieldAdaos);  // the option left off by "Renunta" still applies
  // The option is off, so the typed 120 gives way to the price the line opened with.
  EXPECT_EQ(l.pftva.to_string(), "100");
  // The calculator has ended by now, but its option and its store still work, and confirm() needs
  // nothing else.
  Cpruncfg cfg(c, shown);
  cfg.set_tick(true);
  EXPECT_TRUE(cfg.confirm());
  EXPECT_EQ(opt.writes, std::vector<bool>{true});
}

class CprunMemOptionTest : public tst::TempDirTest {};

TEST_F(CprunMemOptionTest, TheOptionLivesInTheSessionFoldersOptionFile) {
  CprunMemOption file(dir().string());
  auto none = file.read();
  // Two levels are checked: the result says that the read worked, the optional inside it that
  // nothing is stored. A file that does not exist yet is no error.
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
  ASSERT_TRUE(file.write(false).is_ok());
  EXPECT_TRUE(std::filesystem::exists(dir() / "wcprun.mem"));
  auto back = file.read();
  ASSERT_TRUE(back);
  // Compared with a full optional, because testing *back for truth would only show that something
  // is stored, not that it is false.
  EXPECT_EQ(*back, std::optional<bool>(false));

  // Through the calculator: a choice confirmed is the one the next calculator opens with.
  Line l = priced("10");
  lib::ScriptedMessages shown;
  {
    Cprun c(l, "ik", true, file, shown);
    // Off comes from the false written above; with nothing stored the calculator would open with
    // the option on.
    EXPECT_FALSE(c.option());
    Cpruncfg cfg(c, shown);
    cfg.set_tick(true);
    ASSERT_TRUE(cfg.confirm());
  }
  Cprun again(l, "ik", true, file, shown);
  // The file held false until confirm(), so this checks that the new choice replaced the old one.
  // The empty warning list below rules out a failed read that fell back to the default.
  EXPECT_TRUE(again.option());
  EXPECT_TRUE(shown.texts("warn").empty());
}

TEST_F(CprunMemOptionTest, ADamagedFileIsAnErrorAndNotAChoice) {
  // Arbitrary text in place of the file's format, so that the real reader has to fail.
  std::ofstream(dir() / "wcprun.mem", std::ios::binary) << "not a memory file";
  CprunMemOption file(dir().string());
  auto r = file.read();
  EXPECT_FALSE(r);
  Line l = priced("10");
  lib::ScriptedMessages shown;
  Cprun c(l, "ik", true, file, shown);
  // On here is the default and not a choice read from the file; the single warning is what sets it
  // apart from a stored true.
  EXPECT_TRUE(c.option());
  EXPECT_EQ(shown.texts("warn").size(), 1u);
}

TEST(Cprin, Pret1IsTheManagementPriceWithoutVatAndPret2TheEntryPrice) {
  Line l = priced("0", "119", "19");
  l.comi = d("10");
  lib::ScriptedMessages shown;
  Cprin c(l, shown);
  // 119 / 1.19 = 100, and less 10% the entry price is 90. Then 50 less 10% gives 45, and 50 at
  // commission 0 stays 50.
  EXPECT_EQ(c.pret1().round(4).to_string(4), "100.0000");
  EXPECT_EQ(l.prin.round(4).to_string(4), "90.0000");
  c.leave_pret1(d("50"));
  EXPECT_EQ(l.prin.round(4).to_string(4), "45.0000");
  ASSERT_TRUE(c.leave_comision(d("0")));
  EXPECT_EQ(l.prin.round(4).to_string(4), "50.0000");
  // Refused after a 0 was accepted, so the commission that stays is that 0 and not the 10 the line
  // opened with.
  EXPECT_FALSE(c.leave_comision(d("100.001")));
  EXPECT_EQ(l.comi.to_string(), "0");
}

TEST(Cprin, OkAndRenuntaPutTheManagementPriceBackAndRecomputeTheMargin) {
  // The margin is measured on the entry price. In the first row it is (119 - 100) / 100 = 19%; in
  // the last, 50 was computed but cancel() puts 40 back, so it is (119 - 40) / 40 = 197.5%.
  struct Case {
    const char* prun;
    const char* comi;
    bool ok;
    std::string_view focus;
    const char* prin;
    const char* adaos;
  } cases[] = {
      {"119", "0", true, kFieldPrun, "100", "19.00"},
      {"119", "100", true, kFieldPrun, "0", "0"},        // entry price 0: margin 0
      {"0", "0", true, kFieldAdaos, "0", "0"},           // no management price: to the margin
      {"119", "50", false, kFieldPrin, "40", "197.50"},  // the entry price back
  };
  for (const Case& k : cases) {
    Line l = priced("0", k.prun, "19");
    // Opening the calculator replaces this 40 at once, so only the cancelled row sees it again.
    l.prin = d("40");
    lib::ScriptedMessages shown;
    Cprin c(l, shown);
    ASSERT_TRUE(c.leave_comision(d(k.comi)));
    c.leave_pret2(l.prin.round(4));
    EXPECT_EQ(k.ok ? c.ok() : c.cancel(), k.focus) << k.prun << " " << k.comi;
    EXPECT_EQ(l.prun.to_string(), d(k.prun).to_string());
    // Both sides are rounded to four decimals because the comparison is of texts, where "100" and
    // "100.0000" differ.
    EXPECT_EQ(l.prin.round(4).to_string(), d(k.prin).round(4).to_string()) << k.comi;
    EXPECT_EQ(l.adaos.to_string(), k.adaos) << k.prun << " " << k.comi;
    EXPECT_EQ(l.pftva.to_string(4), d(k.prun).to_string(4));  // radaos: pftva from prun
  }
}

// The table above does not look at comi after the dialog ends, so its return is checked here.
TEST(Cprin, RenuntaPutsTheCommissionBack) {
  Line l = priced("0", "119", "19");
  l.comi = d("3");
  lib::ScriptedMessages shown;
  Cprin c(l, shown);
  ASSERT_TRUE(c.leave_comision(d("40")));
  c.cancel();
  EXPECT_EQ(l.comi.to_string(), "3");
}

TEST(Cindex, ANewLineStartsAtZeroAndTheQuantityIsTheDifference) {
  Line l;
  // The values 999 and 4 must not leak into the indexes: a line that is not a correction ignores
  // what sold and cant held.
  l.sold = d("999");
  l.cant = d("4");
  Cindex c(l, false);
  EXPECT_TRUE(c.old_index().is_zero());
  EXPECT_TRUE(c.new_index().is_zero());
  c.leave_old_index(d("120"));
  // 0 - 120, as the new index is not typed yet; once it is, 150 - 120 = 30.
  EXPECT_EQ(l.cant.to_string(), "-120");
  EXPECT_TRUE(l.ix);
  c.leave_new_index(d("150"));
  EXPECT_EQ(l.cant.to_string(), "30");
  c.ok();
  EXPECT_EQ(l.sold.to_string(), "150");
  EXPECT_EQ(c.ended(), DialogEnd::ok);
}

TEST(Cindex, ACorrectedLineOpensAtItsIndexes) {
  Line l;
  l.sold = d("150");
  l.cant = d("30");
  Cindex c(l, true);
  // Worked back from the line: 150 - 30 = 120. A new index of 175.5 then gives 175.5 - 120 = 55.5.
  EXPECT_EQ(c.old_index().to_string(), "120");
  EXPECT_EQ(c.new_index().to_string(), "150");
  c.leave_new_index(d("175.5"));
  EXPECT_EQ(l.cant.to_string(), "55.5");
  c.ok();
  EXPECT_EQ(l.sold.to_string(), "175.5");
}

TEST(Cindex, ClearingTheIndexBoxZeroesBothIndexesAndKeepsTheQuantity) {
  Line l;
  l.sold = d("150");
  l.cant = d("30");
  Cindex c(l, true);
  c.set_index(true);
  // The box is ticked first so that clearing it is a real change of the flag.
  c.set_index(false);
  EXPECT_FALSE(l.ix);
  EXPECT_TRUE(c.old_index().is_zero());
  EXPECT_TRUE(c.new_index().is_zero());
  // The difference of the cleared indexes would be 0, so 30 shows that set_index() does not
  // recompute the quantity.
  EXPECT_EQ(l.cant.to_string(), "30");
  c.ok();
  // ok() stores whatever the new index is, here the cleared zero, over the earlier 150.
  EXPECT_TRUE(l.sold.is_zero());
}

TEST(Cindex, RenuntaPutsBackQuantityIndexFlagAndSold) {
  Line l;
  l.sold = d("150");
  l.cant = d("30");
  // Both index edits below set the flag, so false at the end proves that cancel() put it back.
  l.ix = false;
  Cindex c(l, true);
  c.leave_old_index(d("100"));
  c.leave_new_index(d("400"));
  // The quantity goes through 50 and 300 to a typed 9 before cancel() returns it to 30.
  c.leave_cant(d("9"));
  c.cancel();
  EXPECT_EQ(l.cant.to_string(), "30");
  EXPECT_FALSE(l.ix);
  // The edits do not write sold, only ok() does, so this holds the value steady across a cancelled
  // dialog.
  EXPECT_EQ(l.sold.to_string(), "150");
  EXPECT_EQ(c.ended(), DialogEnd::cancel);
}

TEST(LineDialogFor, TheFieldVariantKindAndSpecialVariantChooseTheDialog) {
  // Variants and the special variant match by their beginning ("im", "zov12"), the document kind
  // as a whole. The last row shows that "zov" alone is not enough: the field has to be the
  // quantity.
  struct Case {
    const char* field;
    const char* pvar;
    const char* kind;
    const char* cspeci;
    LineDialog dialog;
  } cases[] = {
      {"prun", "ik", "re", "", LineDialog::cprun},
      {"prun", "ia", "rp", "", LineDialog::cprun},
      {"prun", "im", "ti", "", LineDialog::cprun},
      {"prun", "ik", "va", "", LineDialog::none},  // not on a sale
      {"prun", "ik", "ts", "", LineDialog::none},
      {"prun", "ab", "re", "", LineDialog::none},
      {"prin", "ab", "re", "", LineDialog::cprin},
      {"prin", "a", "ti", "", LineDialog::cprin},
      {"prin", "ab", "va", "", LineDialog::none},
      {"prin", "ik", "re", "", LineDialog::none},
      {"cant", "ik", "va", "zov", LineDialog::cindex},
      {"cant", "", "re", "zov12", LineDialog::cindex},
      {"cant", "ik", "re", "lt12", LineDialog::none},
      {"cant", "ik", "re", "", LineDialog::none},
      {"pftva", "ik", "re", "zov", LineDialog::none},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(line_dialog_for(k.field, k.pvar, k.kind, k.cspeci), k.dialog)
        << k.field << " " << k.pvar << " " << k.kind << " " << k.cspeci;
  }
}

}  // namespace
}  // namespace trans

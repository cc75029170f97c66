/*
 * Covers the picker table, the entry conditions and the comparison made on leaving a field. The
 * tests set up a FieldContext by hand, call kfwh, change ctx.fields as a user would, and call kfv
 * with a runner that records its calls. No real picker is run.
 */
#include "data/entry_keys/field_bindings.h"

#include <gtest/gtest.h>

#include <vector>

namespace data {
namespace {

rt::Value text(const char* s) { return rt::Value::character(s); }

TEST(FieldBindings, EachCodeHasItsPicker) {
  struct Case {
    const char* code;
    PickerCall picker;
  };
  const std::vector<Case> cases = {
      {"an", {"ksoabl", 3}},
      {"cb", {"ksoabl", 4}},
      {"de", {"ksoabl", 1}},
      {"ca", {"ksoabl", 2}},
      {"fu", {"fksoabl"}},
      {"fu1", {"fksoabl"}},
      {"fu2", {"fksoabl"}},
      {"dfu", {"dfksoabl"}},
      {"lp", {"lksoabl"}},
      {"qlp", {"lksoabl", std::nullopt, "qmatnou"}},
      {"be", {"bksoabl"}},
      {"be1", {"bksoabl"}},
      {"becc", {"bksoabl"}},
      {"fucf", {"fksoabl"}},
      {"dbe", {"dbksoabl"}},
      {"ts", {"ltsksoabl"}},
      {"ti", {"leksoabl"}},
      {"to", {"leksoabl"}},
      {"co", {"coksoabl"}},
      {"gr", {"grksoabl"}},
      {"um", {"umksoabl"}},
      {"fe", {"feksoabl", std::nullopt, "", "detrv"}},
      {"fl", {"flksoabl", std::nullopt, "", "dotrv"}},
      {"ic", {"icksoabl", 1}},
      {"ag", {"agksoabl"}},
      {"pc", {"pcksoabl"}},
      {"trs", {"trsksoabl"}},
  };
  for (const auto& c : cases) {
    auto p = field_picker(c.code);
    ASSERT_TRUE(p) << c.code;
    EXPECT_EQ(*p, c.picker) << c.code;
  }
  // A prefix of a known code and the same letters in capitals must both be unknown, as codes are
  // matched exactly.
  EXPECT_FALSE(field_picker("f"));
  EXPECT_FALSE(field_picker("FU"));
}

TEST(FieldBindings, WhenRoutinesFollowWindowAndKind) {
  struct Case {
    const char* code;
    const char* window;
    KindFlags flags;
    // Entry and binding are expected separately because they can differ: an under wflt is entered
    // without keys, and fucf with fecf and feac gets its keys but is not entered.
    bool enters;
    bool binds;
  };
  KindFlags fere, feti, fecf_ac, fecf, feto;
  fere.fere = true;
  feti.feti = true;
  fecf.fecf = true;
  fecf_ac.fecf = fecf_ac.feac = true;
  feto.feto = true;
  const std::vector<Case> cases = {
      {"an", "wtrand", {}, true, true},    {"an", "wflt", {}, true, false},
      {"fu", "x", fere, true, true},       {"fu", "wfisa", {}, true, true},
      {"fu", "x", feti, false, false},     {"fu1", "x", feti, true, true},
      {"fu1", "x", fere, false, false},    {"fucf", "x", fecf, true, true},
      {"fucf", "x", fecf_ac, false, true}, {"fucf", "cftot", fecf_ac, true, true},
      {"be1", "x", feto, true, true},      {"be", "x", feto, false, false},
      {"gr", "x", {}, true, true},         {"dbe", "wav2fa", {}, true, true},
  };
  // A new context for each case keeps keys bound by one from showing up in the next. Its program
  // name is empty, so both keys are bound or neither is.
  for (const auto& c : cases) {
    FieldContext ctx;
    ctx.top_window = c.window;
    ctx.flags = c.flags;
    EXPECT_EQ(kfwh(ctx, c.code), c.enters) << c.code << " " << c.window;
    EXPECT_EQ(ctx.keys.count("CTRL+ENTER") == 1, c.binds) << c.code << " " << c.window;
    EXPECT_EQ(ctx.keys.count("RIGHTMOUSE") == 1, c.binds) << c.code << " " << c.window;
  }
}

TEST(FieldBindings, TheMainProgramKeepsTheRightButtonForNameAndBarCodeFields) {
  // an is the control: it has the same window and program as the other three but keeps its right
  // button.
  for (const char* code : {"cb", "de", "ca", "an"}) {
    FieldContext ctx;
    ctx.program = "tarvelw";
    ctx.top_window = "wtrand";
    kfwh(ctx, code);
    EXPECT_EQ(ctx.keys.count("CTRL+ENTER"), 1u) << code;
    EXPECT_EQ(ctx.keys.count("RIGHTMOUSE"), std::string(code) == "an" ? 1u : 0u) << code;
  }
}

TEST(FieldBindings, ThePickerRunsOnlyWhenTheValueChangedAndBothKeysAreReleased) {
  std::vector<PickerCall> runs;
  auto run = [&](const PickerCall& p) {
    runs.push_back(p);
    // Reporting no choice shows that the true expected from kfv below means the picker was
    // started.
    return false;
  };
  FieldContext ctx;
  ctx.top_window = "wtrand";
  ctx.fields["artnr"] = rt::Value::integer(12);
  kfwh(ctx, "an");
  EXPECT_TRUE(ctx.stored.at("_artnr").identical(rt::Value::integer(12)));
  // Nothing changed since entry, so no run is expected, but the keys must still be gone.
  EXPECT_FALSE(kfv(ctx, "an", run));
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(ctx.keys.empty());

  // Entering again stores 12 afresh and binds the keys that the first kfv released; the change to
  // 13 then has something to differ from.
  kfwh(ctx, "an");
  ctx.fields["artnr"] = rt::Value::integer(13);
  EXPECT_TRUE(kfv(ctx, "an", run));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], (PickerCall{"ksoabl", 3}));
  EXPECT_TRUE(ctx.keys.empty());
}

TEST(FieldBindings, ValidRoutinesRunTheirFollowUpsAndTheirOwnArguments) {
  std::vector<std::string> runs;
  auto run = [&](const PickerCall& p) {
    runs.push_back(p.proc + (p.arg ? std::to_string(*p.arg) : ""));
    return false;  // no choice made: the kind start runs all the same
  };
  FieldContext ctx;
  ctx.fields = {{"detr", text("Vanzare")}, {"flpl", text("OP")}, {"surs", text("A")}};
  ctx.flags.fere = true;
  // The three entries share one context. Each overwrites the keys of the one before, but the
  // stored names are distinct, so every code still finds its own entry value.
  for (const char* code : {"fe", "ic", "fu"}) kfwh(ctx, code);
  ctx.fields = {{"detr", text("Receptie")}, {"flpl", text("CEC")}, {"surs", text("B")}};
  for (const char* code : {"fe", "ic", "fu"}) kfv(ctx, code, run);
  // detr changed, so feksoabl runs and detrv follows. ic runs with 0 although its table row holds
  // 1. For fu the change of surs alone is enough, as furn is absent both times.
  EXPECT_EQ(runs, (std::vector<std::string>{"feksoabl", "detrv", "icksoabl0", "fksoabl"}));

  runs.clear();
  ctx.flags.fecc = true;
  kfwh(ctx, "becc");
  // becc stores bene on entry but compares nothing, so even a changed value starts no picker.
  ctx.fields["bene"] = text("changed");
  EXPECT_FALSE(kfv(ctx, "becc", run));
  EXPECT_TRUE(runs.empty());
}

}  // namespace
}  // namespace data

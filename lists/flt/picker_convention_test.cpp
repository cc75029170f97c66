// The picker convention of the text-style screens, row by row: the shadow variables each code
// keeps, the callback the keys run, the windows and kinds under which the keys are bound (and
// no other), when the field may be entered, and the codes whose Valid only lets the keys go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/entry_keys/field_bindings.h"

namespace lists {
namespace {

using data::FieldContext;
using data::KindFlags;
using data::PickerCall;

// The arrays are read in parallel, so a new flag needs its name at the same index in the other. A
// name that is not listed sets no flag and raises no failure here.
KindFlags flag(const std::string& name) {
  KindFlags f;
  bool* flags[] = {&f.fere, &f.fedr, &f.feva, &f.fevr, &f.feco, &f.feti,
                   &f.feto, &f.fets, &f.fecc, &f.fecf, &f.feac};
  const char* names[] = {"fere", "fedr", "feva", "fevr", "feco", "feti",
                         "feto", "fets", "fecc", "fecf", "feac"};
  for (size_t i = 0; i < std::size(names); ++i)
    if (name == names[i]) *flags[i] = true;
  return f;
}

// One line of the convention. A window and a kind each suffice alone: the first test tries each
// listed window without a flag and each kind under the unlisted window "wother". For dfu that
// makes six contexts, four windows and two kinds.
struct Row {
  const char* code;
  std::vector<std::string> shadows;  // without the underscore
  PickerCall callback;
  std::vector<std::string> windows;  // top windows under which the keys are bound
  std::vector<std::string> kinds;    // kind flags under which the keys are bound
  bool enter_always;                 // else only when bound
};

const std::vector<Row>& convention() {
  static const std::vector<Row> rows = {
      {"an", {"artnr"}, {"ksoabl", 3}, {"wtrand"}, {}, true},
      {"cb", {"codbar"}, {"ksoabl", 4}, {"wtrand"}, {}, true},
      {"de", {"dema"}, {"ksoabl", 1}, {"wtrand", "wflt", "wdtlpgrde", "wpelnic"}, {}, true},
      {"ca", {"cath"}, {"ksoabl", 2}, {"wtrand", "wpelnic"}, {}, true},
      {"fu", {"furn", "surs"}, {"fksoabl"}, {"wqmatst", "rectot", "wfisa"}, {"fere"}, false},
      {"fu1", {"lopae", "surs"}, {"fksoabl"}, {}, {"feti"}, false},
      {"fu2", {"lopa"}, {"fksoabl"}, {}, {"feti"}, false},
      {"dfu",
       {"furn", "surs"},
       {"dfksoabl"},
       {"wqmatst", "rectot", "wfisa", "wtrand"},
       {"fere", "fedr"},
       false},
      {"lp", {"lopa"}, {"lksoabl"}, {"*"}, {}, true},
      {"qlp", {"lopa"}, {"lksoabl", std::nullopt, "qmatnou"}, {"*"}, {}, true},
      {"be1", {"lopae", "dest"}, {"bksoabl"}, {}, {"feto"}, false},
      {"be", {"bene", "dest"}, {"bksoabl"}, {"vanztot"}, {"feva", "fevr"}, false},
      {"becc", {"bene", "dest"}, {"bksoabl"}, {"cctot"}, {"fecc"}, false},
      {"fucf", {"furn", "surs"}, {"fksoabl"}, {"cftot"}, {"fecf"}, false},
      {"dbe", {"lopad", "dest"}, {"dbksoabl"}, {"vanztot", "wav2fa"}, {"fets"}, false},
      {"ts", {"lopad"}, {"ltsksoabl"}, {}, {"fets"}, false},
      {"ti", {"lopae"}, {"leksoabl"}, {}, {"feti"}, false},
      {"to", {"lopae"}, {"leksoabl"}, {}, {"feto"}, false},
      {"co", {"cdenu"}, {"coksoabl"}, {"wlbc"}, {"feco"}, false},
      {"gr", {"den"}, {"grksoabl"}, {"*"}, {}, true},
      {"um", {"unma"}, {"umksoabl"}, {"*"}, {}, true},
      {"fe", {"fetr", "detr"}, {"feksoabl", std::nullopt, "", "detrv"}, {"*"}, {}, true},
      {"fl", {"dotr"}, {"flksoabl", std::nullopt, "", "dotrv"}, {"*"}, {}, true},
      {"ic", {"flpl"}, {"icksoabl", 1}, {"*"}, {}, true},
      {"ag", {"agent"}, {"agksoabl"}, {"*"}, {}, true},
      {"pc", {"perc"}, {"pcksoabl"}, {"*"}, {}, true},
      {"trs", {"trase"}, {"trsksoabl"}, {"*"}, {}, true},
  };
  return rows;
}

bool bound(const FieldContext& c) { return c.keys.count("CTRL+ENTER") == 1; }

TEST(PickerConvention, EachCodeBindsItsCallbackUnderItsConditionOnly) {
  for (const Row& r : convention()) {
    SCOPED_TRACE(r.code);
    EXPECT_EQ(data::field_picker(r.code), r.callback);
    std::vector<FieldContext> holding;
    for (const std::string& w : r.windows) {
      FieldContext c;
      c.top_window = w == "*" ? "wother" : w;
      holding.push_back(c);
    }
    for (const std::string& k : r.kinds) {
      FieldContext c;
      c.top_window = "wother";
      c.flags = flag(k);
      holding.push_back(c);
    }
    for (FieldContext& c : holding) {
      SCOPED_TRACE(c.top_window);
      for (const std::string& f : r.shadows) c.fields[f] = rt::Value::character("A");
      // kfwh stands left of the || so that it runs for fucf too, whose result is not checked here;
      // with the operands swapped, the checks below would find no keys for that code.
      EXPECT_TRUE(data::kfwh(c, r.code) || std::string(r.code) == "fucf");
      EXPECT_TRUE(bound(c));
      EXPECT_EQ(c.keys.count("RIGHTMOUSE"), 1u);
      for (const std::string& f : r.shadows) EXPECT_EQ(c.stored.count("_" + f), 1u) << f;
    }
    // A code bound under any window has no unbound case to try, so its enter_always goes
    // unchecked.
    const bool always = r.windows == std::vector<std::string>{"*"};
    if (always) continue;
    // Another window serving another kind: nothing bound, the field entered only by rule.
    FieldContext other;
    other.top_window = "wother";
    // feco serves as the foreign kind because only co lists it; co itself gets fere, which it does
    // not list.
    other.flags = flag(std::string(r.code) == "co" ? "fere" : "feco");
    // Entry and binding are separate: an is entered under "wother" though no key is bound, while
    // fu is refused there.
    EXPECT_EQ(data::kfwh(other, r.code), r.enter_always);
    EXPECT_FALSE(bound(other));
    EXPECT_TRUE(other.keys.empty());
  }
}

// Takes each code through one entry and one changed exit: kfwh with the shadowed fields at A, one
// field set to B, then kfv. The keys must be gone for every code, also for becc and fucf, whose
// callback must not run even on a change.
TEST(PickerConvention, TheValidRunsTheCallbackOnAChangeAndTheOrderCodesOnlyReleaseTheKeys) {
  for (const Row& r : convention()) {
    SCOPED_TRACE(r.code);
    FieldContext c;
    // One context per code is enough here: be is tried under vanztot without a flag, and be1,
    // which names no window, under "wother" with feto.
    c.top_window = r.windows.empty() || r.windows[0] == "*" ? "wother" : r.windows[0];
    if (!r.kinds.empty() && r.windows.empty()) c.flags = flag(r.kinds[0]);
    for (const std::string& f : r.shadows) c.fields[f] = rt::Value::character("A");
    (void)data::kfwh(c, r.code);
    ASSERT_TRUE(bound(c));
    // The field compared: for fe the kind's name, else the field itself.
    const std::string changed = std::string(r.code) == "fe" ? "detr" : r.shadows[0];
    // The change has to come after kfwh; made earlier, entry and exit would see the same value.
    c.fields[changed] = rt::Value::character("B");
    std::vector<PickerCall> runs;
    const bool ran = data::kfv(c, r.code, [&](const PickerCall& p) {
      runs.push_back(p);
      return true;
    });
    EXPECT_TRUE(c.keys.empty());
    const std::string code = r.code;
    if (code == "becc" || code == "fucf") {
      EXPECT_FALSE(ran);
      EXPECT_TRUE(runs.empty());
      continue;
    }
    EXPECT_TRUE(ran);
    // Fatal, because runs[0] is read next and an empty vector would make that undefined behaviour.
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs[0].proc, r.callback.proc);
    EXPECT_EQ(runs[0].module, r.callback.module);
  }
}

// Leaves the first field at ALFA and moves the second from 1 to 2, so a run of the callback can
// come only from the second one. The count must be exactly 1. Each window used is one the table
// lists for that code.
TEST(PickerConvention, TheSecondShadowOfSupplierAndClientFieldsRunsTheCallbackToo) {
  for (const char* code : {"fu", "dfu", "be"}) {
    SCOPED_TRACE(code);
    FieldContext c;
    c.top_window = std::string(code) == "be" ? "vanztot" : "wfisa";
    const std::string second = std::string(code) == "be" ? "dest" : "surs";
    const std::string first = std::string(code) == "be" ? "bene" : "furn";
    c.fields[first] = rt::Value::character("ALFA");
    c.fields[second] = rt::Value::character("1");
    (void)data::kfwh(c, code);
    c.fields[second] = rt::Value::character("2");
    int runs = 0;
    EXPECT_TRUE(data::kfv(c, code, [&](const PickerCall&) { return ++runs > 0; }));
    EXPECT_EQ(runs, 1);
  }
}

}  // namespace
}  // namespace lists

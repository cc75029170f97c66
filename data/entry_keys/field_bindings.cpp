/*
 * Drives the entry and exit of a field from one table of rules, looked up by field code. On entry
 * kfwh copies the field values into ctx.stored and binds the picker keys; on exit kfv compares the
 * current values with those copies, runs the picker on a difference and releases the keys. Both
 * work on the caller's FieldContext, so kfwh has to run before kfv for a change to be noticed. The
 * key bindings are only descriptive text, while kfv hands a PickerCall to the runner.
 */
#include "data/entry_keys/field_bindings.h"

#include <initializer_list>
#include <utility>

namespace data {
namespace {

// How kfwh decides its result, separately from whether it binds keys: Always admits the field even
// where the condition fails, Condition returns the condition itself, and Custom asks enter_custom.
enum class Enter { Always, Condition, Custom };

// One row of the table. kfwh calls `when` without testing it, so it must be set in every row;
// enter_custom may stay empty unless enter is Custom, since calling an empty std::function throws.
struct FieldRule {
  std::string_view code;
  std::function<bool(const FieldContext&)> when;
  // May hold more names than compares: fu1 stores lopae and surs, but only a change of lopae runs
  // its picker.
  std::vector<std::string_view> stores;  // field names, stored with a leading underscore
  PickerCall picker;
  Enter enter = Enter::Always;
  std::function<bool(const FieldContext&)> enter_custom;  // Enter::Custom
  std::vector<std::string_view> compares;                 // empty: kfv runs no picker
  bool ctrl_enter_only_in_main = false;                   // cb, de, ca in tarvelw

  FieldRule(std::string_view c, std::function<bool(const FieldContext&)> w,
            std::vector<std::string_view> s, PickerCall p, Enter e,
            std::function<bool(const FieldContext&)> ec, std::vector<std::string_view> cmp,
            bool main_only = false)
      : code(c),
        when(std::move(w)),
        stores(std::move(s)),
        picker(std::move(p)),
        enter(e),
        enter_custom(std::move(ec)),
        compares(std::move(cmp)),
        ctrl_enter_only_in_main(main_only) {}
};

bool top_in(const FieldContext& c, std::initializer_list<std::string_view> names) {
  for (auto n : names)
    if (c.top_window == n) return true;
  return false;
}

bool always(const FieldContext&) { return true; }

// Built once, on the first call, and constant afterwards, so the pointers that rule() gives out
// stay valid. The string views in it refer to literals. Rows are filled by position: code,
// condition, stored fields, picker, entry mode, custom entry test, compared fields, and the
// optional flag for Ctrl+Enter alone.
const std::vector<FieldRule>& rules() {
  using C = const FieldContext&;
  static const std::vector<FieldRule> table = {
      {"an",
       [](C c) { return top_in(c, {"wtrand"}); },
       {"artnr"},
       {"ksoabl", 3},
       Enter::Always,
       {},
       {"artnr"}},
      {"cb",
       [](C c) { return top_in(c, {"wtrand"}); },
       {"codbar"},
       {"ksoabl", 4},
       Enter::Always,
       {},
       {"codbar"},
       true},
      {"de",
       [](C c) {
         return top_in(c, {"wtrand", "wflt", "wdtlpgrde", "wpelnic"});
       },
       {"dema"},
       {"ksoabl", 1},
       Enter::Always,
       {},
       {"dema"},
       true},
      {"ca",
       [](C c) {
         return top_in(c, {"wtrand", "wpelnic"});
       },
       {"cath"},
       {"ksoabl", 2},
       Enter::Always,
       {},
       {"cath"},
       true},
      {"fu",
       [](C c) {
         return c.flags.fere || top_in(c, {"wqmatst", "rectot", "wfisa"});
       },
       {"furn", "surs"},
       {"fksoabl"},
       Enter::Condition,
       {},
       {"furn", "surs"}},
      {"fu1",
       [](C c) { return c.flags.feti; },
       {"lopae", "surs"},
       {"fksoabl"},
       Enter::Condition,
       {},
       {"lopae"}},
      {"fu2",
       [](C c) { return c.flags.feti; },
       {"lopa"},
       {"fksoabl"},
       Enter::Condition,
       {},
       {"lopa"}},
      {"dfu",
       [](C c) {
         return c.flags.fere || c.flags.fedr || top_in(c, {"wqmatst", "rectot", "wfisa", "wtrand"});
       },
       {"furn", "surs"},
       {"dfksoabl"},
       Enter::Condition,
       {},
       {"furn", "surs"}},
      {"lp", always, {"lopa"}, {"lksoabl"}, Enter::Always, {}, {"lopa"}},
      {"qlp", always, {"lopa"}, {"lksoabl", std::nullopt, "qmatnou"}, Enter::Always, {}, {"lopa"}},
      {"be",
       [](C c) { return top_in(c, {"vanztot"}) || c.flags.feva || c.flags.fevr; },
       {"bene", "dest"},
       {"bksoabl"},
       Enter::Condition,
       {},
       {"bene", "dest"}},
      {"be1",
       [](C c) { return c.flags.feto; },
       {"lopae", "dest"},
       {"bksoabl"},
       Enter::Condition,
       {},
       {"lopae"}},
      {"becc",
       [](C c) { return top_in(c, {"cctot"}) || c.flags.fecc; },
       {"bene", "dest"},
       {"bksoabl"},
       Enter::Condition,
       {},
       {}},
      {"fucf",
       [](C c) { return top_in(c, {"cftot"}) || c.flags.fecf; },
       {"furn", "surs"},
       {"fksoabl"},
       Enter::Custom,
       [](C c) { return top_in(c, {"cftot"}) || (c.flags.fecf && !c.flags.feac); },
       {}},
      {"dbe",
       [](C c) {
         return top_in(c, {"vanztot", "wav2fa"}) || c.flags.fets;
       },
       {"lopad", "dest"},
       {"dbksoabl"},
       Enter::Condition,
       {},
       {"lopad"}},
      {"ts",
       [](C c) { return c.flags.fets; },
       {"lopad"},
       {"ltsksoabl"},
       Enter::Condition,
       {},
       {"lopad"}},
      {"ti",
       [](C c) { return c.flags.feti; },
       {"lopae"},
       {"leksoabl"},
       Enter::Condition,
       {},
       {"lopae"}},
      {"to",
       [](C c) { return c.flags.feto; },
       {"lopae"},
       {"leksoabl"},
       Enter::Condition,
       {},
       {"lopae"}},
      {"co",
       [](C c) { return c.flags.feco || top_in(c, {"wlbc"}); },
       {"cdenu"},
       {"coksoabl"},
       Enter::Condition,
       {},
       {"cdenu"}},
      {"gr", always, {"den"}, {"grksoabl"}, Enter::Always, {}, {"den"}},
      {"um", always, {"unma"}, {"umksoabl"}, Enter::Always, {}, {"unma"}},
      {"fe",
       always,
       {"fetr", "detr"},
       {"feksoabl", std::nullopt, "", "detrv"},
       Enter::Always,
       {},
       {"detr"}},
      {"fl",
       always,
       {"dotr"},
       {"flksoabl", std::nullopt, "", "dotrv"},
       Enter::Always,
       {},
       {"dotr"}},
      {"ic", always, {"flpl"}, {"icksoabl", 1}, Enter::Always, {}, {"flpl"}},
      {"ag", always, {"agent"}, {"agksoabl"}, Enter::Always, {}, {"agent"}},
      {"pc", always, {"perc"}, {"pcksoabl"}, Enter::Always, {}, {"perc"}},
      {"trs", always, {"trase"}, {"trsksoabl"}, Enter::Always, {}, {"trase"}},
  };
  return table;
}

// Gives the first row with exactly this code, so a second row with the same code would never be
// reached.
const FieldRule* rule(std::string_view kf) {
  for (const auto& r : rules())
    if (r.code == kf) return &r;
  return nullptr;
}

// Builds the text stored as a key's action: an gives "ksoabl with 3", qlp "lksoabl in qmatnou", fe
// "feksoabl, then detrv when it succeeds".
std::string picker_action(const PickerCall& p) {
  std::string a = p.module.empty() ? p.proc : p.proc + " in " + p.module;
  if (p.arg) a += " with " + std::to_string(*p.arg);
  if (!p.then.empty()) a += ", then " + p.then + " when it succeeds";
  return a;
}

// Erases only the two picker keys; other bindings in the same table stay. Erasing an absent key
// does nothing.
void release(FieldContext& ctx) {
  ctx.keys.erase("RIGHTMOUSE");
  ctx.keys.erase("CTRL+ENTER");
}

}  // namespace

std::optional<PickerCall> field_picker(std::string_view kf) {
  const FieldRule* r = rule(kf);
  if (!r) return std::nullopt;
  return r->picker;
}

// An unknown code is admitted with nothing stored or bound. When the condition of a known code
// fails, ctx.stored and ctx.keys are left as they were.
bool kfwh(FieldContext& ctx, std::string_view kf) {
  const FieldRule* r = rule(kf);
  if (!r) return true;
  const bool holds = r->when(ctx);
  if (holds) {
    for (auto f : r->stores) {
      auto it = ctx.fields.find(std::string(f));
      // A field absent from ctx.fields is stored as a default value, and kfv reads an absent field
      // the same way, so both sides of the comparison are formed alike. Rows naming the same field
      // share one stored entry.
      ctx.stored["_" + std::string(f)] = it == ctx.fields.end() ? rt::Value() : it->second;
    }
    const std::string action = picker_action(r->picker);
    ctx.keys["CTRL+ENTER"] = action;
    if (!(r->ctrl_enter_only_in_main && ctx.program == "tarvelw")) ctx.keys["RIGHTMOUSE"] = action;
  }
  switch (r->enter) {
    case Enter::Always:
      return true;
    case Enter::Condition:
      return holds;
    case Enter::Custom:
      // Used by fucf: with fecf and feac both set and cftot not on top, the keys are bound and yet
      // the field may not be entered.
      return r->enter_custom(ctx);
  }
  return true;
}

// The result tells that a picker was started, not that a choice was made; the runner's own result
// is not used. Rows without compares (becc, fucf) and unknown codes only release the keys.
bool kfv(FieldContext& ctx, std::string_view kf, const PickerRunner& run) {
  const FieldRule* r = rule(kf);
  bool ran = false;
  if (r && !r->compares.empty()) {
    bool changed = false;
    for (auto f : r->compares) {
      auto stored = ctx.stored.find("_" + std::string(f));
      if (stored == ctx.stored.end()) continue;  // never entered: nothing to compare with
      auto now = ctx.fields.find(std::string(f));
      const rt::Value current = now == ctx.fields.end() ? rt::Value() : now->second;
      if (!current.identical(stored->second)) changed = true;
    }
    // One difference is enough, and the picker runs once however many fields changed. An empty
    // runner is passed over and the result stays false.
    if (changed && run) {
      PickerCall call = r->picker;
      // The keys start icksoabl with 1 and leaving the field starts it with 0. The change is made
      // on a copy, so the shared table keeps its 1.
      if (call.proc == "icksoabl") call.arg = 0;
      run(call);
      ran = true;
      if (!call.then.empty()) {  // from the valid routine the start runs whatever the picker did
        PickerCall then;
        then.proc = call.then;
        run(then);
      }
    }
  }
  // Reached on every path, so no picker key outlives its field, even when nothing changed.
  release(ctx);
  return ran;
}

// Sets an empty character value instead of removing the entry. Between kfwh and kfv of ic this
// counts as a change if flpl held text on entry.
void clflpl(FieldContext& ctx) { ctx.fields["flpl"] = rt::Value::character(""); }

}  // namespace data

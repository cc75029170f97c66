// The field key bindings of the character-style entry windows: while a code or name field has
// the focus, the right mouse button and Ctrl+Enter run the field's picker, and leaving the field
// with a changed value runs it too.
//
// kfwh(kf) stores the entry value(s) of field code `kf` under the field's name with a leading
// underscore and binds both keys to its picker, where the field's condition holds (window on
// top, kind flags); it returns whether the field may be entered. In the main program
// "tarvelw" the codes cb, de and ca bind only Ctrl+Enter. kfv(kf) runs the picker when the
// current value differs from the stored one and always releases both keys. Codes are compared
// exactly (fu is not fu1, fu2 or fucf). Pickers are named <prefix>ksoabl and are looked up in
// the running module (or in qmatnou for qlp); fe and fl run the kind or form start (detrv,
// dotrv) after the picker.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/documents/kind_flags.h"
#include "data/entry_keys/incremental_search.h"
#include "runtime/value/value.h"

namespace data {

struct PickerCall {
  PickerCall() = default;
  PickerCall(std::string p, std::optional<int> a = std::nullopt, std::string m = {},
             std::string t = {})
      : proc(std::move(p)), arg(a), module(std::move(m)), then(std::move(t)) {}
  std::string proc;        // ksoabl, fksoabl, ...
  std::optional<int> arg;  // ksoabl's 1..4, icksoabl's 1 or 0
  std::string module;      // the module holding it; empty: the running one
  std::string then;        // detrv or dotrv after a successful picker; empty: none
  bool operator==(const PickerCall&) const = default;
};

// Runs a picker; returns whether it succeeded (a choice was made).
using PickerRunner = std::function<bool(const PickerCall&)>;

struct FieldContext {
  std::string program;                      // the running main program, e.g. "tarvelw"
  std::string top_window;                   // the window on top
  KindFlags flags;                          // kind flags of the document at hand
  std::map<std::string, rt::Value> fields;  // current values of the fields by name
  std::map<std::string, rt::Value> stored;  // the entry values, "_artnr", ...
  KeyBindings keys;
};

// The picker bound to field code `kf`, or none for an unknown code.
std::optional<PickerCall> field_picker(std::string_view kf);

bool kfwh(FieldContext& ctx, std::string_view kf);
// Returns whether a picker ran.
bool kfv(FieldContext& ctx, std::string_view kf, const PickerRunner& run);

// clflpl: clears the payment-form variable flpl. browwh: entry always allowed.
void clflpl(FieldContext& ctx);
inline bool browwh() { return true; }

}  // namespace data

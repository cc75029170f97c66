/*
 * Resolves names to values for the whole session. A variable name is tried as a folder role first
 * and then in the map of variables under its lower-case form; arrays sit in a map of their own.
 * The loaders turn macros, rates and code ranges into such variables and arrays and then keep the
 * source data. Expressions reach a name through bind, which hands out a slot, and then value or
 * peek; slots hold pointers into the variable map, so entries may be overwritten but not erased.
 */
#include "shell/session/app.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "lib/settings/secret_store.h"
#include "runtime/value/ascii.h"

namespace shell {
namespace {

using rt::Value;

Value text(std::string_view s) { return Value::character(std::string(s)); }
Value number(int n) { return Value::numeric(rt::Decimal(n)); }
Value logical(bool b) { return Value::logical(b); }

// A value that is not a number counts as 0, so a level or user number set to text reads as 0.
int whole(const Value& v) { return v.is_number() ? static_cast<int>(v.number().to_int64()) : 0; }

}  // namespace

App::App() {
  const std::pair<const char*, Value> start[] = {
      {"issqs", logical(false)},
      {"nwork", logical(false)},
      {"usno", number(0)},
      {"uname", text("")},
      {"ulevel", number(0)},
      {"usertype", text("")},
      {"mname", text("")},
      {"ppdir", text("")},
      {"usfntname", text("")},
      {"usfntsize", number(0)},
      {"xlspath", text("")},
      {"csoc", number(0)},
      {"pvar", text("")},
      {"dges", text("")},
      {"ecodart", logical(false)},
      {"vzroot_", text("")},
      {"tamponvz", logical(false)},
      {"siroot", text("")},
      {"vzresodir1", text("")},
      {"vdefchanged", logical(false)},
      {"fcod", text("")},
      {"keres", logical(false)},
      {"istrx", logical(false)},
      {"wws_logfile", text("")},
      {"dcualldata", logical(false)},
      {"mxwa", number(0)},
      {"ectran", logical(false)},
      {"eftran", logical(false)},
      {"etranrx", logical(false)},
      {"efukod", logical(true)},
      {"islot", logical(false)},
      {"lotwi", number(8)},
      {"fri", text("free")},
      {"ktva0", number(0)},
      {"ntva0", number(0)},
      {"ktva", number(0)},
      {"ntva", number(0)},
      {"ntva1", number(0)},
      {"ktva3", number(0)},
      {"vzresodir", text("")},
      {"nsoc", text("")},
      {"lsoc", text("")},
      {"swsoc", text("")},
      {"vzu", text("wvzuser")},
      {"statie", text("")},
      {"userdir", text("")},
      {"firma", text("")},
  };
  for (const auto& [name, v] : start) vars_.emplace(name, v);
  rt::Array aswsoc(2, 0);
  (void)aswsoc.set(1, text(""));
  (void)aswsoc.set(2, text(""));
  arrays_.emplace("aswsoc", std::move(aswsoc));
}

bool App::has(std::string_view name) const {
  // A folder role exists from the start, so declare never overwrites one and assign always accepts
  // one.
  if (data::FolderRoles::from_name(name)) return true;
  return vars_.count(rt::ascii_lower(name)) > 0;
}

Value App::get(std::string_view name) const {
  if (auto role = data::FolderRoles::from_name(name)) return text(folders_.get(*role));
  auto it = vars_.find(rt::ascii_lower(name));
  return it == vars_.end() ? Value() : it->second;
}

void App::set(std::string_view name, Value value) {
  if (auto role = data::FolderRoles::from_name(name)) {
    // A value that is not text empties the role.
    folders_.set(*role, value.is_text() ? std::string_view(value.text()) : std::string_view());
    return;
  }
  // Assigning to an existing entry keeps its address, so slots already bound see the new value.
  vars_[rt::ascii_lower(name)] = std::move(value);
}

void App::declare(std::string_view name, Value value) {
  if (!has(name)) set(name, std::move(value));
}

bool App::assign(std::string_view name, Value value) {
  if (!has(name)) return false;
  set(name, std::move(value));
  return true;
}

int App::ulevel() const { return whole(get("ulevel")); }
int App::usno() const { return whole(get("usno")); }

void App::load_key_macros(KeyMacros macros) {
  for (const auto& [name, expr] : macros.vars) set(name, text(expr));
  key_macros_ = std::move(macros);
}

void App::load_vat_rates(VatRates rates) {
  for (const auto& [name, rate] : rates.vars) set(name, Value::numeric(rate));
  // An empty rate list still gives arrays of one element. The loop fills both by the index of
  // atva, so atva1 needs at least as many entries.
  rt::Array atva(std::max<size_t>(1, rates.atva.size()), 0);
  rt::Array atva1(std::max<size_t>(1, rates.atva1.size()), 0);
  for (size_t i = 0; i < rates.atva.size(); ++i) {
    (void)atva.set(i + 1, Value::numeric(rates.atva[i]));
    (void)atva1.set(i + 1, text(rates.atva1[i]));
  }
  arrays_.insert_or_assign("atva", std::move(atva));
  arrays_.insert_or_assign("atva1", std::move(atva1));
  vat_rates_ = std::move(rates);
}

void App::load_code_ranges(data::CodeRanges ranges) {
  // The highest csoc sets the row count: ranges for firms 1, 2 and 4 give four rows, and row 3
  // keeps the empty range 1 to 0.
  int rows = 1;
  for (const data::CodeRange& r : ranges) rows = std::max(rows, r.csoc);
  rt::Array c2c(static_cast<size_t>(rows), 3);
  for (int n = 1; n <= rows; ++n) {
    (void)c2c.set(n, 1, Value::numeric(rt::Decimal(n)));
    (void)c2c.set(n, 2, Value::numeric(rt::Decimal(1)));
    (void)c2c.set(n, 3, Value::numeric(rt::Decimal(0)));
  }
  for (const data::CodeRange& r : ranges) {
    // Rows are numbered from 1, so a lower index has no row to go to. If two ranges share a csoc,
    // the later one wins.
    if (r.csoc < 1) continue;
    (void)c2c.set(r.csoc, 2, Value::numeric(r.codi1));
    (void)c2c.set(r.csoc, 3, Value::numeric(r.codi2));
  }
  arrays_.insert_or_assign("c2c", std::move(c2c));
  code_ranges_ = std::move(ranges);
}

// Slots at or above 0 index slots_; a folder role is -(role + 1), read afresh each time since
// the role's text is not kept as a Value.
rt::Result<rt::Slot> App::bind(const rt::NameRef& ref) {
  if (!ref.alias.empty() && !ref.variable_only) {
    return rt::Error(rt::err::kAliasNotFound, fmt::format("Alias '{}' is not found", ref.alias));
  }
  if (auto role = data::FolderRoles::from_name(ref.name)) {
    // Role number 0 becomes slot -1 and 3 becomes -4, which keeps slot 0 free for the first
    // variable bound.
    return -static_cast<rt::Slot>(static_cast<int>(*role) + 1);
  }
  auto it = vars_.find(rt::ascii_lower(ref.name));
  if (it == vars_.end()) {
    return rt::Error(rt::err::kVariableNotFound,
                     fmt::format("Variable '{}' is not found", ref.name));
  }
  // Every evaluation binds its names again: a variable keeps the slot it was given first, so
  // a long session does not grow a slot per evaluation.
  const auto known = std::find(slots_.begin(), slots_.end(), &it->second);
  if (known != slots_.end()) return static_cast<rt::Slot>(known - slots_.begin());
  slots_.push_back(&it->second);
  return static_cast<rt::Slot>(slots_.size() - 1);
}

rt::Result<Value> App::value(rt::Slot slot) {
  // Undoes the mapping of bind: slot -4 gives 4 - 1, role 3.
  if (slot < 0) return text(folders_.get(static_cast<data::FolderRole>(-slot - 1)));
  return *slots_.at(static_cast<size_t>(slot));
}

const Value* App::peek(rt::Slot slot) {
  // A folder role has no stored Value to point at, so the answer is null and value() has to build
  // one.
  return slot < 0 ? nullptr : slots_.at(static_cast<size_t>(slot));
}

rt::Array* App::array(std::string_view name) {
  auto it = arrays_.find(rt::ascii_lower(name));
  return it == arrays_.end() ? nullptr : &it->second;
}

rt::Result<rt::Array*> App::declare_array(std::string_view name) {
  // Creates a default array under a new name; a known name gives back its array with the contents
  // it has. Map nodes stay put, so the pointer survives later declarations.
  return &arrays_[rt::ascii_lower(name)];
}

const lib::SettingsKey* App::settings_key() const { return secrets_ ? secrets_->key() : nullptr; }

}  // namespace shell

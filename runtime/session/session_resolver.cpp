// The session as the resolver of expressions: fields of work areas, the work-area functions,
// and everything else passed on to the outer resolver.
#include <fmt/format.h>

#include <array>

#include "runtime/session/session.h"
#include "runtime/value/array.h"
#include "runtime/value/ascii.h"

namespace rt {

namespace {

Value number(long long n) { return Value::numeric(Decimal(n)); }

// The platform accepts a function name cut to four letters or more.
bool names(std::string_view written, std::string_view full) {
  if (written == full) return true;
  return written.size() >= 4 && written.size() < full.size() &&
         full.substr(0, written.size()) == written;
}

}  // namespace

Slot Session::slot_for(const SlotInfo& info) {
  auto it = slot_index_.find(info);
  if (it != slot_index_.end()) return it->second;
  const Slot s = static_cast<Slot>(slots_.size());
  slots_.push_back(info);
  slot_index_.emplace(info, s);
  return s;
}

Result<Slot> Session::bind(const NameRef& ref) {
  if (!ref.variable_only) {
    if (!ref.alias.empty()) {
      if (WorkArea* a = area(ref.alias)) {
        auto i = a->field_index(ref.name);
        if (!i)
          return Error(err::kFieldNotFound,
                       fmt::format("Field '{}.{}' is not found", ascii_upper(ref.alias),
                                   ascii_upper(ref.name)));
        return slot_for({a->number(), *i, 0});
      }
      // Not an alias: perhaps an object the outer resolver knows.
      if (outer_ == nullptr)
        return Error(err::kAliasNotFound,
                     fmt::format("Alias '{}' is not found", ascii_upper(ref.alias)));
    } else {
      const int n = bind_area_ != 0 ? bind_area_ : selected_;
      if (WorkArea* a = area(n)) {
        if (auto i = a->field_index(ref.name)) return slot_for({n, *i, 0});
      }
    }
  }
  if (outer_ == nullptr)
    return Error(err::kVariableNotFound,
                 fmt::format("Variable '{}' is not found", ascii_upper(ref.name)));
  auto s = outer_->bind(ref);
  if (!s) return s.status();
  return slot_for({0, 0, *s});
}

Result<Value> Session::value(Slot slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= slots_.size())
    return Error(err::kVariableNotFound, fmt::format("Unknown name slot {}", slot));
  const SlotInfo& info = slots_[static_cast<size_t>(slot)];
  if (info.area == 0) {
    if (outer_ == nullptr)
      return Error(err::kVariableNotFound, "The variables this expression was bound to are gone");
    return outer_->value(info.outer);
  }
  WorkArea* a = area(info.area);
  if (a == nullptr)
    return Error(err::kAliasNotFound, fmt::format("Work area {} is no longer in use", info.area));
  return a->value(info.field);
}

const Value* Session::peek(Slot slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return nullptr;
  const SlotInfo& info = slots_[static_cast<size_t>(slot)];
  if (info.area == 0) return outer_ ? outer_->peek(info.outer) : nullptr;
  WorkArea* a = area(info.area);
  return a == nullptr ? nullptr : a->peek(info.field);
}

bool Session::text_in_place(Slot slot, std::string_view& out) {
  if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return false;
  const SlotInfo& info = slots_[static_cast<size_t>(slot)];
  if (info.area == 0) return outer_ && outer_->text_in_place(info.outer, out);
  const WorkArea* a = area(info.area);
  return a != nullptr && a->text_in_place(info.field, out);
}

bool Session::field_in_place(Slot slot, FieldInPlace& out) {
  if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return false;
  const SlotInfo& info = slots_[static_cast<size_t>(slot)];
  if (info.area == 0) return outer_ && outer_->field_in_place(info.outer, out);
  WorkArea* a = area(info.area);
  return a != nullptr && a->field_in_place(info.field, out);
}

bool Session::is_array(std::string_view name) { return outer_ && outer_->is_array(name); }

Result<Value> Session::array_element(std::string_view name, int row, int col) {
  if (outer_ == nullptr) return Resolver::array_element(name, row, col);
  return outer_->array_element(name, row, col);
}

Array* Session::array(std::string_view name) { return outer_ ? outer_->array(name) : nullptr; }

Result<Array*> Session::declare_array(std::string_view name) {
  if (outer_ == nullptr) return Resolver::declare_array(name);
  return outer_->declare_array(name);
}

std::optional<Result<Value>> Session::call(const ExternalCall& call) {
  if (auto r = call_area_function(call)) return r;
  if (outer_ == nullptr) return std::nullopt;
  return outer_->call(call);
}

Result<WorkArea*> Session::area_arg(const ExternalCall& call, size_t i) {
  if (call.args.size() <= i) {
    const int n = bind_area_ != 0 ? bind_area_ : selected_;
    if (WorkArea* a = area(n)) return a;
    return Error(err::kNoTableInUse, fmt::format("No table is open in work area {}", n));
  }
  const Value& v = call.args[i];
  if (v.is_text()) return find(v.text());
  if (v.is_number()) {
    if (WorkArea* a = area(static_cast<int>(v.as_int()))) return a;
    return Error(err::kNoTableInUse, fmt::format("No table is open in work area {}", v.as_int()));
  }
  if (i < call.arg_names.size() && !call.arg_names[i].empty()) return find(call.arg_names[i]);
  return Error(err::kFunctionArgument,
               fmt::format("{}(): argument {} must name an alias", ascii_upper(call.name), i + 1));
}

std::optional<Result<Value>> Session::call_area_function(const ExternalCall& call) {
  const std::string_view n = call.name;
  auto in_area = [&](size_t i, auto&& fn) -> Result<Value> {
    auto a = area_arg(call, i);
    if (!a) return a.status();
    return fn(**a);
  };
  // Functions asked of an unused current area answer false / 0 instead of failing.
  auto soft = [&](size_t i, Value none, auto&& fn) -> Result<Value> {
    auto a = area_arg(call, i);
    if (!a) {
      // A named alias must exist; an empty current area just answers.
      if (call.args.size() > i) return a.status();
      return none;
    }
    return fn(**a);
  };

  if (names(n, "recno"))
    return soft(0, number(0), [](WorkArea& a) -> Result<Value> { return number(a.recno()); });
  if (names(n, "reccount"))
    return soft(0, number(0), [](WorkArea& a) -> Result<Value> { return number(a.reccount()); });
  if (n == "eof")
    return soft(0, Value::logical(true),
                [](WorkArea& a) -> Result<Value> { return Value::logical(a.eof()); });
  if (n == "bof")
    return soft(0, Value::logical(true),
                [](WorkArea& a) -> Result<Value> { return Value::logical(a.bof()); });
  if (names(n, "found"))
    return soft(0, Value::logical(false),
                [](WorkArea& a) -> Result<Value> { return Value::logical(a.found()); });
  if (names(n, "deleted"))
    return soft(0, Value::logical(false),
                [](WorkArea& a) -> Result<Value> { return Value::logical(a.deleted()); });
  if (names(n, "alias"))
    return soft(0, Value::character(""),
                [](WorkArea& a) -> Result<Value> { return Value::character(a.alias()); });
  if (n == "used") {
    if (call.args.empty()) return Value::logical(current() != nullptr);
    auto a = area_arg(call, 0);
    return Value::logical(a.is_ok());
  }
  if (n == "dbf")
    return soft(0, Value::character(""), [](WorkArea& a) -> Result<Value> {
      return Value::character(ascii_upper(a.dbf()));
    });
  if (names(n, "order"))
    return soft(0, Value::character(""),
                [](WorkArea& a) -> Result<Value> { return Value::character(a.order()); });
  if (names(n, "filter"))
    return soft(0, Value::character(""),
                [](WorkArea& a) -> Result<Value> { return Value::character(a.filter()); });
  if (names(n, "fcount"))
    return soft(0, number(0), [](WorkArea& a) -> Result<Value> { return number(a.fcount()); });
  if (names(n, "field")) {
    if (call.args.empty() || !call.args[0].is_number())
      return Result<Value>(Error(err::kFunctionArgument, "FIELD() needs a field number"));
    const int i = call.args[0].as_int();
    return soft(1, Value::character(""), [i](WorkArea& a) -> Result<Value> {
      return Value::character(i >= 1 ? a.field(static_cast<size_t>(i - 1)) : std::string());
    });
  }
  if (n == "key" || n == "tag") {
    // KEY([n] [, alias]) / TAG(n [, alias]): of the current order, or the nth tag.
    size_t alias_at = 0;
    int which = 0;
    if (!call.args.empty() && call.args[0].is_number()) {
      which = call.args[0].as_int();
      alias_at = 1;
    }
    return soft(alias_at, Value::character(""), [&](WorkArea& a) -> Result<Value> {
      if (which == 0) {
        Order* o = a.current_order();
        if (o == nullptr) return Value::character("");
        return Value::character(n == "key" ? o->key_expression() : o->tag());
      }
      if (!a.open_->orders) return Value::character("");
      const std::vector<std::string> tags = a.open_->orders->tags();
      if (which < 1 || static_cast<size_t>(which) > tags.size()) return Value::character("");
      const std::string& t = tags[static_cast<size_t>(which - 1)];
      if (n == "tag") return Value::character(t);
      auto o = a.open_->orders->open(t);
      if (!o) return o.status();
      return Value::character((*o)->key_expression());
    });
  }
  if (names(n, "seek")) {
    if (call.args.empty())
      return Result<Value>(Error(err::kFunctionArgument, "SEEK() needs a value"));
    const Value key = call.args[0];
    return in_area(1, [&](WorkArea& a) -> Result<Value> {
      std::string saved;
      if (call.args.size() > 2 && call.args[2].is_text()) {
        saved = a.order();
        if (Status s = a.set_order(call.args[2].text()); !s) return s;
      }
      auto r = a.seek(key);
      if (!saved.empty()) (void)a.set_order(saved);
      if (!r) return r.status();
      return Value::logical(*r);
    });
  }
  if (names(n, "select")) {
    if (call.args.empty()) return number(selected_);
    const Value& v = call.args[0];
    if (v.is_number()) return number(v.as_int() == 0 ? selected_ : highest_free());
    auto a = area_arg(call, 0);
    return number(a ? (*a)->number() : 0);
  }
  if (names(n, "getfldstate")) {
    if (call.args.empty())
      return Result<Value>(Error(err::kFunctionArgument, "GETFLDSTATE() needs a field"));
    const Value f = call.args[0];
    return in_area(1, [&](WorkArea& a) -> Result<Value> {
      if (f.is_number()) {
        if (f.as_int() == -1) return Value::character(a.getfldstate_all());
        auto s = a.getfldstate(f.as_int());
        if (!s) return s.status();
        return number(*s);
      }
      if (!f.is_text()) return Error(err::kDataTypeMismatch, "GETFLDSTATE() needs a field");
      auto s = a.getfldstate(f.text());
      if (!s) return s.status();
      return number(*s);
    });
  }
  if (names(n, "getnextmodified")) {
    const int from = call.args.empty() ? 0 : call.args[0].as_int();
    return in_area(1,
                   [&](WorkArea& a) -> Result<Value> { return number(a.getnextmodified(from)); });
  }
  if (names(n, "oldval") || names(n, "curval")) {
    if (call.args.empty() || !call.args[0].is_text())
      return Result<Value>(
          Error(err::kFunctionArgument, fmt::format("{}() needs a field name", ascii_upper(n))));
    std::string field = call.args[0].text();
    std::string alias_name;
    if (auto dot = field.find('.'); dot != std::string::npos) {
      alias_name = field.substr(0, dot);
      field = field.substr(dot + 1);
    }
    auto a = alias_name.empty() ? area_arg(call, 1) : find(alias_name);
    if (!a) return Result<Value>(a.status());
    return names(n, "oldval") ? (*a)->oldval(field) : (*a)->curval(field);
  }
  if (names(n, "relation") || names(n, "target")) {
    // RELATION(n [, alias]) expression / TARGET(n [, alias]) alias of the nth relation.
    if (call.args.empty() || !call.args[0].is_number())
      return Result<Value>(Error(err::kFunctionArgument,
                                 fmt::format("{}() needs a relation number", ascii_upper(n))));
    const int which = call.args[0].as_int();
    const bool target = names(n, "target");
    return soft(1, Value::character(""), [&](WorkArea& a) -> Result<Value> {
      const auto& rels = a.relations();
      if (which < 1 || static_cast<size_t>(which) > rels.size()) return Value::character("");
      const Relation& r = rels[static_cast<size_t>(which - 1)];
      return Value::character(target ? ascii_upper(r.target) : r.expression);
    });
  }
  if (n == "cursorgetprop" || n == "cursorsetprop") {
    // Only "Buffering" is a property of work areas here.
    if (call.args.empty() || !call.args[0].is_text() ||
        !ascii_iequal(call.args[0].text(), "buffering"))
      return std::nullopt;
    if (n == "cursorgetprop")
      return in_area(
          1, [](WorkArea& a) -> Result<Value> { return number(static_cast<int>(a.buffering())); });
    if (call.args.size() < 2 || !call.args[1].is_number())
      return Result<Value>(Error(err::kFunctionArgument, "CURSORSETPROP('Buffering') needs 1..5"));
    const int mode = call.args[1].as_int();
    if (mode < 1 || mode > 5)
      return Result<Value>(
          Error(err::kFunctionArgument,
                fmt::format("CURSORSETPROP('Buffering', {}): 1..5 expected", mode)));
    return in_area(2, [mode](WorkArea& a) -> Result<Value> {
      if (Status s = a.set_buffering(static_cast<Buffering>(mode)); !s) return s;
      return Value::logical(true);
    });
  }
  if (names(n, "afields")) {
    // AFIELDS(array [, alias]): one row of the platform's 18 columns per field.
    if (call.arg_names.empty() || call.arg_names[0].empty())
      return Result<Value>(Error(err::kFunctionArgument, "AFIELDS() needs an array name"));
    const std::string array_name(call.arg_names[0]);
    return in_area(1, [&](WorkArea& a) -> Result<Value> {
      auto arr = declare_array(array_name);
      if (!arr) return arr.status();
      const std::vector<FieldInfo> fields = a.afields();
      if (Status s = (*arr)->dimension(fields.size(), 18); !s) return s;
      for (size_t r = 0; r < fields.size(); ++r) {
        const FieldInfo& f = fields[r];
        const Value row[18] = {Value::character(f.name),
                               Value::character(std::string(1, f.type)),
                               number(f.width),
                               number(f.decimals),
                               Value::logical(f.nullable),
                               Value::logical(f.binary),
                               Value::character(""),
                               Value::character(""),
                               Value::character(""),
                               Value::character(""),
                               Value::character(""),
                               Value::character(""),
                               Value::character(""),
                               Value::character(""),
                               Value::character(""),
                               Value::character(""),
                               number(f.autoinc_next),
                               number(f.autoinc_step)};
        for (size_t c = 0; c < 18; ++c)
          if (Status s = (*arr)->set(r + 1, c + 1, row[c]); !s) return s;
      }
      return number(static_cast<long long>(fields.size()));
    });
  }
  return std::nullopt;
}

}  // namespace rt

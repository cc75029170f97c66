// rt::Resolver: the name service an expression reads through, so that the run time knows
// nothing of the application. The session layer answers for work areas and the running
// context (fields of the current area, fields of a named alias, then variables with the
// platform's PUBLIC / PRIVATE / LOCAL scoping), arrays, objects, user functions registered
// by name and the work-area functions (RECNO, EOF, DELETED, FOUND, ALIAS, ...).
//
// Binding: an expression binds each of its names once (bind -> Slot) and then reads the slot
// per evaluation (value(slot)), so evaluating a key over many records does no string lookup
// per row. A slot stays valid as long as the resolver keeps the same areas and variables
// (the table behind an alias, the field list); after opening, closing or re-creating
// something the caller binds again. Names reach the resolver in lower case.
//
// Errors are values: an unknown name is an Error (err::kVariableNotFound,
// err::kAliasNotFound, err::kFieldNotFound) that the expression turns into a message naming
// itself and the position.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/value/settings.h"
#include "runtime/value/value.h"

namespace rt {

class Array;
class Resolver;

// How a name is written in an expression; every part is lower case.
struct NameRef {
  std::string_view alias;  // "cli" of cli.massm or cli->massm; empty for a bare name
  std::string_view name;
  bool variable_only = false;  // m.name / m->name: skips the fields
};

// The resolver's own handle of a bound name; what the number means is up to the resolver.
using Slot = int64_t;

// Where a bound character field lies in the record image a resolver keeps, so that a filter
// reads it per row without a call. `record` points at the resolver's view of its current
// record, or `bytes` at the string that holds it, and `layout` at a stamp that moves whenever
// the fields may lie elsewhere (a rebuild, PACK, ZAP) or the record is no longer kept there;
// `layout` is read first and must stay valid while the resolver lives. While *layout ==
// stamp and the record holds at least record_size bytes, the field's value is exactly the
// non-null text of the record's substr(offset, width); otherwise the reader asks
// text_in_place() as before.
struct FieldInPlace {
  const std::string_view* record = nullptr;
  const std::string* bytes = nullptr;
  const uint64_t* layout = nullptr;
  uint64_t stamp = 0;
  size_t record_size = 0;
  size_t offset = 0;
  size_t width = 0;
};

// One call of a function the library does not know.
struct ExternalCall {
  std::string_view name;        // lower case, as written (the resolver applies abbreviations)
  std::span<const Value> args;  // evaluated
  // For each argument: the name as written when the argument was a bare name (an alias or an
  // array passed by name, as in EOF(cli) or AFIELDS(a)), else empty. A bare name that does not
  // resolve arrives as an Unknown value with its name here, so that the callee decides.
  std::span<const std::string_view> arg_names;
  const Settings& settings;
  // The resolver the expression evaluates with, for callees that fill an array by name
  // (declare_array) or read names; null when the call comes from elsewhere.
  Resolver* resolver = nullptr;
};

class Resolver {
 public:
  virtual ~Resolver() = default;

  // A bare name: a field of the current area, then a variable. With an alias: a field of that
  // area. With variable_only: a variable. The Error says which was missing; for an alias that
  // names no area it must be err::kAliasNotFound, on which the expression reads a.b as the
  // property b of the object in variable a (bind is then asked for the bare name a).
  virtual Result<Slot> bind(const NameRef& ref) = 0;
  // The value behind a bound slot now: the field of the area's current record, the variable.
  virtual Result<Value> value(Slot slot) = 0;
  // The value behind a slot where the resolver keeps it (a decoded record, a variable), so that
  // an operator reads it without a copy; valid until the resolver moves to another row or the
  // name changes. nullptr (the default) has value() asked instead.
  virtual const Value* peek(Slot slot);
  // A character field's bytes where the resolver keeps them, when value(slot) now is exactly a
  // non-null character value of those bytes: a filter then compares them without a decoded
  // Value. Valid as peek() is. false (the default) for anything else; the caller then peeks.
  virtual bool text_in_place(Slot slot, std::string_view& out);
  // At bind time: where the slot's field lies when it is a character field that can never be
  // null, for reading it as FieldInPlace says. false (the default) for anything else.
  virtual bool field_in_place(Slot slot, FieldInPlace& out);

  // Arrays of the running context: a[i], a(i), a[i, j], 1-based, col 0 for one index. The
  // defaults read through array(), so a resolver usually overrides array() and declare_array().
  virtual bool is_array(std::string_view name);
  virtual Result<Value> array_element(std::string_view name, int row, int col);
  // The array itself for the array functions (ALEN, ASCAN, ALINES...); nullptr when the name is
  // no array.
  virtual Array* array(std::string_view name);
  // Creates the array variable (or gives the existing one) for functions that fill an array by
  // name (ALINES, AFIELDS, ADIR): the caller then sizes it.
  virtual Result<Array*> declare_array(std::string_view name);

  // Functions the library does not know: work-area functions, user functions and procedures
  // registered by name. nullopt when the resolver does not know the name either.
  virtual std::optional<Result<Value>> call(const ExternalCall& call);
};

// The platform's test of a condition: only a non-null .T. is true (a null FOR, WHILE, filter
// or IIF condition counts as false). Non-logical values are false too; callers that must
// refuse them use Expression::condition.
inline bool is_true(const Value& v) {
  return v.type() == Type::Logical && !v.is_null() && v.logical();
}

}  // namespace rt

/*
 * Answers names from the record view given to set_record() and passes the rest to the outer
 * resolver. bind() turns a name into a slot: numbers below the field count are the table's fields,
 * higher ones lead into outer_slots_, which holds the outer resolver's own slots. The reading
 * methods split slots the same way, so a name must be bound before it is read.
 */
#include "runtime/cdx/record_resolver.h"

#include <fmt/format.h>

#include <filesystem>

#include "runtime/value/ascii.h"

namespace rt::cdx {

// decoded_row_ starts at 0 and row_ at 1, so no field counts as decoded at first.
RecordResolver::RecordResolver(const dbf::Table& table, Resolver* outer)
    : table_(table),
      outer_(outer),
      alias_(ascii_lower(std::filesystem::path(table.path()).stem().string())),
      decoded_(table.field_count()),
      decoded_row_(table.field_count(), 0) {}

Result<Slot> RecordResolver::bind(const NameRef& ref) {
  if (!ref.variable_only && (ref.alias.empty() || ascii_lower(ref.alias) == alias_)) {
    if (auto i = table_.field_index(ref.name)) return Slot(*i);
    // A container gives fields long names that the table itself holds cut to ten bytes.
    if (ref.name.size() > 10)
      if (auto i = table_.field_index(ref.name.substr(0, 10))) return Slot(*i);
  }
  if (outer_) {
    auto s = outer_->bind(ref);
    if (!s) return s.error();
    outer_slots_.push_back(*s);
    // With 3 fields, the first outer name gets slot 3 and the next slot 4; binding one name twice
    // takes two entries.
    return Slot(table_.field_count() + outer_slots_.size() - 1);
  }
  // Reached without an outer resolver: a foreign alias is itself the error, while an unknown name
  // under this table's alias is an unknown variable.
  if (!ref.alias.empty() && ascii_lower(ref.alias) != alias_)
    return Error(err::kAliasNotFound, fmt::format("alias {} is not found", ref.alias));
  return Error(err::kVariableNotFound, fmt::format("variable {} is not found", ref.name));
}

Result<Value> RecordResolver::value(Slot slot) {
  if (slot >= 0 && size_t(slot) < table_.field_count()) return table_.value(bytes_, size_t(slot));
  const size_t i = size_t(slot) - table_.field_count();
  if (!outer_ || slot < 0 || i >= outer_slots_.size())
    return Error(err::kVariableNotFound, "unbound name in an index expression");
  return outer_->value(outer_slots_[i]);
}

const Value* RecordResolver::peek(Slot slot) {
  if (slot >= 0 && size_t(slot) < table_.field_count()) {
    const auto i = size_t(slot);
    if (i >= decoded_.size()) {  // the table was rebuilt with more fields
      decoded_.resize(table_.field_count());
      decoded_row_.resize(table_.field_count(), 0);
    }
    if (decoded_row_[i] != row_) {
      // A damaged field is left to value(), which reports it.
      if (!table_.value_into(bytes_, i, decoded_[i])) return nullptr;
      // Stamped only after a successful decode, so a damaged field is tried again at each peek and
      // an older record's value is not returned for it.
      decoded_row_[i] = row_;
    }
    return &decoded_[i];
  }
  const size_t i = size_t(slot) - table_.field_count();
  if (!outer_ || slot < 0 || i >= outer_slots_.size()) return nullptr;
  return outer_->peek(outer_slots_[i]);
}

bool RecordResolver::text_in_place(Slot slot, std::string_view& out) {
  if (slot >= 0 && size_t(slot) < table_.field_count())
    return table_.text_in_place(bytes_, size_t(slot), out);
  const size_t i = size_t(slot) - table_.field_count();
  if (!outer_ || slot < 0 || i >= outer_slots_.size()) return false;
  return outer_->text_in_place(outer_slots_[i], out);
}

bool RecordResolver::field_in_place(Slot slot, FieldInPlace& out) {
  if (slot < 0 || size_t(slot) >= table_.field_count()) return false;
  const dbf::Field& f = table_.field(size_t(slot));
  const size_t size = table_.structure().record_size;
  if (f.type != 'C' || f.nullable() || size_t(f.offset) + f.width > size) return false;
  // Points at the bytes_ member, not at its text, so later set_record() calls show through it;
  // this resolver must outlive the holder. The stamp copied beside the layout pointer lets the
  // holder notice a rebuilt table.
  out.record = &bytes_;
  out.layout = &table_.layout_stamp();
  out.stamp = table_.layout_stamp();
  out.record_size = size;
  out.offset = f.offset;
  out.width = f.width;
  return true;
}

bool RecordResolver::is_array(std::string_view name) { return outer_ && outer_->is_array(name); }

Result<Value> RecordResolver::array_element(std::string_view name, int row, int col) {
  if (outer_) return outer_->array_element(name, row, col);
  return Resolver::array_element(name, row, col);
}

Array* RecordResolver::array(std::string_view name) {
  return outer_ ? outer_->array(name) : nullptr;
}

std::optional<Result<Value>> RecordResolver::call(const ExternalCall& c) {
  // For stock.dbf, deleted() and deleted(stock) are answered from this record, while a call naming
  // another alias goes to the outer resolver, or gives nullopt without one.
  const bool own = c.args.empty() || (c.args.size() == 1 && !c.arg_names.empty() &&
                                      ascii_lower(c.arg_names[0]) == alias_);
  if (own && (c.name == "deleted" || c.name == "dele" || c.name == "delet" || c.name == "delete"))
    return Result<Value>(Value::logical(dbf::marked_deleted(bytes_)));
  if (own && (c.name == "recno" || c.name == "recn"))
    return Result<Value>(Value::numeric(Decimal(static_cast<long long>(recno_))));
  if (outer_) return outer_->call(c);
  return std::nullopt;
}

}  // namespace rt::cdx

/*
 * Turns name and value pairs into a new record of a table. ifm gathers the values from variables,
 * has check_new_record try them, and only then appends a blank row and fills it. append_whole
 * fills a record in memory and appends it complete, except in an area that buffers its rows. Both
 * check_new_record and append_whole convert values through the table's own set, so they apply the
 * same limits.
 */
#include "data/records/record_insert.h"

#include <fmt/format.h>

#include "runtime/value/ascii.h"

namespace data {
namespace {

// Whether a variable can go into a field of that type, so that a wrong one is refused before
// anything is appended.
bool fits(char field_type, const rt::Value& v) {
  // Compares kinds of value only; the width is left to check_new_record. A field type not listed
  // passes here and is judged by the table's set.
  switch (field_type) {
    case 'C':
    case 'M':
    case 'V':
      return v.is_text();
    case 'N':
    case 'F':
    case 'I':
    case 'Y':
    case 'B':
      return v.is_number();
    case 'L':
      return v.type() == rt::Type::Logical;
    case 'D':
    case 'T':
      return v.type() == rt::Type::Date || v.type() == rt::Type::DateTime;
    default:
      return true;
  }
}

}  // namespace

rt::Status check_new_record(rt::WorkArea& area, const rt::NameValues& values) {
  rt::dbf::Table& t = area.table();
  // Values are tried on a record in memory that is dropped on return, so nothing reaches the
  // table. For example, 1234567 for an N(6) field fails in set below.
  rt::dbf::Record scratch = t.blank();
  for (const auto& [name, v] : values) {
    const auto i = t.field_index(name);
    if (!i) {
      return rt::Error(rt::err::kFieldNotFound,
                       fmt::format("{}: the table has no field {}; nothing was appended",
                                   area.dbf(), rt::ascii_upper(name)));
    }
    const rt::dbf::Field& f = t.field(*i);
    // A memo value is written to the memo file as soon as it is set: only its type is
    // checked here.
    if (f.is_memo()) {
      // A null passes for a memo field; any other value has to be text.
      if (!v.is_null() && !v.is_text()) {
        return rt::Error(rt::err::kDataTypeMismatch,
                         fmt::format("{}: the memo field {} takes text; nothing was appended",
                                     area.dbf(), f.name));
      }
      continue;
    }
    if (auto st = t.set(scratch, *i, v); !st.is_ok()) {
      return rt::Error(st.error().number, fmt::format("{} (field {}); nothing was appended",
                                                      st.error().message, rt::ascii_upper(f.name)));
    }
  }
  return {};
}

rt::Result<int> ifm(rt::Session& session, std::string_view alias, rt::Resolver& vars) {
  auto found = session.find(alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  rt::NameValues values;
  for (const rt::FieldInfo& f : w.afields()) {
    const std::string name = rt::ascii_lower(f.name);
    // A field without a variable is left out of the list and so keeps the content of the blank
    // row.
    auto slot = vars.bind({.alias = {}, .name = name, .variable_only = true});
    if (!slot) continue;
    auto v = vars.value(*slot);
    if (!v) return v.error();
    // A null has no type to compare with the field, so it goes on to check_new_record.
    if (!v->is_null() && !fits(f.type, *v)) {
      return rt::Error(rt::err::kDataTypeMismatch,
                       fmt::format("{}: the variable {} does not fit the field {} ({})", w.dbf(),
                                   name, f.name, f.type));
    }
    values.emplace_back(name, std::move(v).value());
  }
  // This has to come before append_blank: a refusal here returns while the table still has its old
  // record count.
  if (auto st = check_new_record(w, values); !st.is_ok()) return st.error();
  if (auto st = w.append_blank(); !st.is_ok()) return st.error();
  if (auto st = w.replace(values); !st.is_ok()) {
    return rt::Error(st.error().number, fmt::format("{}: the record was not appended: {}", w.dbf(),
                                                    st.error().message));
  }
  return 1;
}

rt::Status append_whole(rt::WorkArea& area, const rt::NameValues& values) {
  if (area.buffering() != rt::Buffering::None) {
    if (auto st = area.append_blank(); !st.is_ok()) return st;
    return area.replace(values);
  }
  rt::dbf::Table& t = area.table();
  rt::dbf::Record rec = t.blank();
  for (const auto& [name, v] : values) {
    auto i = t.field_index(name);
    if (!i)
      return rt::Error(rt::err::kFieldNotFound, fmt::format("Field '{}' is not found in '{}'",
                                                            rt::ascii_upper(name), area.alias()));
    // The record is still only in memory here, so a refused value returns without touching the
    // table.
    if (auto st = t.set(rec, *i, v); !st.is_ok()) return st;
  }
  return area.append_record(std::move(rec));
}

}  // namespace data

/*
 * Maps records of an open table to PrintConfigRow and back. Reading and writing share find_row(),
 * which moves the area's record pointer, so both note the position first and go back to it on
 * success and on failure alike. Each does its work in a lambda, so that an early return inside it
 * still passes through the step back.
 */
#include "printing/config/print_config_row.h"

#include <fmt/format.h>

#include "lib/values/text_helpers.h"
#include "transactions/document_writer/area_place.h"

namespace printing {
namespace {

using lib::trimmed;
using rt::Value;

// On success the pointer is not null, so callers need to test only the result before using it.
rt::Result<rt::WorkArea*> area_of(rt::Session& session, std::string_view alias) {
  rt::WorkArea* a = session.area(alias);
  if (!a)
    return rt::Error(rt::err::kNoTableInUse,
                     fmt::format("The print configuration {} is not open", alias));
  return a;
}

// These three turn a value of another type into a neutral one: empty text, 0 or false. For numbers
// and logicals a null does the same, so such a field does not make the read fail.
std::string text_of(const Value& v) { return v.is_text() ? trimmed(v.text()) : std::string(); }
int int_of(const Value& v) { return v.is_number() && !v.is_null() ? v.as_int() : 0; }
bool bool_of(const Value& v) {
  return v.type() == rt::Type::Logical && !v.is_null() && v.logical();
}

// The record number of the row of form and type, 0 when none; the area moves.
rt::Result<int32_t> find_row(rt::WorkArea& a, std::string_view form, std::string_view tipd) {
  // Both sides are trimmed, so an argument " b" matches a stored "b", and an empty type matches
  // one stored as blanks. Case is kept and counts.
  const std::string f = trimmed(form), t = trimmed(tipd);
  const uint32_t n = a.reccount();
  // Record numbers start at 1, which leaves 0 free to mean that no row was found.
  for (uint32_t r = 1; r <= n; ++r) {
    if (auto st = a.go(static_cast<int32_t>(r)); !st) return st.error();
    // Skipping deleted records lets a live row further down be found behind a deleted one with the
    // same form and type.
    if (a.deleted()) continue;
    auto fl = a.value("fldo");
    if (!fl) return fl.error();
    auto tp = a.value("tipd");
    if (!tp) return tp.error();
    if (text_of(*fl) == f && text_of(*tp) == t) return static_cast<int32_t>(r);
  }
  return 0;
}

// Reads the record the area stands on, so the caller must position it first. The small tables pair
// a field name with the member it fills, and a field that cannot be read ends the read with its
// error.
rt::Result<PrintConfigRow> scatter_row(const rt::WorkArea& a) {
  PrintConfigRow row;
  struct TextField {
    const char* name;
    std::string* to;
  } texts[] = {{"fldo", &row.fldo},
               {"tipd", &row.tipd},
               {"rfile", &row.rfile},
               {"port", &row.port},
               {"pp", &row.pp}};
  for (const TextField& f : texts) {
    auto v = a.value(f.name);
    if (!v) return v.error();
    *f.to = text_of(*v);
  }
  struct IntField {
    const char* name;
    int* to;
  } ints[] = {{"hi", &row.hi},     {"of", &row.of},       {"tm", &row.tm},
              {"nrex", &row.nrex}, {"mxpoz", &row.mxpoz}, {"format", &row.format}};
  for (const IntField& f : ints) {
    auto v = a.value(f.name);
    if (!v) return v.error();
    *f.to = int_of(*v);
  }
  auto du = a.value("duplex");
  if (!du) return du.error();
  auto co = a.value("contract");
  if (!co) return co.error();
  row.duplex = bool_of(*du);
  row.contract = bool_of(*co);
  return row;
}

}  // namespace

rt::Result<std::optional<PrintConfigRow>> read_print_config_row(rt::Session& session,
                                                                std::string_view alias,
                                                                std::string_view form,
                                                                std::string_view tipd) {
  auto a = area_of(session, alias);
  if (!a) return a.error();
  const int32_t here = trans::place_of(**a);
  std::optional<PrintConfigRow> found;
  rt::Status st = [&]() -> rt::Status {
    auto r = find_row(**a, form, tipd);
    if (!r) return r.status();
    // A missing row is not an error: the status is good and found stays empty, so callers must
    // test the result and then the optional.
    if (*r == 0) return {};
    if (auto go = (*a)->go(*r); !go) return go;
    auto row = scatter_row(**a);
    if (!row) return row.status();
    found = std::move(*row);
    return {};
  }();
  // This comes before the error test so that a failed search also puts the area back.
  trans::go_back(**a, here);
  if (!st) return st.error();
  return found;
}

rt::Status write_print_config_row(rt::Session& session, std::string_view alias,
                                  const PrintConfigRow& row) {
  auto a = area_of(session, alias);
  if (!a) return a.status();
  const int32_t here = trans::place_of(**a);
  rt::Status st = [&]() -> rt::Status {
    auto r = find_row(**a, row.fldo, row.tipd);
    if (!r) return r.status();
    // After an append the area stands on the new blank record, and otherwise go() moves to the
    // found one, so the replace below serves both cases.
    if (*r == 0) {
      if (auto ap = (*a)->append_blank(); !ap) return ap;
    } else if (auto go = (*a)->go(*r); !go) {
      return go;
    }
    auto n = [](int i) { return Value::numeric(rt::Decimal(i)); };
    // The key fields are written too, which is what gives an appended record its form and type. An
    // empty type is stored as one blank, and find_row() still matches it to "" because it trims.
    return (*a)->replace({{"fldo", Value::character(row.fldo)},
                          {"tipd", Value::character(row.tipd.empty() ? " " : row.tipd)},
                          {"rfile", Value::character(row.rfile)},
                          {"port", Value::character(row.port)},
                          {"pp", Value::character(row.pp)},
                          {"hi", n(row.hi)},
                          {"of", n(row.of)},
                          {"tm", n(row.tm)},
                          {"nrex", n(row.nrex)},
                          {"mxpoz", n(row.mxpoz)},
                          {"format", n(row.format)},
                          {"duplex", Value::logical(row.duplex)},
                          {"contract", Value::logical(row.contract)}});
  }();
  // After an append, this takes the area off the new record and back to where the caller had it.
  trans::go_back(**a, here);
  return st;
}

}  // namespace printing

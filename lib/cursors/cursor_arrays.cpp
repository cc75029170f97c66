/*
 * Copies values between an array and the selected cursor, treating a one-dimensional array as a
 * single row. Both directions cut the columns to the smaller of array width and field count. Array
 * elements count from 1 and fields from 0, hence the c - 1 at each field access.
 */
#include "lib/cursors/cursor_arrays.h"

#include <fmt/format.h>

#include <algorithm>

#include "runtime/session/env_guard.h"

namespace lib {
namespace {

size_t row_count(const rt::Array& a) { return a.two_dimensional() ? a.rows() : 1; }
size_t column_count(const rt::Array& a) { return a.two_dimensional() ? a.cols() : a.size(); }
// Gives the 1-based linear position, row by row: with 4 columns, row 2 column 3 is (2 - 1) * 4 + 3
// = 7.
size_t element(const rt::Array& a, size_t row, size_t col) {
  return (row - 1) * column_count(a) + col;
}

rt::Result<rt::WorkArea*> selected(rt::Session& session) {
  rt::WorkArea* a = session.current();
  if (a == nullptr)
    return rt::Error(rt::err::kAliasNotFound,
                     fmt::format("No table is open in work area {}", session.selected()));
  return a;
}

}  // namespace

rt::Status apfaa(rt::Session& session, const rt::Array& rows) {
  auto a = selected(session);
  if (!a) return a.error();
  rt::WorkArea& area = **a;
  const size_t cols = std::min(column_count(rows), area.fcount());
  for (size_t r = 1; r <= row_count(rows); ++r) {
    // The new record becomes the current one, and the replace calls below write to it. When one of
    // them fails, this record stays, with the fields written so far.
    if (rt::Status s = area.append_blank(); !s) return s;
    for (size_t c = 1; c <= cols; ++c) {
      const rt::Value& v = rows.at(element(rows, r, c));
      if (rt::Status s = area.replace({{area.field(c - 1), v}}); !s)
        return rt::Error(s.error().number,
                         fmt::format("Array row {} does not fit field {} of '{}': {}", r,
                                     area.field(c - 1), area.alias(), s.error().message));
    }
  }
  return rt::Status::ok();
}

rt::Status cpytoaa(rt::Session& session, rt::Array& rows) {
  auto a = selected(session);
  if (!a) return a.error();
  rt::WorkArea& area = **a;
  // Set up before the scan, which moves the record pointer.
  rt::EnvGuard env(session);
  env.keep();
  const size_t cols = std::min(column_count(rows), area.fcount());
  size_t r = 0;
  return area.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    // Ends the scan once the array is full; this is a normal end, not an error.
    if (++r > row_count(rows)) return false;
    for (size_t c = 1; c <= cols; ++c) {
      auto v = area.value(c - 1);
      if (!v) return v.error();
      rows.at(element(rows, r, c)) = std::move(*v);
    }
    return true;
  });
}

}  // namespace lib

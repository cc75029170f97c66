// rt::Scope: the record scope of the platform's commands (ALL, NEXT n, REST, RECORD n) with
// their FOR and WHILE conditions, as REPLACE, DELETE, RECALL, SCAN, LOCATE, COUNT and COPY TO
// take it. The conditions are expression texts, compiled against the area they run in.
#pragma once

#include <cstdint>
#include <string>

namespace rt {

struct Scope {
  enum class Kind {
    Default,  // the command's own default (current record for REPLACE, ALL for SCAN)
    All,
    Next,    // `count` records from the current one
    Rest,    // from the current record to the end
    Record,  // record number `count` only
  };
  Kind kind = Kind::Default;
  int32_t count = 0;
  std::string for_cond;    // empty: every record
  std::string while_cond;  // empty: no stop

  static Scope all() { return {Kind::All, 0, {}, {}}; }
  static Scope rest() { return {Kind::Rest, 0, {}, {}}; }
  static Scope next(int32_t n) { return {Kind::Next, n, {}, {}}; }
  static Scope record(int32_t n) { return {Kind::Record, n, {}, {}}; }
  static Scope where(std::string cond) { return {Kind::Default, 0, std::move(cond), {}}; }
  Scope& for_(std::string cond) {
    for_cond = std::move(cond);
    return *this;
  }
  Scope& while_(std::string cond) {
    while_cond = std::move(cond);
    return *this;
  }
};

}  // namespace rt

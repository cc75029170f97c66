// C_JOIN: the join set of one query: its main table and server alias, and one position per
// further table the query names, in the order the tables were met. A position holds the join
// that links its table to the main table or to another table of the set, or nothing while
// that is not resolved. autofill resolves the positions from the catalogue's joins; cfrom
// writes the FROM clause, each join after the table it refers to.
//
// Every name that cfrom writes was checked as a name when it entered the set.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/sql/catalogue/vz_actstru.h"

namespace lib {
class Messages;
}  // namespace lib

namespace ui {
}

namespace sql {

class Vztru;

class CJoin {
 public:
  // err::kSyntax when the table or its alias is not a name.
  static rt::Result<CJoin> make(std::string_view al, std::string_view sal);

  const std::string& al() const { return al_; }
  const std::string& sal() const { return sal_; }
  // True when every position is resolved; set by autofill.
  bool ok() const { return ok_; }

  // add1: a null position for `table`, unless it is the main table or already in the set
  // (case ignored). err::kSyntax when the name is not a name.
  rt::Status add1(std::string_view table);

  // The positions: lower-case table name, and its join once resolved.
  const std::vector<std::pair<std::string, std::optional<Join>>>& items() const { return items_; }
  bool has(std::string_view table) const;

  // For each position in order whose table has a catalogue entry: the first of its joins
  // whose to-table is the main table or a table of the set takes the position. When that join
  // leads back to the main table through no chain of joins (its table is itself not joined),
  // the first of the table's joins that does takes its place; a table left without one is
  // not joined. ok() tells whether every position is resolved; when not, the
  // warning
  // "[!] [a],[b] not joined" goes to the status line for two seconds (when `messages` is
  // given) and is returned; empty when all are joined.
  std::string autofill(const Vztru& catalogue, lib::Messages* messages = nullptr);

  // Changes the type of the resolved join of `table` (left, inner, right); false when the
  // table has no resolved join or the type is not one of these.
  bool setjoin(std::string_view table, std::string_view type);

  // `<main> <alias> ` then `<TYPE> JOIN <table> <alias> ON <a>.<c>=<b>.<d> and ... ` per
  // resolved join, in the order of the set except that a join comes after the join of the
  // table it refers to; that table is written under the alias it has in this clause (the
  // main table under the set's alias).
  std::string cfrom() const;

 private:
  std::string al_;
  std::string sal_;
  bool ok_ = true;
  std::vector<std::pair<std::string, std::optional<Join>>> items_;
};

}  // namespace sql

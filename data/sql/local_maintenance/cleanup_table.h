// sql::CleanupTable: one local table open for exclusive use while the local clean-ups
// (verificare_date.h) work on it, with the steps they are made of: plain changes, the two
// ways of finding rows that share a key, the browse of the rows found, the confirmation and
// the pack.
//
// Rows are taken in record order, marked (deleted) ones included, as the clean-ups see them,
// with one exception: a row that was already marked when the table was opened belongs to
// no clean-up. It holds no key (a live row that shares its key is not a duplicate, since
// the pack would leave that key with no row at all), is listed nowhere, and keeps its mark
// when marks are taken back; a pack removes it as any pack does. Rows that this run marked
// are seen by the later steps until the pack.
//
// A key is a list of values compared as the unique index and the grouping query compare
// them: texts by their bytes without the blanks that pad them, numbers by value, dates and
// logicals by what they hold. Of each group of rows sharing a key, the row with the lowest
// record number stays.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/sql/local_maintenance/alias_browse.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace sql {

inline constexpr std::string_view kAskDelete = "Stergeti ?";
inline constexpr std::string_view kAskZero = "Schimbati toate la zero ?";

class CleanupTable {
 public:
  // Opens `path` for exclusive use under a work alias of `session`; `name` is the table's
  // name, the title of its questions. The table and the cursors of its browses are closed
  // when the object goes.
  static rt::Result<CleanupTable> open(rt::Session& session, lib::Messages& messages,
                                       AliasBrowse browse, std::string path, std::string name);
  CleanupTable(CleanupTable&&) noexcept;
  CleanupTable& operator=(CleanupTable&&) = delete;
  ~CleanupTable();

  const std::string& name() const { return name_; }
  rt::WorkArea& area();

  // The rows the clean-ups see (all but those marked before the open), in record order.
  rt::Result<std::vector<int32_t>> rows();
  // The value of a field on row r.
  rt::Result<rt::Value> value(int32_t r, std::string_view field);
  rt::Status replace(int32_t r, const rt::NameValues& values);
  rt::Status mark(int32_t r);
  rt::Status unmark(int32_t r);
  // The rows this run marked that are still marked.
  rt::Result<std::vector<int32_t>> marked();
  // Drops every marked row; the record numbers start again from 1.
  rt::Status pack();

  // Duplicates by query: every row whose key (the fields' values) occurs more than once,
  // in key order, then record order; the groups keep the rows of one key together.
  rt::Result<std::vector<std::vector<int32_t>>> duplicate_groups(
      const std::vector<std::string>& fields);
  // Duplicates by unique index: the rows whose key (the expression's value) a row with a
  // lower record number already holds.
  rt::Result<std::vector<int32_t>> beyond_first(std::string_view expression);

  // The browse of rows: the record number "nrec", then `fields` (empty: every field that is
  // no memo) and, with `counts`, the number "nr" of rows of each row's key.
  rt::Status show(std::string_view title, const std::vector<int32_t>& rows,
                  const std::vector<std::string>& fields = {}, const std::vector<int>& counts = {});
  // The confirmation: OK only.
  bool confirm(std::string_view text = kAskDelete);

 private:
  CleanupTable(rt::Session& session, lib::Messages& messages, AliasBrowse browse, std::string path,
               std::string name);
  rt::Status go(int32_t r);
  rt::Error named(const rt::Error& e) const;

  rt::Session* session_;
  lib::Messages* messages_;
  AliasBrowse browse_;
  std::string path_;
  std::string name_;
  int area_ = 0;
  std::set<int32_t> before_;  // marked when opened
  std::set<int32_t> ours_;    // marked by this run
};

}  // namespace sql

// data::TRX: the line-table map. Each document kind and form may keep its lines in a table of
// its own (the kind rows' trali); the map names that table for the current kind and form and
// reopens the alias tran on it when the kind changes. Entries are keyed by the kind's first
// two letters and the form, so the two halves of a transfer (tso, tsi) share the entry of ts.
// A kind and form without an entry use tran.
//
// The map exists only while the firm's switch istrx is on: without it nobody makes a TRX and
// the openers open tran itself. attach() hands the map to the openers, so dcu and mdcu asked
// for tran open the mapped table.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "data/table_opening/table_openers.h"
#include "lib/environment/db_status.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/expr/resolver.h"
#include "runtime/session/session.h"
#include "runtime/value/array.h"

namespace data {

class TRX {
 public:
  TRX(rt::Session& session, lib::Messages& messages);
  TRX(const TRX&) = delete;
  TRX& operator=(const TRX&) = delete;

  const std::string& fetr() const { return fetr_; }
  const std::string& fldo() const { return fldo_; }
  // The entry key of the current kind and form.
  const std::string& key() const { return key_; }
  // The table the last check chose.
  const std::string& db1() const { return db1_; }
  std::string db_ = "tran";  // the table of a kind and form without an entry

  // fetr_assign, fldo_assign: a change of kind or form recomputes the key.
  void set_fetr(std::string_view v);
  void set_fldo(std::string_view v);

  // init: every row of the two-dimensional `rows` (kind code, form code, line-table name)
  // adds its trimmed table name under its key; the first row of a key wins. Then the kind
  // and form become the variables fetr and fldo of `vars` when it has them.
  void init(const rt::Array& rows, rt::Resolver* vars = nullptr);

  // db: takes the kind and form given as the current ones, and gives the mapped table (or
  // db_), shown on the status line for 0.8 seconds.
  std::string db(std::optional<std::string_view> fetr = std::nullopt,
                 std::optional<std::string_view> fldo = std::nullopt);
  // The mapped table of the current kind and form, shown nowhere.
  std::string table() const;

  // check: when tran is not open on the current kind's table, closes it and opens it again
  // on that table through `openers` with the order it had, sets the relations `dbtr`
  // recorded for tran again (when given), and selects the area that was selected before.
  rt::Status check(TableOpeners& openers, lib::DB_STATUS* dbtr = nullptr);

  // Makes `openers` open the current kind's table when tran is asked for. The TRX must
  // outlive the openers' use of the map.
  void attach(TableOpeners& openers);

 private:
  rt::Session& session_;
  lib::Messages& messages_;
  std::string fetr_;
  std::string fldo_;
  std::string key_;
  std::string db1_;
  std::map<std::string, std::string> k_;
};

}  // namespace data

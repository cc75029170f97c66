// DB_STATUS: what is set on one alias (order, filter, relations with their expressions, the
// one-to-many list), recorded once at construction, so that a table closed and opened again
// under the same alias can get its relations back (setrelas) and ENVI can tell what changed.
// It also carries the stock card's two services over the alias: an index built on demand
// (ix) and a key range set again only when its key value changes (sk), with a count of the
// range's rows (calcrc).
//
// Relations are kept in collections of their expressions keyed by the target alias as
// TARGET() names it (upper case), in relation order. Errors of the table commands (an alias
// no longer open, a missing tag) are returned as they come; nothing is shown besides the
// status line while ix builds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "lib/collections/collection.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"

namespace lib {

class DB_STATUS {
 public:
  std::string db;       // the alias described
  std::string od;       // its order when recorded
  std::string flt;      // its filter when recorded
  std::string sskip;    // its one-to-many list, recorded only when it has relations
  Collection trgs;      // recorded relations
  Collection trgs_;     // live relations, read on demand
  Collection err;       // differences found by the last ENVI check, keyed by item
  std::string idxfile;  // the index file ix builds into
  std::string idxe;     // the index expression ix wants
  std::string ekey;     // the expression whose value bounds the key range
  rt::Value vkey = rt::Value::character("");  // the key value of the range in force
  bool calcrcc = false;                       // count the range's rows at every change
  std::pair<long long, double> rcc{0, 0.0};   // rows of the range, seconds the count took

  // Records the alias's state; `messages` (may be null) receives the status line of ix.
  DB_STATUS(rt::Session& session, std::string_view alias, std::string_view index_file = {},
            std::optional<bool> count_rows = std::nullopt, lib::Messages* messages = nullptr);
  DB_STATUS(const DB_STATUS&) = delete;
  DB_STATUS& operator=(const DB_STATUS&) = delete;

  // Adds the relations of `alias` (default db), 1 to 99 in order, to `into` (default trgs).
  void readtargets(std::string_view alias = {}, Collection* into = nullptr);
  // trgs_ emptied and filled with the live relations of db.
  void readtargets_();
  // Each relation of `relations` not yet present on `alias` (by target) is added to it,
  // after the ones it has; trgs_ holds the relations `alias` had before.
  rt::Status setrelas(std::string_view alias, const Collection& relations);

  // ix: builds the index on `expression` (else idxe) into idxfile and makes it db's order,
  // unless the live order's key, lower-cased, is already that expression. True when built.
  rt::Result<bool> ix(std::optional<std::string> expression = std::nullopt);

  // The forms of sk; each is true exactly when it set the key range (db's SET KEY to vkey,
  // then calcrc):
  // sk(): vkey becomes the value of ekey (a null as empty text) when it differs.
  rt::Result<bool> sk();
  // sk(.T.), after ix built a new index: the range is set again with vkey as it is.
  rt::Result<bool> sk_force();
  // sk(expression): it becomes ekey; its value, when it differs from vkey, sets the range.
  rt::Result<bool> sk_expr(std::string_view expression);
  // sk(x, value): ekey emptied; the value, when it differs from vkey, sets the range.
  rt::Result<bool> sk_value(const rt::Value& value);
  // With calcrcc: rcc = the rows of db whose idxe value begins with vkey, and the seconds
  // the count took; (0, 0) when vkey is empty.
  rt::Status calcrc();

 private:
  rt::Result<rt::WorkArea*> area() const;
  rt::Result<bool> set_range_if_changed(rt::Value value);
  rt::Result<bool> set_range();

  rt::Session& session_;
  lib::Messages* messages_;
};

}  // namespace lib

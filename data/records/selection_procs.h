// Small procedures over the open tables: the delete-mark inversion of a selection list, the
// step that leaves the current record, relation tests and adds, field tests, closing an alias,
// the freshness of the stock card's line index, and the qualification of a key expression by
// a table's name. Each keeps the caller's selected area (invert and clrlck work on it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace data {

// invert: every record of the selected table that its order and filter show changes its
// delete mark; the pointer stays where it was.
rt::Status invert(rt::Session& session);
// clrlck: one record back, or one forward from the first record.
rt::Status clrlck(rt::Session& session);
// setrela: a relation from the selected alias into `target`, unless one goes there already.
rt::Status setrela(rt::Session& session, std::string_view expr, std::string_view target);
// norelated: no relation of the selected alias goes into `target`.
bool norelated(rt::Session& session, std::string_view target);
// targetsnr: the number of relations of `alias` (counted up to 50).
int targetsnr(rt::Session& session, std::string_view alias);
// hasfield: table `table` has field `field`; the table is opened from `folder` when it is not
// open, and closed again.
rt::Result<bool> hasfield(rt::Session& session, const std::string& folder, std::string_view table,
                          std::string_view field);
// havefield: open alias `db` has a field named `f` (any case).
bool havefield(rt::Session& session, std::string_view db, std::string_view f);
// fldlst: the lower-case field names of `ali` without those in the comma list `elst`.
rt::Result<std::string> fldlst(rt::Session& session, std::string_view ali, std::string_view elst);
// dbf_: the table name behind an alias (the selected one when empty) with ".dbf"; a cursor
// gives its alias.
std::string dbf_(rt::Session& session, std::string_view alias = {});
// ccl: closes the alias when it is open; whether it was.
bool ccl(rt::Session& session, std::string_view alias);
// vfidx: the stock card's line index of `folder` (fisai) is at least as new as the data
// folder's tran.dbf; false when either is missing.
bool vfidx(const std::string& folder, const std::string& dpath);

// addali: `e` upper-cased, each field of `fields` that `e` uses qualified by `f` (upper case);
// a used name contained in another used name is left alone.
std::string addali(std::string_view e, const std::vector<std::string>& fields, std::string_view f);
// The same with the fields of open alias `f`.
rt::Result<std::string> addali(rt::Session& session, std::string_view e, std::string_view f);

}  // namespace data

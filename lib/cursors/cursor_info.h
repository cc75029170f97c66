// What kind of cursor an alias holds and what its buffer has changed: the small questions
// grid windows, cursor adapters and commit code ask of a cursor. Every procedure takes an
// optional alias (empty: the selected work area), answers without selecting another area and
// leaves the record pointer where it was.
//
// Buffering modes are the platform's numbers (1 none, 2/3 row, 4/5 table); a row's field
// states are GETFLDSTATE(-1): the deletion mark, then one character per field, "1" unchanged,
// "2" changed, "3" appended unchanged, "4" appended changed. An alias that is not open is
// err::kAliasNotFound for the procedures that return a result, false for the predicates.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "lib/collections/coll_list.h"
#include "runtime/session/session.h"

namespace lib {

// istable: a table or a plain cursor (source type 3).
bool istable(rt::Session& session, std::string_view alias = {});
// isview: the cursor has an SQL statement of its own (a local or remote view).
bool isview(rt::Session& session, std::string_view alias = {});
// isca: the cursor belongs to a cursor adapter (source type above 100).
bool isca(rt::Session& session, std::string_view alias = {});

// chrn: the record numbers of the changed rows in GETNEXTMODIFIED order, each under its
// number as text (appended rows negative); empty unless the cursor is table-buffered.
rt::Result<std::shared_ptr<COLL_LIST>> chrn(rt::Session& session, std::string_view alias = {});

// nrfldch: the changed entries of one row's field states (the deletion mark counts as one):
// the current row, or under optimistic table buffering the first modified row (0 when no row
// is modified). A positive result means there is something to commit.
rt::Result<int> nrfldch(rt::Session& session, std::string_view alias = {});

// fldch: the changed fields of the current row, "deleted" for the deletion mark; first the
// changed ones, then the appended and changed ones with "+" before the name.
rt::Result<std::shared_ptr<COLL_LIST>> fldch(rt::Session& session, std::string_view alias = {});

// cgflds: the current row's state as one text, an entry per state character joined by "|":
// the deletion mark "-" unchanged, "#" changed, "*" appended and changed; a field "." when
// unchanged, else its name in lower case (upper case on an appended row). Empty when the
// cursor is not buffered or stands at end of file.
rt::Result<std::string> cgflds(rt::Session& session, std::string_view alias = {});

// gsskip: the aliases the alias steps through one to many (SET SKIP), as set.
rt::Result<std::string> gsskip(rt::Session& session, std::string_view alias);

// trygo: goes to the record; a record that does not exist or cannot be reached is ignored,
// the pointer staying where it was and nothing added to the session's error list.
void trygo(rt::Session& session, int32_t recno, std::string_view alias = {});

// fldtype: "N(14,4)", "C(40,0)": the field's type letter, width and decimals; empty when the
// alias has no such field (names compared without case).
rt::Result<std::string> fldtype(rt::Session& session, std::string_view field,
                                std::string_view alias = {});

// rd_cast: the cast of a select expression ("cast(x as n(10,2)) as total"): part "w" its
// width, "d" its decimals (numbers), anything else its type letter in upper case; a date cast
// is D, 8, 0. An expression without a cast gives empty text for every part.
rt::Value rd_cast(std::string_view expression, std::string_view part);

}  // namespace lib

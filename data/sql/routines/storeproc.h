// storeproc: creates one stored function, procedure or trigger in the firm's server database
// from its definition and body, and writes one line about it to the run's log.
//
// The definition is the object's name in backquotes followed by, for a function, its
// parameters, its returns clause and its characteristics ("reads sql data", "deterministic
// no sql", ...); for a procedure, its parameters and characteristics; for a trigger, its
// timing, event and table ("after insert on `tran`"). The kind is read from the definition:
// with a parenthesis a function when it says "returns", else a procedure; without one a
// trigger.
//
// Promises:
// - Every object is created with a mark of its whole creation text; an object of that name
//   and kind that carries the mark of the same text is current and nothing is sent for it.
//   One without it (made from another body, other switches or by hand) is dropped and
//   created again, so a stale object never stays.
// - A creation the server refuses is an error carrying the server's text (and logged so);
//   it is never reported as success.
// - The statement is sent as written (no dialect rewrite, no delimiter change); the server
//   makes the connected account the definer.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"

namespace sql {

enum class StoredKind { Function, Procedure, Trigger };

enum class StoreOutcome {
  Created,   // it was missing
  Replaced,  // it existed with another text
  Current,   // it exists as this text makes it: nothing was sent
};

// The kind and plain name that a definition gives; an error for a name that is not plain.
struct StoredName {
  StoredKind kind = StoredKind::Function;
  std::string name;
};
rt::Result<StoredName> stored_name(std::string_view target);

// The log's short word of a kind: "cf", "cpr", "ctr".
std::string_view kind_word(StoredKind kind);

// The creation statement as sent, mark included.
std::string creation_text(StoredKind kind, std::string_view target, std::string_view from);

// Creates the object unless it is current; appends one line to `log` (three blanks, the
// kind, a tab, the definition without backquotes and the outcome or the server's error,
// ending in CR LF).
rt::Result<StoreOutcome> storeproc(rt::odbc::Connection& connection, std::string_view target,
                                   std::string_view from, std::string& log);

}  // namespace sql

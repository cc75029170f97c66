// Keyed lookups: find one value by a key in an index tag of an open table (the name of a
// storage place by its code, a partner by its fiscal code). The members differ only in where
// they leave the table's record pointer:
//   fcod  on the found row; when not found, back where it was (or on the following row
//         when it was at the end before)
//   fkod  always back where it was
//   fco   on the found row, or on the following row in key order when not found
// All keep the caller's selected area, and put back the table's order, filter and the
// session's exact and near settings. The seek runs with near on, as the session does.
//
// A key is compared letter for letter (trailing blanks ignored) unless `exact` is false, when
// a key that begins with `expr` matches. `flu`, when given, must hold too, with the table's
// own filter.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace data {

struct Lookup {
  bool found = false;
  rt::Value value;  // `field` on the found row (unknown when not found or no field asked)
};

struct LookupArgs {
  std::string_view file = {};  // an open alias
  std::string_view tag = {};
  rt::Value expr = {};          // the key sought
  std::string_view field = {};  // evaluated on the found row; empty: none
  std::string_view flu = {};    // further filter; empty: none
  std::optional<bool> exact = true;
};

rt::Result<Lookup> fcod(rt::Session& s, const LookupArgs& a);
rt::Result<Lookup> fkod(rt::Session& s, const LookupArgs& a);
rt::Result<Lookup> fco(rt::Session& s, const LookupArgs& a);

// bseek: whether `expr` is a key of tag `tag` of alias `file`, under the session's own exact
// setting; the table's order, filter and row (or its end) and the selected area stay as they
// were.
rt::Result<bool> bseek(rt::Session& s, const rt::Value& expr, std::string_view file,
                       std::string_view tag);

// mxky: `field` on the last row of `file` in tag order, under `flu` instead of the table's
// own filter when given; 0 when no row. Order, filter and row are restored; `file` stays
// selected.
rt::Result<rt::Value> mxky(rt::Session& s, std::string_view file, std::string_view tag,
                           std::string_view field, std::string_view flu = {});

// codgr: the code `cod` of the article group named `e`, sought in tag den of the open group
// table grdic, which is left on the row found (or the following one) with its order back.
rt::Result<Lookup> codgr(rt::Session& s, std::string_view e);
// lopav: the code lp of the storage place named `lopa` (upper-cased; tag lopa of the open
// table lopa); 0 when no place has that name. The table's row stays where it was.
rt::Result<rt::Value> lopav(rt::Session& s, std::string_view lopa);
// grupav: the code of the group named by the first 35 characters of `grupa` (upper-cased;
// tag den of grdic); 0 when unknown. The table's row stays where it was.
rt::Result<rt::Value> grupav(rt::Session& s, std::string_view grupa);

// rdsys0: the text before its first "#", trimmed (all of it trimmed without a "#").
std::string rdsys0(std::string_view x);

}  // namespace data

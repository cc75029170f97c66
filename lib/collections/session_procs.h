// The list procedures that work on a data session: a collection written into a cursor, the
// values of a field over an alias as one text, and closing a list of aliases. Each selects
// the work area that was selected before again; grconcat also puts the record pointer back.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "lib/collections/collection.h"
#include "runtime/session/session.h"

namespace lib {

// Creates the cursor (item C(40), key C(40), descr M) with one row per item: a list item
// (class name beginning with "coll") gives its name, its key and one descr line per
// sub-item ("key<TAB>=<TAB>text" CR LF); any other item its text form and key. With the
// option "/brow" the cursor is handed to `browse` when one is given.
rt::Status coll2ali(const Collection& c, rt::Session& session, std::string_view cursor,
                    std::string_view option = {},
                    const std::function<void(std::string_view alias)>& browse = {});

// The trimmed values of the field over the records of the alias in scan order, each between
// the quotes, joined by the delimiter.
rt::Result<std::string> grconcat(rt::Session& session, std::string_view alias,
                                 std::string_view field, std::string_view delimiter = ",",
                                 std::string_view quote = "'");

// Runs the select and gives the values of its first column joined by ","; no rows give
// empty text.
rt::Result<std::string> ing(rt::Session& session, std::string_view select);

// Closes each alias of the comma list that is open; empty items are skipped.
void closeif(rt::Session& session, std::string_view aliases);

}  // namespace lib

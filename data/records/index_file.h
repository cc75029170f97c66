// indeon: an index file of its own for the selected table, built once and attached again
// afterwards, as the lists that sort by a key of their own do. The file holds one tag named
// after the file; building it shows "Indexare..." on the status line meanwhile.
#pragma once

#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace data {

// With `ei` true the existing file `if_` (.cdx unless named; relative to the table's folder)
// is attached to the selected table; otherwise it is built on expression `ie`, keeping only
// the rows of `ft` when not empty, and becomes the order. True when it worked, so callers pass
// the result back as `ei`; an error names the file and the table.
rt::Result<bool> indeon(rt::Session& s, lib::Messages& messages, std::string_view ie,
                        std::string_view ft, const std::string& if_, bool ei);

}  // namespace data

// Record helpers the list and document modules share: the document or stock key of the
// current row of an alias (evaluated from the key macro the firm keeps as data), the row's
// record number, and the end-of-file repair. Each keeps the caller's selected area.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace data {

// rtk / rk: the key macro `macro` (the expression of tk or k) evaluated on the current row
// of alias `f`.
rt::Result<std::string> rtk(rt::Session& s, std::string_view f, std::string_view macro);
rt::Result<std::string> rk(rt::Session& s, std::string_view f, std::string_view macro);
// pz: the record number of alias `f` (the selected alias when empty); 0 at the end or the
// beginning of the file.
rt::Result<int32_t> pz(rt::Session& s, std::string_view f = {});
// ceof: at the end of file, moves `f` to its first row and gives false; otherwise true.
rt::Result<bool> ceof(rt::Session& s, std::string_view f);

}  // namespace data

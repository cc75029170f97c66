// rdstrudb: the field-list text of a structure template, the table of the templates folder
// that holds one row per field (field_name, field_type, field_len, field_dec), as
// `NAME T(len.dec)` items joined by commas in row order (deleted rows left out).
//
// A missing template file gives an empty text, as does a template without rows; a file that
// cannot be read or lacks one of the four columns is an error naming the file. The template is a
// plain name (letters, digits, "_", "$", "-"), never a path: anything else is an error naming
// it, and no file is looked at.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"

namespace sql {

// `stpath` is the templates folder as the folder role holds it (with its separator).
rt::Result<std::string> rdstrudb(const std::string& stpath, std::string_view templ);

}  // namespace sql

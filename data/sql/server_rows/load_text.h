// The delimited text the server loads a table from (load data): one row a line ending in CR LF,
// fields separated by ",", texts enclosed in "~". Every byte of a value that the loader would
// read as format is escaped with a backslash (the backslash itself, "~", CR, LF and NUL), so
// that no value can end its field or its line early; null and the empty date or date-time are
// \N. Numbers are written plainly, dates "yyyy-mm-dd", date-times "yyyy-mm-dd hh:mm:ss",
// logicals 1 / 0. Texts go to the server in UTF-8 from the given code page; binary values
// (general, blob, varbinary) as their bytes.
//
// kLoadClauses are the clauses of the load statement that read the text exactly this way.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "runtime/base/error.h"
#include "runtime/value/codepage.h"
#include "runtime/value/value.h"

namespace sql {

inline constexpr const char* kLoadClauses =
    "character set utf8mb4 fields terminated by ',' optionally enclosed by '~' escaped by '\\\\' "
    "lines terminated by '\\r\\n'";

// One field as written in the file.
std::string load_field(const rt::Value& v, rt::CodePage page);
// One row with its line end.
std::string load_line(std::span<const rt::Value> values, rt::CodePage page);

// The file a load reads: its absolute path, and that path as the load statement names it
// (forward slashes). A path holding a quote or a control character is refused: it could end
// the statement's literal.
struct LoadFile {
  std::filesystem::path file;
  std::string path;
};
rt::Result<LoadFile> load_file(const std::string& name);

}  // namespace sql

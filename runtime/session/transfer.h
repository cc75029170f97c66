// COPY TO and APPEND FROM over a work area: rows to another table or to a text file
// (DELIMITED with a chosen quote and separator, CSV, SDF) and back.
//
// COPY TO walks the area's rows in its order under its filter and SET DELETED, within the
// scope (ALL by default) and its FOR / WHILE; the new table gets the chosen fields' structure
// (memos included) and the rows' deletion marks. APPEND FROM reads every row of the source
// (deleted rows of a source table only while SET DELETED is OFF, their mark kept), matches
// fields by name (others stay blank), converts values between types through their text, and
// appends through the area, so buffering applies; the pointer is left on the last row added.
// A text file is read without code-page conversion, the CSV header line skipped. Errors name
// the file; rows appended before a failure stay.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/scope.h"
#include "runtime/session/work_area.h"
#include "runtime/textio/text_format.h"

namespace rt {

struct CopyOptions {
  std::vector<std::string> fields;     // empty: every field
  Scope scope = Scope::all();          // with FOR / WHILE
  std::optional<textio::Format> text;  // nullopt: a DBF table
  bool older_level = false;                 // a table at the older level (dbf::CreateOptions)
};

struct AppendOptions {
  std::vector<std::string> fields;     // empty: every field
  std::string for_cond;                // over the source's fields (tables only)
  std::optional<textio::Format> text;  // nullopt: a DBF table
};

// COPY TO path: the number of rows written.
Result<uint32_t> copy_to(WorkArea& area, const std::string& path, const CopyOptions& options = {});
// APPEND FROM path: the number of rows appended.
Result<uint32_t> append_from(WorkArea& area, const std::string& path,
                             const AppendOptions& options = {});

}  // namespace rt

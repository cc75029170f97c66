// schemafrom: the cursor schema text ("name type,name type", types in the local engine's
// notation) that a cursor adapter fills with, made from a grid's column list and its source
// tables, or from the fields of a view of the firm's database container. An empty text
// means no schema could be made; the adapter then fills without one.
//
// Grid columns (source alias, field or expression, column name), in order:
// - a source "<[type]": the column name and that type;
// - another source beginning with "<": with a `cast(... as type)` in the expression, the
//   column name and the cast's type; otherwise the expression and " x(10)";
// - an empty source stands for the grid's own source alias;
// - a real source (its alias taken to its table by gali): the catalogue's description of the
//   field, points turned to commas; with `a3` and a column name other than the field's, the
//   column name with that type.
// When no column is calculated (no element is "<>" or begins with "<["), every source table
// (after gali) must be empty, `dflows` or a catalogue table, else the schema is empty. A
// field the catalogue does not describe also leaves the schema empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/sql/catalogue/vztru.h"
#include "runtime/base/error.h"
#include "runtime/value/array.h"

namespace sql {

// One column of a grid's column list.
struct GridColumn {
  std::string source = {};  // source alias, "<[type]" or "<>"
  std::string expr = {};    // field or expression
  std::string name = {};    // column name
};

struct GridSchemaOptions {
  std::string grsource = {};  // grsource_: the grid's own source alias
  bool a3 = false;            // /a3: a renamed column keeps its name with the field's type
};

std::string schemafrom(const Vztru& catalogue, const std::vector<GridColumn>& columns,
                       const std::vector<std::string>& sources,
                       const GridSchemaOptions& options = {});

// The same from the grid's arrays: `columns` rows of (source alias, field or expression,
// column name), `sources` rows whose second column is a table name (a one-column array: its
// elements); every element of `columns` counts for the calculated test. `options` holding
// "/a3" (any case) sets a3. Elements that are not texts read as empty.
std::string schemafrom(const Vztru& catalogue, const rt::Array& columns, const rt::Array& sources,
                       std::string_view grsource, std::string_view options = {});

// The schema of view `view` of the container `<data_folder><dbc>.dbc`: each field of the view
// in the container's order with its stored type ("N(14,4)", the letter alone for dates,
// logicals, memos). Empty text for a view that is missing, has no fields or has a field
// without a stored type. Errors: a container or view name that is not a name (err::kSyntax),
// a container that cannot be read.
rt::Result<std::string> schemafrom_view(std::string_view data_folder, std::string_view dbc,
                                        std::string_view view);

}  // namespace sql

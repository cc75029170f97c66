// The platform's database container file: a table (.dbc) with its memo (.dct) and its
// compound index (.dcx), one row per object (OBJECTID, PARENTID, OBJECTTYPE, OBJECTNAME,
// PROPERTY, CODE, RIINFO, USER). read() turns a container into a Catalogue; create() writes
// a new container (replacing one of that name) holding a catalogue's tables, views and
// connections, with the rows the platform expects of an empty database and the index tags
// OBJECTNAME (STR(parentid)+objecttype+LOWER(objectname)) and OBJECTTYPE
// (STR(parentid)+objecttype), so the other programs open it too.
//
// Deleted rows are dropped objects and are not read. Errors name the container and the
// object; a connection string never appears in them.
//
// A damaged container is refused with err::kTableDamaged (err::kNotATable when a catalogue
// column is missing, the table layer's numbers for a damaged table or memo file): a
// catalogue column of another type, a table cut short, a property list that overruns its
// memo, a flag or number property of the wrong shape. put_view and
// put_connection check the whole container before they write, so a damaged one, or one
// with no object ids left below 2^31, stays byte for byte as it was.
#pragma once

#include <string>

#include "runtime/base/error.h"
#include "runtime/dbc/catalogue.h"

namespace rt::dbc {

Result<Catalogue> read(const std::string& path);
Status create(const std::string& path, const Catalogue& catalogue);
// Adds a view (with its fields) to an existing container, replacing the view of that name
// (any case) and its fields; every other object and its properties stay as they are, and
// the container's index follows. A failure leaves the other objects untouched.
Status put_view(const std::string& path, const ViewEntry& view);
// Adds a named connection to an existing container in the same way, replacing the connection
// of that name.
Status put_connection(const std::string& path, const ConnectionEntry& connection);
// Drops every named connection of an existing container and packs it: the rows of the
// connections go from the table and their properties (connection strings) from its memo, the
// index is built again over the rows left, and every other object stays as it was. A damaged
// container is refused before anything is written.
Status drop_connections(const std::string& path);

}  // namespace rt::dbc

// Names that server and local statements are built with. A table, database, column or key
// name that reaches a statement text is checked here first and refused when it could carry
// anything but a name, so a statement's shape always comes from the code that composed it.
//
// A plain name is 1 to 64 characters of letters, digits, "_", "$" and "-" (database names
// made from folder names may hold a dash); a qualified name is plain names joined by points.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"

namespace sql {

bool is_plain_name(std::string_view name);
bool is_qualified_name(std::string_view name);

// The name in backquotes, each part of a qualified name on its own (db.t -> `db`.`t`); a
// name already in backquotes is taken without them. err::kSyntax naming the text when it is
// not a name.
rt::Result<std::string> backquoted(std::string_view name);

// The name itself when it is a qualified name, else err::kSyntax naming `what` and the text.
rt::Result<std::string> checked_name(std::string_view name, std::string_view what);

}  // namespace sql

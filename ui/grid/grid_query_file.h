// The query file of a grid form (wrsqls on the local back end): a text file named after the
// form with the extension ".qpr" in a folder (the current working folder), five lines each
// ended by a line feed and a carriage return: the counter mouse icon, the custom pointer
// (99), " <statement> into cursor _<form> readwr", the icon cleared, the default pointer (0).
//
// write_query_file rewrites the file only when it does not hold that text already. When it
// cannot be written the error box "IESIRE DIN PROGRAM" (stop icon, OK) names the file's full
// path and the error comes back: the caller abandons its operation.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "ui/messages/messages.h"

namespace grid {

// The query file's name: the form's name in lower case and ".qpr".
std::string query_file_name(std::string_view form);

// The text of the query file for the statement.
std::string query_file_text(std::string_view statement, std::string_view form);

// Writes the query file of `form` in `folder` when its text differs from the statement's.
// True when the file was written, false when it held the text already.
rt::Result<bool> write_query_file(const std::filesystem::path& folder, std::string_view form,
                                  std::string_view statement, ui::Messages& messages);

}  // namespace grid

// The query file of a grid form (wrsqls on the local back end): a text file named after the
// form with the extension ".qpr" in a folder (the current working folder), five lines
// separated by a line feed followed by a carriage return: the counter mouse icon, the custom
// pointer (99), " <statement> into cursor _<form> readwr" (the form in lower case), the icon
// cleared, the default pointer (0). It records the statement the form runs; the statement itself
// runs through the runner (grid_query_runner.h), which keeps it by its text.
//
// write_query_file rewrites the file only when it does not hold that text already. When it
// cannot be written the error box "IESIRE DIN PROGRAM" names the file's full path, and the
// error (err::kFileAccessDenied) comes back: the caller abandons its operation.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"

namespace grid {

// The query file's name: the form's name in lower case and ".qpr".
std::string query_file_name(std::string_view form);

// The text of the query file for the statement; `graphics` is the folder of the program's
// pictures, where the counter icon "counter.ani" lies (with its separator at the end).
std::string query_file_text(std::string_view statement, std::string_view form,
                            std::string_view graphics = {});

// Writes the query file of `form` in `folder` when its text differs from the statement's.
// True when the file was written, false when it held the text already.
rt::Result<bool> write_query_file(const std::filesystem::path& folder, std::string_view form,
                                  std::string_view statement, lib::Messages& messages,
                                  std::string_view graphics = {});

}  // namespace grid

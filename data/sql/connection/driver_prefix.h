// The driver's "[vendor][driver][server]" prefix of an error text, which says nothing to the
// user, taken out of the messages the server commands and cursor adapters show.
//
// Promises: every run of two or more bracketed groups in a row goes; a single bracketed word
// (an array element, a quoted name) stays; the rest of the text is unchanged.
#pragma once

#include <string>

namespace sql {

std::string without_driver_prefix(std::string text);

}  // namespace sql

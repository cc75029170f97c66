// The text form of a value, as the procedure library writes items into lists, masks and
// messages: texts as they stand, numbers with their own decimals and a point, dates and
// date-times per the settings, .T./.F., nulls as SET NULLDISPLAY. An object gives its
// "descr" property where the callers say so (descr_of), else "(Object)".
#pragma once

#include <string>

#include "runtime/value/settings.h"
#include "runtime/value/value.h"

namespace lib {

// The settings the application runs with, for helpers called without a session's own.
const rt::Settings& app_settings();

std::string text_form(const rt::Value& v, const rt::Settings& s = app_settings());

// An object's "descr" property in its text form (empty when it has none); any other value's
// text form.
std::string descr_of(const rt::Value& v, const rt::Settings& s = app_settings());

// Every occurrence of `from` in `text` replaced by `to`, left to right, the replacement not
// read again.
std::string replace_all(std::string text, std::string_view from, std::string_view to);

}  // namespace lib

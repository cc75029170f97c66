// How a text box shows a value and reads back what was typed, by the value's type: texts as
// they are (trailing blanks dropped on screen, put back to the source's width on reading),
// numbers with their scale or through a picture (TRANSFORM), dates per SET DATE, logicals as
// .T./.F. Reading refuses a text that is no date or no number, naming it.
//
// An input mask (the platform's InputMask) limits what each position takes: 9 a digit,
// # a digit, blank or sign, A a letter, N a letter or digit, X anything, ! anything in upper
// case; any other character stands for itself.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/value/settings.h"
#include "runtime/value/value.h"

namespace ui {

std::string display_text(const rt::Value& v, const rt::Settings& s, std::string_view picture = {});

// The typed text as a value of the same type as `like`.
rt::Result<rt::Value> parse_text(std::string_view text, const rt::Value& like,
                                 const rt::Settings& s);

// The text as the mask lets it stand (upper-cased where the mask says "!"), or an error naming
// the first position it refuses.
rt::Result<std::string> apply_input_mask(std::string_view mask, std::string_view text);

}  // namespace ui

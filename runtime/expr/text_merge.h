// Text merge: every `<<expr>>` of a template replaced by the display form of the value of
// expr (texts as they are, numbers and dates as TRANSFORM without a picture gives them, nulls
// as SET NULLDISPLAY), as TEXTMERGE() and TEXT ... ENDTEXT with TEXTMERGE do. A `<<` without
// its closing `>>` is copied as written. An expression that fails gives its Error; a result
// longer than kMaxTextLength gives err::kStringTooLong.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/expr/resolver.h"
#include "runtime/value/settings.h"

namespace rt {

Result<std::string> textmerge(std::string_view text, Resolver& resolver, const Settings& settings);

}  // namespace rt

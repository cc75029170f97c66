// The field lists of CREATE TABLE / CREATE CURSOR as the application writes them, also built
// at run time: "cod C(5), val N(10,2), nota M, dt D, ts T, n I, ok L NULL". A type is a
// letter or its name (Character, Numeric, Date, DateTime, Memo, Integer, Logical, Currency,
// Double, Float, Varchar, Blob, General); a memo or date-time may carry a bare width ("M 10",
// "T 8"), which is ignored. NULL / NOT NULL set whether the column takes nulls. Errors name
// the field list and the column at fault: a missing or wider than 254 text width, an unknown
// type, a duplicate name.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/dbf/structure.h"

namespace rt {

Result<std::vector<dbf::FieldSpec>> parse_field_list(std::string_view text);

}  // namespace rt

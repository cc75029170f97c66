// Typed reads of a field of the current row, and a walk over a work area's rows, for the
// procedures that read settings and code tables row by row.
//
// text_of / number_of: a null reads as "" / 0; a field of another type is
// err::kDataTypeMismatch naming the field and the alias. logical_of: true only for a
// logical .T. (null and other types read as false). each_row: calls `body` on every row,
// in the area's order or, with `in_record_order`, in record order; `body` answers whether
// to go on. The area's order and row are put back afterwards, also when the walk failed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/work_area.h"
#include "runtime/value/decimal.h"

namespace data {

rt::Result<std::string> text_of(const rt::WorkArea& a, std::string_view field);
rt::Result<rt::Decimal> number_of(const rt::WorkArea& a, std::string_view field);
rt::Result<bool> logical_of(const rt::WorkArea& a, std::string_view field);
rt::Status each_row(rt::WorkArea& a, const std::function<rt::Result<bool>()>& body,
                    bool in_record_order = false);

}  // namespace data

// printing::next_number: the first free number of a kind's form, as the engine's numbering
// counts it: after the highest number used in the form's range (the row of range type `tipd`,
// else the form's first row), or the range's first number when none is used, passing over
// numbers a header already holds. An error when the kind has no row of that form.
#pragma once

#include <string_view>

#include "runtime/base/error.h"
#include "runtime/value/decimal.h"
#include "transactions/document_writer/numbering.h"

namespace printing {

rt::Result<rt::Decimal> next_number(trans::Numbering& numbering, std::string_view fetr,
                                    std::string_view fldo, std::string_view tipd = " ");

}  // namespace printing

// flows: the records of one document in a header or lines table, read by its document key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "flows/dflow.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace flows {

// The live records of a table whose tag key begins with the document key (its kind `kind_width`
// characters wide), each as its fields; the table's order and record are put back.
rt::Result<std::vector<rt::NameValues>> records_of(rt::Session& session, const std::string& alias,
                                                   const std::string& tag, const Link& doc,
                                                   int kind_width);

// The field of that name (any case) in a record takes the value; a record without it is left.
void set_field(rt::NameValues& rec, std::string_view name, rt::Value v);

}  // namespace flows

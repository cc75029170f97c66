// Bound statements of the article modules on the server: ?p0, ?p1, ... take the values of
// `params` in order, texts without their trailing blanks, so that no value typed by a user
// is ever part of a statement's text.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "data/sql/connection/sqs.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/value/value.h"

namespace nom {

using Params = std::vector<rt::Value>;

// The statement run on the server object's connection (connected first when it is not);
// without a connection an error "Eroare de conectare!..".
rt::Result<rt::odbc::ExecResult> exec(sql::SQS& sqs, std::string_view statement,
                                      const Params& params);

// The first value of the first row, when there is one.
std::optional<rt::Value> first(const rt::odbc::ExecResult& r);

}  // namespace nom

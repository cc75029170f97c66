// trans::tr_context: what a transaction object reads of the running application at the moment
// it is made: the back-end switch, the variant letters and the lot switch (session variables
// issqs, pvar, islot; false or empty when a variable does not exist), the user's level, the
// level of the operation sch_vali in the access-rights object (0 without one), the firm's
// feature flags mag1 and codart (off before the flags are made), and whether the open lines
// table `tran` has a text field `user` and the open header table `fisdoc` a date field
// `datacreat` (false when the table is not open).
#pragma once

#include "runtime/session/session.h"
#include "shell/session/app.h"
#include "transactions/transaction_objects/tr_object.h"

namespace shell {
class Policy;
}

namespace trans {

TrContext tr_context(shell::App& app, const shell::Policy* plcy, rt::Session& session);

}  // namespace trans

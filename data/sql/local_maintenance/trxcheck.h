// trxcheck: the line-table column of the kinds table. The kinds and forms table fetr of the
// firm folder gets the column trali C(8) when it lacks it (every row then holds "tran", and
// "trali added.." is shown on the status line); the answer is whether the firm keeps its
// document lines in more than one table: the number of distinct line tables over all kinds
// (an empty trali counting as "tran") is above 1. With that answer the non-automatic kinds
// whose code begins with a lower-case letter, other than "ic", fill atrx with their kind
// code, form code and line table, one row each, as the line-table map (data/table_opening/trx.h) reads it.
//
// It never stops the program: a kinds table that cannot be read, or whose column cannot be
// added (the table is in use elsewhere), answers false, and the kinds are then treated as
// having one line table. A table that the caller had open is open again under its alias
// afterwards; otherwise it is closed.
#pragma once

#include <string>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "runtime/value/array.h"

namespace sql {

struct TrxCheck {
  bool result = false;
  rt::Array atrx{1, 3};  // (cdetr, cdotr, trali) per row; one row of .F. when none
};

TrxCheck trxcheck(rt::Session& session, lib::Messages& messages, const std::string& ppath);

}  // namespace sql

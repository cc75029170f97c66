// The three server triggers that keep the extra bar codes `codbars` in step with the articles
// `fismat`, whichever station or program changes an article: `nmins` files a new article's
// main code (an empty one too), `nmdel` removes a deleted article's codes, and `nmupd` moves
// the codes with a changed number, adds or replaces a changed main code, and removes every
// code of an article whose main code was emptied or whose number became 0. `nmupd` works in a
// temporary table `cbx` of its own server connection.
#pragma once

#include <string_view>

#include "data/sql/commands/sqcmd.h"

namespace nom {

struct BarCodeTrigger {
  std::string_view name;
  std::string_view timing;
  std::string_view body;
};

// nmins, nmdel, nmupd, in that order.
const BarCodeTrigger (&bar_code_triggers())[3];

// Creates on the server each of the three that it does not know yet ("trigger <NAME>
// created" for 0.8 seconds each); the number created. None while the server has no table
// `codbars`.
int create_bar_code_triggers(sql::SqcmdEnv& env);

}  // namespace nom

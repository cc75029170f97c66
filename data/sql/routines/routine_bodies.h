// The bodies of the firm's stored functions, procedures and triggers on the server (pcode),
// composed from the firm's switches: the stock key follows the variant and the batches
// switch, the transfer mirror copies the catalogue's columns of the line table, the storage
// place check follows the fastener-trade setting and header stamping follows whether the
// headers carry creation and modification dates.
//
// Promises:
// - A body depends on nothing but the switches given: the same switches give the same text,
//   so an installed object whose text was made from other switches can be recognised.
// - Stock moves are single upserts over the stock table's key, so two sessions moving the
//   stock of one new key at once leave one stock row holding both quantities; stock taken
//   where no stock row exists leaves a row with the negative quantity.
// - With batches off the stock row of a key is the row with an empty batch.
// - Column names come from the catalogue and are written in backquotes; a name that is not a
//   plain name is refused by routine_switches().
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/sql/data_model/table_def.h"
#include "runtime/base/error.h"

namespace sql {

struct RoutineSwitches {
  std::string pvar;       // firm variant: "ia" puts prvp in the stock key
  bool islot = false;     // stock batches: lot joins the stock key
  bool surubdb = false;   // storage-place names must read as a usable place (lpvalid)
  bool datacreat = true;  // document headers carry datacreat and datamodif
  std::vector<std::string> tran_columns;  // the catalogue's columns of tran, lower case
  // The header columns that need a value on insert (not null, no server default), each with
  // its blank: '' for texts, 0 for numbers, the zero date for dates.
  std::vector<std::pair<std::string, std::string>> header_blanks;
};

// The switches of a firm profile: its variant, the given batches switch, the columns of tran
// and the blanks of the header columns as the catalogue declares them under the profile.
rt::Result<RoutineSwitches> routine_switches(const Profile& profile, bool islot);

// stk_oldk / stk_newk: the stock row `st` matched against the old or new row of a line
// ("old" or "new") on the stock key.
std::string stk_key(const RoutineSwitches& sw, std::string_view row);

// The body of the object named `name` (any letter case); empty for a name without a body.
std::string pcode(std::string_view name, const RoutineSwitches& sw);

}  // namespace sql

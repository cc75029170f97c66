// "Detalii" of the automatic lines page (TRAPBV2, button 1): with rows in traut, the list of
// the work table or the program's own details; without rows "Nu exista date..".
//
// The programs tsmret_, vrmret_, tiaf_, cdcli_ and cdfur_ show the list titled "apasati ESC pt
// a continua.." over traut with their columns (detalii_columns), `cant` the only editable and
// frozen column; every other program (reva_ and reco_ with their own check browse among them)
// is sent "detalii". Afterwards the page keeps `detaliiadd` only while traut has live rows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "transactions/auto_docs/auto_docs.h"

namespace trans {

// The columns of the list of traut for `program` (its name up to the underscore); nullopt for
// a program that shows its own details.
std::optional<std::vector<std::string>> detalii_columns(std::string_view program);

// The list window over traut (ui/transactions: TrautBrowse).
class TrautList {
 public:
  virtual ~TrautList() = default;
  virtual void show(std::string_view title, const std::vector<std::string>& columns) = 0;
};

// TRAPBV2(1): answers detaliiadd.
bool trapbv2(rt::Session& session, lib::Messages& messages, AutoDocProgram& program,
             std::string_view program_name, AutoDocContext& ctx, TrautList* list,
             const std::string& traut = "traut");

inline constexpr std::string_view kApasatiEsc = "apasati ESC pt a continua..";

}  // namespace trans

// The insert helpers of the data layer on the SQL back end: ifm1 inserts one row built from
// the caller's memory variables (or the line page's object) into a catalogue table on the
// server; ifmu inserts a document line and leaves its line number to the server, which
// numbers the auto-increment column itself, so two stations adding lines to one document at
// the same time never get the same number.
//
// - Target: `tran` is the line table of the kind's mode (ctran for order lines, ftran for
//   supplier orders, tran_rx for external receipts); `fmdc` is fismat.
// - Columns: every catalogue column but the auto-increment ones; a column with a variable of
//   its name takes it, else the line page object's property of that name, else it is left
//   out and the server's default applies. Values travel as bound parameters (texts without
//   their trailing blanks); names are checked as names.
// - A failed insert is shown in a message box and gives 0.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "data/sql/catalogue/vztru.h"
#include "data/sql/commands/ocmd.h"
#include "data/sql/connection/sqs.h"
#include "data/sql/views/firm_views.h"

namespace sql {

struct IfmContext {
  bool ectran = false;   // order lines
  bool eftran = false;   // supplier-order lines
  bool etranrx = false;  // external-receipt lines
  // The property `column` of the object named after `table` on the transaction form's
  // current line page; nullopt when there is none.
  std::function<std::optional<rt::Value>(std::string_view table, std::string_view column)>
      page_property = {};
};

// The table ifm1 writes to for `f`.
std::string ifm_target(std::string_view f, const IfmContext& context);

// ifm1: the number of rows inserted (1), 0 when the insert failed.
long long ifm1(const CommandEnv& env, SQS& sqs, const Vztru& catalogue, std::string_view f,
               const IfmContext& context = {});

// ifmu on the server: ifm1, then for a kind that is not automatic the line view `trann` is
// requeried (when open) and the result is 0, the server having numbered the line; for an
// automatic kind the result is the caller's current `no`. 0 as well when the insert failed.
long long ifmu(const CommandEnv& env, SQS& sqs, const Vztru& catalogue, FirmViews* views,
               std::string_view f, bool fetraut, long long current_no,
               const IfmContext& context = {});

}  // namespace sql

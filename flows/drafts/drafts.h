// The drafts page of the document flow (page 4, host `dflowpg4`) on the SQL back end: the
// server objects the flow pages need, the drafts lookup's rows, a draft's lines as the proposed
// lines of a new sale, and the deletion of the drafts table.
//
// - chkdbc: only for the root user (level 1): the order views STOC01 and LPK01 cloned as STOC03
//   and LPK03 over the document lines, then the procedures addfsd20 and addfsd21 (creaproc).
//   Everything is made only when missing, so a second run creates nothing and other users rely
//   on what a root run made.
// - cloneview3(vname): the view vname of the firm's database container copied under the name
//   with "01" replaced by "03", its SQL reading `tran` where it read `ctran`. Only the table
//   name as a whole identifier is replaced (any case, plain or back-quoted): a column such as
//   `ctrank` or `nrctran` stays as it is. "dbc.view [<name>] created.." for 0.8 seconds.
// - draft_rows: the drafts of `fddf` the document being entered may use (a cash-register
//   receipt va/BO the sale drafts, another sale the receipt drafts, any other kind all), each
//   with its partner's name, the level of its chain (the highest among the headers sharing the
//   link of its header, 0 for none) and its link flag; the user's quick-filter conditions are
//   added. Every value reaches the server bound; kinds and forms compare exactly.
// - sel_reva (SEL with `reva_`): the draft's lines read by the adapter CA_REVA (the draft's
//   key bound), a sale draft with its own prices and VAT rates, another with the articles'
//   current ones keeping the line's price in `pvofer` and its management price in `prre`;
//   copied to the table traut in the session folder, which is left open as `traut` on its
//   first row; the caller's work area is selected again.
// - delete_drafts: for users of level 1 and 2 after "Doriti sa stergeti ciornele?" answered
//   yes: the table dropped, then a two-line box titled "-//-" for 500 ms; a missing table or a
//   refused drop "Nu s-a efectuat" for half a second. False when the question was not asked
//   (another user) or answered no: the label's ordinary double click follows then.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/sql/commands/sqcmd.h"
#include "data/sql/connection/sqs.h"
#include "flows/dflow.h"
#include "flows/flow_frame.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"
#include "runtime/session/session.h"
#include "runtime/value/date.h"

namespace flows::drafts {

// `text` with every whole identifier `from` (any case, plain or back-quoted) written `to`.
std::string replace_table(std::string_view text, std::string_view from, std::string_view to);

// True when the view was created; an existing one, a missing source view or a failure gives
// false (a failure is shown).
bool cloneview3(rt::odbc::Connection& connection, const std::string& dbc_path,
                std::string_view vname, lib::Messages& messages);

// The number of objects created.
int chkdbc(sql::SqcmdEnv& env, rt::odbc::Connection& connection, const std::string& dbc_path,
           int user_level);

inline constexpr std::string_view kLookup = "frmgkdf4nr1";
inline constexpr std::string_view kCursor = "_frmgkdf4nr1";

struct DraftRow {
  std::string fetr, fldo;
  int64_t nrdo = 0;
  rt::Date data;
  std::string partner;  // `extern`
  int level = 0;
  bool link = false;
  Link doc() const { return {fetr, fldo, nrdo}; }
};

// A quick-filter condition of the lookup: a column of the rows equal to a value.
struct QuickFilter {
  std::string column;  // fetr, fldo, nrdo, data, extern, level or link
  rt::Value value;
};

rt::Result<std::vector<DraftRow>> draft_rows(rt::odbc::Connection& connection,
                                             const Entering& entering,
                                             const std::vector<QuickFilter>& filters = {});

// The lookup's cursor (fetr C(2), fldo C(2), nrdo I, data D, extern C(30), level I, link L)
// holding the rows (an open one emptied in place, so a grid over it stays bound); the selected
// area stays.
rt::Status write_cursor(rt::Session& session, const std::vector<DraftRow>& rows,
                        const std::string& alias = std::string(kCursor));
// The row the cursor stands on; nullopt at its end or when it is empty.
rt::Result<std::optional<DraftRow>> cursor_row(rt::Session& session,
                                               const std::string& alias = std::string(kCursor));

// The adapter's statement, with ?ft01, ?fd01 and ?nd01.
std::string ca_reva_select();

// SEL(hst, ...): only `reva_` is handled (another loader does nothing and answers ok).
rt::Status sel(rt::Session& session, sql::SQS& sqs, lib::Messages& messages,
               const std::string& folder, std::string_view hst, const Link& draft);

// What deleting the drafts asks of the screen.
class DeleteScreen {
 public:
  virtual ~DeleteScreen() = default;
  virtual bool ask(std::string_view question) = 0;
  // A box that closes by itself after `ms` milliseconds.
  virtual void timed(std::string_view title, const std::vector<std::string>& lines, int ms) = 0;
};

inline constexpr std::string_view kAskDelete = "Doriti sa stergeti ciornele?";
inline constexpr std::string_view kNotDone = "Nu s-a efectuat";

bool delete_drafts(sql::SqcmdEnv& env, int user_level, DeleteScreen& screen);

}  // namespace flows::drafts

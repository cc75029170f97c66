// data::Commits: the buffered-write operations every subsystem calls to settle the changes of
// its cursors: commit one alias (tblu), commit all its rows by force (tblu2), commit after the
// user's confirmation (tbu5), requery views after settling their changes (rqry), select an
// alias refreshed for a new key (sl), and the flag by which a cell's validation routine asks
// its grid to commit the current row (tblupdate).
//
// Promises:
// - On the local back end (issqs off) every operation succeeds at once and changes nothing,
//   local tables being written directly: tblu, tblu2 and tbu5 give true without asking, rqry
//   gives 1, sl only selects.
// - On the SQL back end commits are optimistic: a row another station changed since it was
//   read is refused unless the commit is forced (tblu2, rqry). A refused commit reverts the
//   refused rows only, shows the run time's last error once in a box titled
//   "<alias> revert <n> records" and gives false; in the all-rows modes the alias's other rows
//   are committed, otherwise they stay buffered.
// - rqry never leaves a view with unsettled changes: they are committed by force, or reverted
//   when that fails; a view whose requery fails is not counted.
// - The selected work area is put back by every operation except sl, which selects.
// The object must not outlive its session, message interface, variables or call chain.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/diagnostics/call_chain.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace data {

// The session variables the commits read and set: `vdefchanged` (a view's definition no
// longer matches its cursor), `dcualldata` (the view parameter that fetches all rows) and
// `codi` (the partner code of the partner views' key condition).
class CommitVars {
 public:
  virtual ~CommitVars() = default;
  virtual rt::Value get(std::string_view name) const = 0;  // an unknown value when none
  virtual void set(std::string_view name, rt::Value value) = 0;
};

// A cursor adapter that settles its own buffered changes, as rqry uses it.
class SettlingCursor {
 public:
  virtual ~SettlingCursor() = default;
  // tbuffchanges in mode "do": commits or reverts the adapter's changes, quietly with nomess.
  virtual bool tbuffchanges(bool nomess) = 0;
  // CursorRefresh: true when the cursor was filled again with the current parameters.
  virtual bool refresh() = 0;
  // CursorFill from the adapter's definition, after that definition changed.
  virtual bool refill() = 0;
};
// The adapter behind an alias, null when the alias is no such adapter.
using AdapterLookup = std::function<SettlingCursor*(std::string_view alias)>;

class Commits {
 public:
  // `issqs`: the SQL back end is on. `chain`, when given, names the callers in rqry's timing
  // box.
  Commits(rt::Session& session, lib::Messages& messages, CommitVars& vars, bool issqs,
          const lib::CallChain* chain = nullptr);

  void set_adapter_lookup(AdapterLookup lookup) { adapters_ = std::move(lookup); }

  // tblu(): the current row of the selected alias, not forced.
  bool tblu();
  // tblu(ali): the current row of `ali`, not forced.
  bool tblu(std::string_view ali);
  // tblu(ali, nrows, force, rqry): `nrows` 0 the current row, 1 all rows stopping at the first
  // failure, 2 all rows going on after failures; `force` writes over other stations' changes;
  // a non-empty `rqry` requeries the view after a successful commit.
  bool tblu(std::string_view ali, int nrows, bool force = false, std::string_view rqry = {});
  // tblu2: every row of `ali`, going on after failures, forced.
  bool tblu2(std::string_view ali = {});
  // tbu5: asks "S-au facut <n> modificari, confirmati?" when `ali` has changed rows and
  // commits them with tblu2 on yes; no keeps them buffered and gives false; no changed rows
  // gives true without asking.
  bool tbu5(std::string_view ali = {});

  // rqry: settles and requeries each view of the comma list `files` (empty: the selected
  // alias); a non-empty `log` shows the seconds per view; a non-empty `nomess` works quietly;
  // `ttime`, when given, receives the total seconds. The number of views requeried.
  int rqry(std::string_view files = {}, std::string_view log = {}, std::string_view nomess = {},
           double* ttime = nullptr);

  // settle: the pending changes of view `name` as rqry settles them before its requery (the
  // changed fields shown unless `nomess`, every row committed by force, all reverted when
  // that fails). False when the changes could be neither committed nor reverted, or there is
  // no such alias; true at once on the local back end or without changes.
  bool settle(std::string_view name, bool nomess = false);

  // sl: selects `ali`; on the SQL back end, when `p` or `dorqry` is not empty, requeries it
  // quietly first; for the partner views a numeric `p` first becomes the parameter `codi`.
  rt::Status sl(std::string_view ali, const rt::Value& p = rt::Value::logical(false),
                std::string_view dorqry = {});

  // The commit-on-validation flag. An editing control holds a ValidationScope around the
  // column's validation routine; tblupdate() called meanwhile raises the innermost scope's
  // flag, and does nothing when no scope is open.
  class [[nodiscard]] ValidationScope {
   public:
    explicit ValidationScope(Commits& commits);
    ~ValidationScope();
    ValidationScope(const ValidationScope&) = delete;
    ValidationScope& operator=(const ValidationScope&) = delete;
    bool raised() const;

   private:
    Commits& commits_;
    size_t depth_;
  };
  void tblupdate();
  // The control's side: runs `routine` under a fresh flag and, when the routine raised it,
  // commits the current row of `alias` with tblu. Gives the routine's answer.
  bool validate_cell(std::string_view alias, const std::function<bool()>& routine);

 private:
  // Commits `area` and, on failure, reverts the refused rows and reports once under `title`.
  bool commit(rt::WorkArea& area, std::string_view title, int nrows, bool force,
              std::string_view rqry);
  int revert_rows(rt::WorkArea& area, const std::vector<int32_t>& rows);
  // The run time's last error, shown once; a changed view definition raises vdefchanged.
  void show_error(const std::vector<rt::Error>& errors, std::string_view title);
  bool alias_missing(std::string_view ali, std::string_view title);
  // Settles and requeries one view; whether it was requeried.
  bool settle_and_requery(std::string_view name, bool nomess);
  bool settle_view(rt::WorkArea& area, std::string_view name, bool nomess);
  bool requery(std::string_view name);

  rt::Session& session_;
  lib::Messages& messages_;
  CommitVars& vars_;
  bool issqs_;
  const lib::CallChain* chain_;
  AdapterLookup adapters_;
  std::vector<bool> flags_;  // one per open ValidationScope, innermost last
};

}  // namespace data

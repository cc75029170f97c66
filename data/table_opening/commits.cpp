/*
 * Commits, reverts and requeries the buffered changes of work areas, and reports failures through
 * the message interface. The tblu family leads to commit, which on refusal reverts the failed rows
 * and shows the errors. rqry goes through a list of names with settle_and_requery, which first
 * gets rid of pending changes and then refreshes an adapter or requeries a view. The variable
 * vdefchanged carries the news of a changed view definition between these steps, and a stack of
 * flags lets validation routines ask for a commit.
 */
#include "data/table_opening/commits.h"

#include <fmt/format.h>

#include <chrono>
#include <optional>

#include "data/sql/data_model/table_groups.h"
#include "lib/cursors/cursor_info.h"
#include "lib/window_hooks/form_helpers.h"
#include "lib/window_hooks/wait_pointer.h"
#include "runtime/remote/remote_cursor.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace data {
namespace {

// The views whose key condition is a partner code.
bool is_partner_view(std::string_view alias) {
  // Whole names, in any case. sl uses this to decide whether a numeric key may overwrite codi; for
  // another alias the variable is left alone.
  for (std::string_view v : {"cli", "fur", "clsd", "delegat", "pred", "dcli"})
    if (rt::ascii_iequal(alias, v)) return true;
  return false;
}

std::vector<std::string> split_names(std::string_view list) {
  std::vector<std::string> out;
  size_t start = 0;
  // The test is <= so that the text after a closing comma is still read: "a," gives "a" and then
  // an empty part, which is dropped. "a, ,b" gives a and b, and an empty list gives no names.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    std::string_view part = rt::trim_blanks(
        list.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (!part.empty()) out.emplace_back(part);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

// Sets a variable for one scope and puts its value back.
class TemporaryVar {
 public:
  // The old value is read in the initializer list, before the body overwrites it.
  TemporaryVar(CommitVars& vars, std::string_view name, rt::Value value)
      : vars_(vars), name_(name), saved_(vars.get(name)) {
    vars_.set(name_, std::move(value));
  }
  ~TemporaryVar() { vars_.set(name_, saved_); }
  TemporaryVar(const TemporaryVar&) = delete;
  TemporaryVar& operator=(const TemporaryVar&) = delete;

 private:
  CommitVars& vars_;
  std::string name_;
  rt::Value saved_;
};

}  // namespace

Commits::Commits(rt::Session& session, lib::Messages& messages, CommitVars& vars, bool issqs,
                 const lib::CallChain* chain)
    : session_(session), messages_(messages), vars_(vars), issqs_(issqs), chain_(chain) {}

// ---- commits

bool Commits::tblu() { return tblu(std::string_view{}); }

bool Commits::tblu(std::string_view ali) {
  if (!issqs_) return true;
  rt::WorkArea* a = ali.empty() ? session_.current() : session_.area(ali);
  if (a == nullptr) return alias_missing(ali, ali);
  return commit(*a, ali.empty() ? std::string_view(a->alias()) : ali, 0, false, {});
}

bool Commits::tblu(std::string_view ali, int nrows, bool force, std::string_view rqry) {
  if (!issqs_) return true;
  rt::WorkArea* a = ali.empty() ? session_.current() : session_.area(ali);
  if (a == nullptr) return alias_missing(ali, ali);
  return commit(*a, ali.empty() ? std::string_view(a->alias()) : ali, nrows, force, rqry);
}

bool Commits::tblu2(std::string_view ali) { return tblu(ali, 2, true); }

bool Commits::tbu5(std::string_view ali) {
  if (!issqs_) return true;
  auto rows = lib::chrn(session_, ali);
  if (!rows) {
    show_error({rows.error()}, ali);
    return false;
  }
  // The count is of changed rows. With 3 of them the box asks "S-au facut 3 modificari,
  // confirmati?", and any answer but yes leaves them buffered.
  const int n = (*rows)->count();
  if (n == 0) return true;
  if (messages_.msgbox1("", {fmt::format("S-au facut {} modificari, confirmati?", n)}) != lib::kYes)
    return false;
  return tblu2(ali);
}

bool Commits::commit(rt::WorkArea& area, std::string_view title, int nrows, bool force,
                     std::string_view rqry) {
  std::vector<int32_t> failed;
  // Two kinds of failure come back: an error in the result, or a false value with the refused
  // record numbers in `failed`. Both go through the revert and the report below.
  auto ok = area.tableupdate(nrows, force, &failed);
  if (ok && *ok) {
    // The rows are already written at this point, so a failed requery does not turn the answer
    // into false.
    if (!rqry.empty()) (void)requery(area.alias());
    return true;
  }
  // Reverting moves the pointer, which may add to the session's list: keep what the commit
  // said.
  std::vector<rt::Error> errors = session_.errors();
  // An error carried by the result is put ahead of the session's own list.
  if (!ok) errors.insert(errors.begin(), ok.error());
  const int reverted = revert_rows(area, failed);
  show_error(errors, fmt::format("{} revert {} records", title, reverted));
  return false;
}

// Reverts the listed rows one at a time, since tablerevert(false) works on the current row, and
// returns how many were reverted. A row that cannot be reached is skipped and not counted. The
// pointer is put back afterwards, and the end of the table is remembered separately because it is
// no row to return to by number.
int Commits::revert_rows(rt::WorkArea& area, const std::vector<int32_t>& rows) {
  const bool at_eof = area.eof();
  const int32_t back = area.recno();
  int reverted = 0;
  for (int32_t r : rows) {
    if (area.eof() || area.recno() != r) {
      if (!area.go(r)) continue;
    }
    reverted += area.tablerevert(false);
  }
  if (at_eof) {
    (void)area.go_eof();
  } else if (area.eof() || area.recno() != back) {
    // A reverted appended row is gone; the pointer then rests at the end.
    if (!area.go(back)) (void)area.go_eof();
  }
  return reverted;
}

void Commits::show_error(const std::vector<rt::Error>& errors, std::string_view title) {
  // The flag is raised here but not lowered, so an earlier change that has not been dealt with
  // stays known. settle_and_requery lowers it when it refills the adapter.
  bool vdefchanged = false;
  lib::aex(messages_, errors, title, &vdefchanged);
  if (vdefchanged) vars_.set("vdefchanged", rt::Value::logical(true));
}

// Gives false in every case so that callers can return it directly. The session's list is cleared
// first and then holds just this error.
bool Commits::alias_missing(std::string_view ali, std::string_view title) {
  rt::Error e(rt::err::kAliasNotFound, fmt::format("Alias '{}' is not found", ali));
  session_.clear_errors();
  session_.note_error(e);
  show_error({e}, fmt::format("{} revert 0 records", title));
  return false;
}

// ---- requery

int Commits::rqry(std::string_view files, std::string_view log, std::string_view nomess,
                  double* ttime) {
  // The time is written here too, so the caller's variable is set on both back ends.
  if (!issqs_) {
    if (ttime) *ttime = 0;
    return 1;
  }
  const bool timing = !log.empty() || ttime != nullptr;
  const bool quiet = !nomess.empty();
  std::vector<std::string> names = split_names(files);
  if (names.empty()) names.push_back(session_.alias());

  lib::MPOINT pointer;
  // Declared after `pointer`, so on an early exit the guard is destroyed before the object it
  // refers to. Being optional, it exists in quiet mode alone and can be ended by hand below.
  std::optional<lib::MPOINT::Guard> wait;
  if (quiet) {
    wait.emplace(pointer, messages_.screen());
  } else {
    messages_.ww(1, "Asteptati..");
  }

  // name -> seconds, the first time a name comes only
  std::vector<std::pair<std::string, double>> times;
  int count = 0;
  for (const std::string& name : names) {
    const auto start = std::chrono::steady_clock::now();
    // A name listed twice is settled and counted twice, but timed once: "stoc,stoc" can return 2
    // with a single line in the box.
    if (settle_and_requery(name, quiet)) ++count;
    if (!timing) continue;
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    bool known = false;
    for (const auto& t : times) known = known || t.first == name;
    if (!known) times.emplace_back(name, spent.count());
  }

  if (!log.empty()) {
    std::vector<std::string> lines;
    for (const auto& [name, seconds] : times)
      lines.push_back(fmt::format("{}:\t{:.3f}sec", name, seconds));
    std::string title;
    // The title shows the innermost caller, preceded by its own caller when the chain is deeper
    // than one: "b" at depth 1, "a > b" beyond that.
    if (chain_ && chain_->depth() > 0) {
      const int d = chain_->depth();
      title = d > 1 ? chain_->at(d - 1) + " > " + chain_->at(d) : chain_->at(d);
    }
    messages_.msgbox(title, lines);
  }
  if (quiet) {
    wait.reset();
  } else {
    messages_.ww(0);
  }
  // Adds up the recorded times, so the repeats of a name are not in the total.
  if (ttime) {
    double total = 0;
    for (const auto& t : times) total += t.second;
    *ttime = total;
  }
  return count;
}

// Pending changes must be dealt with before the refresh. Adapters settle and refresh themselves;
// other areas go through settle_view and requery. A missing alias is noted in the session without
// a box, and the name is not counted.
bool Commits::settle_and_requery(std::string_view name, bool nomess) {
  rt::WorkArea* a = session_.area(name);
  if (a == nullptr) {
    session_.clear_errors();
    session_.note_error(
        rt::Error(rt::err::kAliasNotFound, fmt::format("Alias '{}' is not found", name)));
    return false;
  }
  // Small tables are fetched whole: dcualldata is true while the view is requeried. The object
  // lives at function level so that each return below puts the old value back after the requery,
  // not before it.
  std::optional<TemporaryVar> all_rows;
  if (const sql::TableDef* def = sql::find_any_table(name); def && def->small)
    all_rows.emplace(vars_, "dcualldata", rt::Value::logical(true));
  // Without a lookup, or with a source type of 100 or less, the area is treated as a plain view.
  SettlingCursor* adapter = a->source().type > 100 && adapters_ ? adapters_(name) : nullptr;

  if (a->has_changes()) {
    if (adapter) {
      (void)adapter->tbuffchanges(nomess);
      return adapter->refresh();
    }
    // The && keeps the requery from running when the changes could be neither committed nor
    // reverted.
    return settle_view(*a, name, nomess) && requery(name);
  }

  if (adapter) {
    const bool done = adapter->refresh();
    const rt::Value flag = vars_.get("vdefchanged");
    // The variable may be unknown or null, so its type and null state are tested before its
    // logical value is read.
    if (flag.type() == rt::Type::Logical && !flag.is_null() && flag.logical()) {
      // Lowered before the refill, so that the same change is not handled again at the next
      // requery.
      vars_.set("vdefchanged", rt::Value::logical(false));
      (void)adapter->refill();
      messages_.ww(0.2, "...");
    }
    return done;
  }
  return requery(name);
}

// A missing alias gives false without noting an error in the session, unlike settle_and_requery.
bool Commits::settle(std::string_view name, bool nomess) {
  if (!issqs_) return true;
  rt::WorkArea* a = session_.area(name);
  if (a == nullptr) return false;
  return !a->has_changes() || settle_view(*a, name, nomess);
}

// True means that no changes are pending, not that they were saved: when the forced commit fails
// but the revert works, the edits are dropped, the error is shown and the answer is still true.
bool Commits::settle_view(rt::WorkArea& a, std::string_view name, bool nomess) {
  if (!nomess) {
    std::string fields;
    // Collects the changed field names for the box, joined as in "pret-cant". If they cannot be
    // read the box still appears, with an empty line.
    if (auto changed = lib::fldch(session_, name)) {
      for (const auto& e : (*changed)->entries()) {
        if (!fields.empty()) fields += "-";
        fields += e.item.is_text() ? e.item.text() : std::string();
      }
    }
    messages_.msgbox("-schimbari neoperate in " + rt::ascii_upper(name), {fields});
  }
  // Mode 2 goes on past failing rows and true forces the write over other stations' changes.
  auto ok = a.tableupdate(2, true);
  if (ok && *ok) return true;
  std::vector<rt::Error> errors = session_.errors();
  if (!ok) errors.insert(errors.begin(), ok.error());
  show_error(errors, fmt::format("{}: eroare la tableupdate()", name));
  // A count of 0 means that nothing was reverted, so the changes are still there and the caller
  // must not requery.
  if (a.tablerevert(true) == 0) {
    show_error(session_.errors(), fmt::format("{}: eroare la tablerevert()", name));
    return false;
  }
  return true;
}

bool Commits::requery(std::string_view name) {
  rt::WorkArea* a = session_.area(name);
  // The cast also sorts out local tables and areas without a commit target: each ends as null and
  // is noted as "not a view". No box is shown here.
  auto* view = a ? dynamic_cast<rt::remote::RemoteCursor*>(a->commit_target()) : nullptr;
  if (view == nullptr) {
    session_.clear_errors();
    session_.note_error(rt::Error(rt::err::kFunctionArgument,
                                  fmt::format("'{}' is not a view: it cannot be requeried", name)));
    return false;
  }
  if (view->requery() == 1) return true;
  // The error display would raise the flag for this error; the requery shows nothing itself.
  const auto& errors = session_.errors();
  if (!errors.empty() && errors.front().number == rt::err::kViewDefinitionChanged)
    vars_.set("vdefchanged", rt::Value::logical(true));
  return false;
}

rt::Status Commits::sl(std::string_view ali, const rt::Value& p, std::string_view dorqry) {
  if (issqs_ && (!p.empty() || !dorqry.empty())) {
    // The code has to be set before rqry runs, because the view reads its parameter at the
    // requery.
    if (p.is_number() && is_partner_view(ali)) vars_.set("codi", p);
    (void)rqry(ali, {}, "1");
  }
  // The alias is selected whether or not the requery worked; the returned status is that of the
  // selection.
  return session_.select(ali);
}

// ---- commit on validation

Commits::ValidationScope::ValidationScope(Commits& commits)
    : commits_(commits), depth_(commits.flags_.size()) {
  // depth_ was taken before this push, so it is the index of this scope's own flag: 0 for the
  // first scope, 1 for one nested in it.
  commits_.flags_.push_back(false);
}

// Cutting back to depth_ removes this scope's flag and leaves those of the outer scopes as they
// were.
Commits::ValidationScope::~ValidationScope() { commits_.flags_.resize(depth_); }

bool Commits::ValidationScope::raised() const { return commits_.flags_[depth_]; }

void Commits::tblupdate() {
  if (!flags_.empty()) flags_.back() = true;
}

bool Commits::validate_cell(std::string_view alias, const std::function<bool()>& routine) {
  bool answer = false;
  bool raised = false;
  {
    ValidationScope scope(*this);
    answer = routine();
    // Has to be read inside the block, as the flag is gone once the scope closes.
    raised = scope.raised();
  }
  // The commit runs after the scope has closed, so a tblupdate() called during it would raise an
  // outer scope's flag, if there is one. Its result is dropped: a refused commit shows its own box
  // and does not change the routine's answer.
  if (raised) (void)tblu(alias);
  return answer;
}

}  // namespace data

/*
 * Runs the companion program for a button and hands over the table it leaves behind. click() goes
 * through start_query(), verif() and action() in that order, and start_query() leaves two flags
 * that say whether the run ended by itself and whether the result file is there. CmdImport
 * supplies verif(), which opens and cleans the table, and action(), which passes it on. The
 * session, the messages and the way to start the program come from the shared context.
 */
#include "ui/result/companion_button.h"

#include <filesystem>
#include <system_error>

#include "runtime/value/ascii.h"

namespace ui {

namespace fs = std::filesystem;

CmdRelvo::CmdRelvo(RelvoContext& context, std::string bvsettings)
    : ctx_(context), child_(&context.bv.add_child(bvsettings)) {
  cfgok_ = ctx_.bv.reachable();
}

std::string CmdRelvo::result_path() const {
  return (fs::path(ctx_.working_folder) / (dbf_ + ".dbf")).string();
}

// The name becomes part of paths whose files are deleted before a run, so separators, a colon and
// ".." are refused to keep them in the working folder. An empty name passes and means that no
// result table is set.
bool relvo_result_name_ok(std::string_view dbf) {
  if (dbf.find_first_of("/\\:") != std::string_view::npos) return false;
  return dbf.find("..") == std::string_view::npos;
}

bool CmdRelvo::start_query() {
  dbf_ = rt::ascii_lower(child_->dbf());
  isrzfile_ = false;
  dorelvo_ = false;
  if (!relvo_result_name_ok(dbf_)) {
    ctx_.messages.msgbox(kRelvoConfigTitle,
                         {std::string(kRelvoBadResultName) + dbf_, std::string(kRelvoRightClick)});
    return false;
  }
  const std::string set = child_->set();
  const int cod = child_->cod();
  // The old result is closed first and its files are then removed, so a table found after the run
  // is not one left by an earlier run. For "traut" these are traut.dbf and traut.cdx.
  if (!dbf_.empty() && ctx_.session.used(dbf_)) (void)ctx_.session.close(dbf_);
  std::error_code ec;
  if (!dbf_.empty()) {
    fs::remove(fs::path(ctx_.working_folder) / (dbf_ + ".dbf"), ec);
    fs::remove(fs::path(ctx_.working_folder) / (dbf_ + ".cdx"), ec);
  }
  // A run function in the context replaces the external program and decides by itself whether the
  // run counts as done.
  if (ctx_.run) {
    dorelvo_ = ctx_.run(RelvoRun{cod, set, dbf_});
  } else {
    const std::string folder = ctx_.bv.exepath();
    const std::string program = (fs::path(folder) / "bv.exe").string();
    auto code = ctx_.runner.run(
        program,
        {"run", std::to_string(cod), ctx_.host, ctx_.working_folder, folder, ctx_.uname, set},
        ctx_.working_folder);
    if (!code) ctx_.messages.ww(-1, kRelvoCannotStart);
    // Ended by itself: not stopped by a signal.
    dorelvo_ = code && *code < 128;
  }
  isrzfile_ = !dbf_.empty() && fs::is_regular_file(result_path(), ec);
  return true;
}

void CmdRelvo::tell_missing_result() {
  ctx_.messages.msgbox(kRelvoErrorTitle, {"Fisierul ", result_path(), " nu exista.."});
}

// When start_query() returns false it has already told why, so no second message follows. The
// flags are tested before verif(), which opens the file. afterclick() runs on each of these paths.
void CmdRelvo::click() {
  if (cfgok_) {
    if (start_query()) {
      if (dorelvo_ && isrzfile_ && verif()) {
        action();
      } else {
        tell_missing_result();
      }
    }
  } else {
    ctx_.messages.msgbox(kRelvoConfigTitle,
                         {std::string(kRelvoNotReachable), std::string(kRelvoRightClick)});
  }
  afterclick();
}

void CmdRelvo::right_click(const std::function<void(shell::BvChild&)>& open_settings) {
  if (ctx_.ulevel && *ctx_.ulevel < 2) {
    if (open_settings) open_settings(*child_);
  } else {
    ctx_.messages.ww(-1, kRelvoNeedsRoot);
  }
  // The settings window may have changed the folder, so the answer kept since construction is
  // asked for again; click() relies on it.
  cfgok_ = ctx_.bv.reachable();
  afterclick();
}

CmdImport::CmdImport(RelvoContext& context, std::string bvsettings,
                     std::function<void(const ImportHandover&)> on_import)
    : CmdRelvo(context, std::move(bvsettings)), on_import_(std::move(on_import)) {}

bool CmdImport::when(bool kor) {
  if (!kor) return true;
  ctx_.messages.ww(-1, kImportDuringCorrection);
  return false;
}

void CmdImport::click() {
  if (type == "relvo") CmdRelvo::click();
}

// result_ is cleared first, so after a failed check action() does nothing and live_rows() gives 0.
// Rows with an empty or null artnr are deleted before the table is handed on.
bool CmdImport::verif() {
  result_ = nullptr;
  rt::UseOptions o;
  o.alias = dbf();
  o.in = 0;
  auto a = ctx_.session.use(result_path(), o);
  // A table that cannot be opened is no result: the button tells it as a missing one.
  if (!a) return false;
  result_ = *a;
  rt::Scope all = rt::Scope::all();
  all.for_cond = "empty(artnr) or isnull(artnr)";
  // Rows without an article that stay in would become lines without an article: no result.
  if (!result_->delete_records(all)) return false;
  (void)result_->go_top();
  return true;
}

// Walks all records by number and counts those not deleted: 5 records with 2 deleted give 3. The
// record pointer is put back if it stood on a record, that is between 1 and the record count.
int CmdImport::live_rows() const {
  if (result_ == nullptr) return 0;
  int n = 0;
  const uint32_t count = result_->reccount();
  const int32_t at = result_->recno();
  for (uint32_t r = 1; r <= count; ++r) {
    if (result_->go(static_cast<int32_t>(r)) && !result_->deleted()) ++n;
  }
  if (at >= 1 && static_cast<uint32_t>(at) <= count) (void)result_->go(at);
  return n;
}

void CmdImport::action() {
  if (result_ == nullptr || !on_import_) return;
  const int rows = live_rows();
  (void)result_->go_top();
  on_import_(ImportHandover{*result_, rows});
}

}  // namespace ui

/*
 * Opens a partner table, orders it by name or by county and name, and runs its report. open comes
 * first and notes whether the alias was already in use; lisbfv sets the order and prints; close,
 * also called by the destructor, uses that note to decide whether the table itself is closed.
 */
#include "lists/dialogs/lisbefu.h"

#include <system_error>

namespace lists {

namespace fs = std::filesystem;

Lisbefu::Lisbefu(rt::Session& session, lib::Messages& messages, std::string cf,
                 fs::path work_folder, Run run)
    : session_(session),
      messages_(messages),
      alias_(cf == "cli" ? "cli" : "fur"),
      work_folder_(std::move(work_folder)),
      run_(std::move(run)) {}

Lisbefu::~Lisbefu() { close(); }

rt::Status Lisbefu::open(const fs::path& table) {
  // A table another window has open stays open for it after the form.
  owned_ = !session_.used(alias_);
  rt::UseOptions o;
  o.alias = alias_;
  o.in = owned_ ? 0 : -1;
  o.mode = rt::dbf::OpenMode::Shared;
  if (!owned_)
    if (rt::Status st = session_.select(alias_); !st) return st;
  auto w = session_.use(table.string(), o);
  if (!w) return w.error();
  // Set before the order is changed, so that close cleans up even when set_order fails.
  opened_ = true;
  return (*w)->set_order("");
}

rt::Status Lisbefu::set_order() {
  rt::WorkArea* w = session_.area(alias_);
  if (!w) return rt::Error(rt::err::kAliasNotFound, "Tabela " + alias_ + " nu este deschisa");
  // A county index from an earlier listing has to be closed before its file is removed and built
  // again.
  if (rt::Status st = w->close_index_files(); !st) return st;
  if (!grj) return w->set_order("denu");
  const fs::path file = work_folder_ / kCountyIndex;
  std::error_code ec;
  fs::remove(file, ec);
  messages_.ww(1, kIndexing);
  rt::cdx::TagSpec spec;
  spec.expression = "jude+denu";
  spec.tag = "jud";
  spec.of_file = file.string();
  rt::Status st = w->index_on(spec);
  // Comes before the status is returned, so a failed index reaches this closing call too.
  messages_.ww(0);
  return st;
}

bool Lisbefu::lisbfv(int button) {
  sr = button;
  if (button != 1) return true;
  if (rt::Status st = set_order(); !st) {
    messages_.warn(st.error().message);
    return false;
  }
  if (rt::Status st = session_.select(alias_); !st) {
    messages_.warn(st.error().message);
    return false;
  }
  // go_top has to follow set_order: which record is first depends on the order in force.
  if (rt::WorkArea* w = session_.area(alias_)) (void)w->go_top();
  if (rt::Status st = run_(kReport, lla == "imprimanta"); !st) {
    messages_.warn(st.error().message);
    return false;
  }
  return true;
}

void Lisbefu::close() {
  if (!opened_) return;
  // Cleared first, so the destructor's call after an explicit close does nothing.
  opened_ = false;
  if (rt::WorkArea* w = session_.area(alias_)) {
    (void)w->close_index_files();
    if (!owned_) (void)w->set_order("");
  }
  if (owned_) (void)session_.close(alias_);
  if (grj) {
    std::error_code ec;
    fs::remove(work_folder_ / kCountyIndex, ec);
  }
}

}  // namespace lists

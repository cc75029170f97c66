/*
 * Finds the program a document kind names and runs its selection into the work table. kind_program
 * reads the name from the kinds table; run empties the work table, prepares an import source and
 * lets slaction call back into that source to fill it. A failure at either step is shown and gives
 * -1.
 */
#include "ui/transactions/entry_window/text_kind_selection.h"

#include "data/table_opening/folder_roles.h"
#include "flows/import_source.h"
#include "lib/values/text_helpers.h"
#include "runtime/os/environment.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "ui/output/program_wait_window.h"

namespace ui_tr {

namespace {

// A missing or non-text field reads as empty, so callers need no check of their own.
std::string text_of(rt::WorkArea& a, std::string_view field) {
  auto v = a.value(field);
  return v && v->is_text() ? lib::trimmed(v->text()) : std::string();
}

}  // namespace

std::string kind_program(rt::Session& session, std::string_view fetr, std::string_view fldo,
                         const std::string& kinds) {
  rt::WorkArea* a = session.area(kinds);
  if (a == nullptr || !a->field_index("qry")) return {};
  const int32_t at = a->recno();
  const std::string kind = lib::trimmed(fetr), form = lib::trimmed(fldo);
  std::string found;
  const auto count = static_cast<int32_t>(a->reccount());
  // Rows are visited by record number, and a matching row with an empty qry does not end the
  // search. Both sides are trimmed, so "ts " finds "ts", but letter case must agree.
  for (int32_t r = 1; r <= count && found.empty(); ++r) {
    if (!a->go(r) || a->deleted()) continue;
    if (text_of(*a, "cdetr") == kind && text_of(*a, "cdotr") == form)
      found = rt::ascii_lower(text_of(*a, "qry"));
  }
  if (at >= 1 && at <= count) (void)a->go(at);
  return found;
}

TextKindSelection::TextKindSelection(TextKindArgs args)
    : a_(std::move(args)), wait_(std::make_unique<ui::ProgramWaitWindow>(a_.parent)) {}

TextKindSelection::~TextKindSelection() = default;

int TextKindSelection::run(const std::string& program, trans::AutoDocRegistry& programs,
                           trans::AutoDocContext& context, bool document_has_lines) {
  const std::string folder = data::with_trailing_separator(rt::os::current_folder());
  if (auto st = trans::ctraut(a_.session, folder); !st) {
    a_.messages.ww(-1, st.error().message);
    return -1;
  }
  const std::string relvodir = a_.program_root + "querys/traut/";
  flows::ImportSource source(a_.session, a_.messages, a_.bv, autoitx_, *wait_,
                             flows::ImportSettings{folder, a_.user, "tarvelw", relvodir});
  trans::SlactionInput in;
  in.fetrqry = program;
  in.relvodir = relvodir;
  in.document_has_lines = document_has_lines;
  // The callback holds source by reference, so it may be called only until run returns.
  in.run_query = [&source](const trans::TrautQuery& q) { return source.fill_traut(q); };
  auto rows = trans::slaction(a_.session, a_.messages, programs, context, in, {});
  if (!rows) {
    a_.messages.ww(-1, rows.error().message);
    return -1;
  }
  return *rows;
}

}  // namespace ui_tr

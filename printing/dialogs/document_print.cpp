/*
 * Carries a print dialog from its configuration row to the printed report. init() comes first, as
 * it loads the report name and port that print() relies on; request() then gathers these with the
 * user's choices.
 */
#include "printing/dialogs/document_print.h"

namespace printing {

DocumentPrint::DocumentPrint(PrintDialogContext& context, std::string name, std::string form,
                             std::string tipd, std::string alias)
    : context_(context),
      name_(std::move(name)),
      form_(std::move(form)),
      tipd_(std::move(tipd)),
      alias_(std::move(alias)) {}

rt::Status DocumentPrint::init() {
  auto row = read_print_config_row(*context_.session, context_.confdrs_alias, form_, tipd_);
  if (!row) return row.status();
  repof_ = *row ? (*row)->rfile : std::string();
  // A missing row or an empty port falls back to "win".
  port_ = *row && !(*row)->port.empty() ? (*row)->port : std::string("win");
  return rt::Status::ok();
}

output::ListRequest DocumentPrint::request() const {
  output::ListRequest r;
  r.rpath = context_.rpath;
  r.repof = report();
  r.pdest = output::pdest_of(lla);
  r.port = port_;
  r.alias = alias_;
  r.topdf = topdf && pdf_enabled();
  return r;
}

bool DocumentPrint::print() {
  if (repof_.empty()) {
    context_.messages->ww(-1, kNoReportFile);
    return false;
  }
  // request() is virtual, so a derived dialog's changes take effect here.
  const output::ListRequest r = request();
  // `printed_` is set only after a successful run.
  if (!output::run_report(context_.run, r, {}, *context_.messages)) return false;
  printed_ = true;
  return true;
}

}  // namespace printing

/*
 * Ties the header, totals and numbering services to the saving of a line; in new_document and
 * after_line an error or a false result ends the step before the later services run.
 */
#include "transactions/document_writer/document_steps.h"

#include "transactions/document_writer/live_header.h"

namespace trans {

// The chained hook goes first, so its refusal comes before any header is inserted.
rt::Result<bool> DocumentSteps::new_document(State& s) {
  if (next_) {
    auto ok = next_->new_document(s);
    if (!ok) return ok.error();
    if (!*ok) return false;
  }
  return headers_.new_header();
}

void DocumentSteps::first_line_refused(State& s) {
  (void)headers_.remove_new_header();
  if (next_) next_->first_line_refused(s);
}

rt::Result<bool> DocumentSteps::after_line(State& s) {
  auto lines = totals_.lines();
  if (!lines) return lines.error();
  // Totals come before updfsd, which writes them from the state into the header.
  if (auto st = totals_.calcvt(); !st) return st.error();
  if (!lines->empty()) {
    auto written = headers_.updfsd();
    if (!written) return written.error();
    if (!*written) return false;
    if (auto st = numbering_.actnrmx(); !st) return st.error();
  }
  if (frames_) frames_->setenabled();
  if (next_) return next_->after_line(s);
  return true;
}

rt::Result<std::optional<StepHeader>> DocumentSteps::step_header(State& s) {
  const HeaderSettings& hs = headers_.settings();
  LiveHeader header(headers_.session());
  auto found = header.seek(hs.header_alias, hs.header_tag, s.doc.fetr, s.doc.fldo, s.doc.nrdo);
  if (!found) return found.error();
  // A missing header is an empty value, not an error.
  if (!*found) return std::optional<StepHeader>();
  return std::optional<StepHeader>(
      StepHeader{hs.header_alias, header.area().recno(), totals_fields()});
}

}  // namespace trans

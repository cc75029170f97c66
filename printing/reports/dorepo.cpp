/*
 * Prints the report of the state's document and then marks that document's header. Control runs
 * through dorepo: it finds the configuration row, settles report, copies and port, refreshes the
 * balance for some sales, and calls output::grepo. Only after a printed run does it classify the
 * destination, read the stored marks and let print_marks decide. The state's document takes over
 * the new marks last, once the header write has succeeded.
 */
#include "printing/reports/dorepo.h"

#include <fmt/format.h>

#include <algorithm>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "shell/settings/print_settings.h"
#include "transactions/document_writer/area_place.h"

namespace printing {
namespace {

using lib::trimmed;

// A logical field as stored: a logical locally, a number on the server.
bool is_true(const std::optional<rt::Value>& v) {
  // An absent or null field counts as not set, and so does a value that is neither logical nor
  // numeric.
  if (!v || v->is_null()) return false;
  if (v->type() == rt::Type::Logical) return v->logical();
  return v->is_number() && v->number() != rt::Decimal(0);
}

}  // namespace

rt::Result<std::optional<ConfdrsRow>> read_confdrs(rt::Session& session, std::string_view form,
                                                   std::string_view type,
                                                   const std::string& alias) {
  return read_print_config_row(session, alias, form, type);
}

// Depends on the case alone, so it needs no session. An unprinted case, a proforma or `facuav`
// leaves early with both marks false, though `printed` can still be true.
MarkDecision print_marks(const MarkCase& c) {
  MarkDecision d;
  const bool to_printer = c.to == PrintedTo::Printer;
  d.printed = to_printer || c.to == PrintedTo::PrinterPdf || c.to == PrintedTo::ScreenPdf;
  if (!d.printed || c.proforma || c.facuav) return d;
  d.listat = !c.already_printed;
  const std::string form = rt::ascii_upper(trimmed(c.form));
  const bool receipt = form == "BO" || form == "CR";
  // A "BO" sent to the printer is validated, the same "BO" to PrinterPdf only when
  // validated_at_print is set. already_printed plays no part, so a reprint can still validate.
  d.vali = ((c.tampon || receipt) && to_printer) || c.validated_at_print;
  return d;
}

Dorepo::Dorepo(rt::Session& session, lib::Messages& messages, trans::HeaderMarks& marks,
               Settings settings)
    : session_(session), messages_(messages), marks_(marks), settings_(std::move(settings)) {}

// Changes the caller's request in place: repof, copies and port_append are set here.
rt::Result<DorepoResult> Dorepo::dorepo(trans::State& state, DorepoCall& call) {
  const trans::Document& d = state.doc;
  DorepoResult result;
  // The call's form only picks the configuration row and steers the rules below; the marks are
  // still read and written under the document's own `fldo`.
  const std::string form = call.form.empty() ? trimmed(d.fldo) : trimmed(call.form);
  auto row = read_confdrs(session_, form, d.tipd, settings_.confdrs_alias);
  if (!row) return row.error();
  output::ReportRequest& r = call.request;
  if (trimmed(r.repof).empty() && *row) r.repof = (*row)->rfile;
  if (!*row || trimmed(r.repof).empty()) {
    messages_.ww(-1, kNoReportFile);
    return result;
  }
  // An `nrex` of zero or less still gives one copy.
  r.copies = std::max(1, (*row)->nrex);
  const std::string port = (*row)->port.empty() ? std::string("win") : (*row)->port;

  const std::string kind = rt::ascii_lower(trimmed(d.fetr));
  if (kind == "va" && (form == "FA" || form == "AV") && settings_.balance_update)
    settings_.balance_update(d.dest.to_int64());

  auto dest = output::parse_pdest(r.pdest);
  if (!dest) return dest.error();
  const bool pdf = shell::ftopdf(r.window);
  // The configured copies go to the printer even when the print asks no copies question
  // ("noco": one copy a run): then the report runs once per copy.
  const int runs = dest->to_print && dest->noco && !pdf ? r.copies : 1;
  for (int i = 0; i < runs; ++i) {
    r.port_append = i > 0;  // each run's copy goes after the one before on a port's file
    auto out = output::grepo(r, port);
    if (!out) return out.error();
    result.output = *out;
    result.printed = out->printed;
    // result.printed holds the answer of the last run made, and without a printed report the marks
    // below are not touched.
    if (!out->printed) break;
  }
  r.port_append = false;
  if (!result.printed) return result;

  MarkCase mc;
  if (dest->to_print) {
    mc.to = pdf ? PrintedTo::PrinterPdf : PrintedTo::Printer;
  } else if (dest->preview) {
    mc.to = pdf ? PrintedTo::ScreenPdf : PrintedTo::Screen;
  } else {
    mc.to = PrintedTo::Screen;  // a text file is no print of the document
  }
  mc.proforma = call.proforma;
  mc.facuav = call.facuav;
  mc.kind = kind;
  mc.form = form;
  mc.validated_at_print = settings_.kinds_validated_at_print.count(kind) > 0;
  // These reads are skipped where print_marks would give no mark whatever the header holds.
  if (mc.to != PrintedTo::Screen && !mc.proforma && !mc.facuav) {
    auto listat = marks_.stored(d.fetr, d.fldo, d.nrdo, "listat");
    if (!listat) return listat.error();
    mc.already_printed = is_true(*listat);
    auto tampon = marks_.stored(d.fetr, d.fldo, d.nrdo, "tampon");
    if (!tampon) return tampon.error();
    mc.tampon = is_true(*tampon);
  }
  result.marks = print_marks(mc);
  std::vector<std::pair<std::string, rt::Value>> values;
  if (result.marks.listat) {
    values.emplace_back("listat", rt::Value::logical(true));
    // docuser holds ten characters on both back ends.
    values.emplace_back("docuser", rt::Value::character(settings_.user.substr(0, 10)));
  }
  if (result.marks.vali) values.emplace_back("vali", rt::Value::logical(true));
  if (values.empty()) return result;
  auto written = marks_.write(d.fetr, d.fldo, d.nrdo, values);
  if (!written) return written.error();
  // A write that succeeds but answers false found no header, which becomes an error here because
  // the marks have nowhere to go.
  if (!*written)
    return rt::Error(rt::err::kEndOfFile,
                     fmt::format("Documentul {} {} {} nu mai exista", trimmed(d.fetr),
                                 trimmed(d.fldo), d.nrdo.to_string()));
  if (result.marks.listat) state.doc.listat = true;
  if (result.marks.vali) state.doc.vali = true;
  return result;
}

}  // namespace printing

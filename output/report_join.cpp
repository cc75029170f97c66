/*
 * Turns a listing dialog's request into a lisv run. report_run returns a closure holding its own
 * copy of the context; each call selects the cursor, has report_request combine list and context,
 * runs lisv, and then puts back the print settings and the selection.
 */
#include "output/report_join.h"

#include <optional>

#include "data/table_opening/folder_roles.h"
#include "output/pdf_security.h"
#include "runtime/os/environment.h"

namespace output {

// The file is tested before the printer, so it wins if both are set; words that do not parse count
// as the preview.
int lla_of(std::string_view pdest) {
  auto d = parse_pdest(pdest);
  if (!d) return 1;
  if (d->to_file) return 3;
  if (d->to_print) return 2;
  return 1;
}

ReportRequest report_request(const ListRequest& list, const ReportContext& c,
                             shell::PrintWindow& window) {
  // Cleared first, so nothing from an earlier use of the window gets into this run.
  window = {};
  window.ps = list.ps != nullptr ? list.ps : c.ps;
  if (list.topdf) window.topdf = true;
  ReportRequest r;
  r.session = c.session;
  r.messages = c.messages;
  r.device = c.device;
  r.rpath = list.rpath;
  r.repof = list.repof;
  r.range = list.range;
  r.pdest = list.pdest;
  r.lla = lla_of(list.pdest);
  r.hand_back = c.hand_back;
  r.functions = c.functions;
  r.session_folder = c.session_folder;
  r.port_map = c.port_map;
  r.window = &window;
  r.copies = c.copies;
  if (c.pdf != nullptr) {
    const lib::PdfSettings* pdf = c.pdf;
    r.pdf_path = pdf->pdf_path();
    // The protection is read once and copied into the callback. The settings and messages are
    // captured as pointers, so both must live as long as the request.
    const PdfSecurity security = pdf_security(*pdf);
    r.pdf_security = [security](HPDF_Doc doc) { return apply_pdf_security(doc, security); };
    lib::Messages* messages = c.messages;
    r.may_write = [pdf, messages](const std::filesystem::path& file) {
      // With no one to ask, an existing file is replaced only when the settings do not ask.
      if (messages == nullptr) {
        std::error_code ec;
        return !pdf->warning_overwrite() || !std::filesystem::exists(file, ec);
      }
      return may_write_pdf(file.string(), *pdf, *messages);
    };
    auto mail = c.start_mail;
    r.written = [pdf, messages, mail](const std::filesystem::path& file) {
      // Without messages the written file is neither announced nor mailed.
      if (messages != nullptr) pdf_written(file.string(), *pdf, *messages, mail);
    };
  }
  return r;
}

ReportContext command_report_context(const shell::App& app, rt::Session& session,
                                     lib::Messages& messages, PageDevice& device) {
  ReportContext context;
  context.session = &session;
  context.messages = &messages;
  context.device = &device;
  const std::string spath = app.folder(data::FolderRole::spath);
  context.session_folder = spath.empty() ? rt::os::current_folder() : spath;
  return context;
}

ReportRun report_run(ReportContext context) {
  return [context = std::move(context)](const ListRequest& list) -> rt::Status {
    if (context.session == nullptr)
      return rt::Error(rt::err::kNoTableInUse, "Nu se poate lista: fara sesiune de date");
    rt::Session& session = *context.session;
    // Noted before the request's cursor is selected, to be put back after the run.
    const int selected = session.selected();
    if (!list.alias.empty())
      if (auto s = session.select(list.alias); !s) return s;
    shell::PrintWindow window;
    // The PDF callbacks made here keep the context's messages, so clearing r.messages below
    // silences the runner while the overwrite question can still be asked.
    ReportRequest r = report_request(list, context, window);
    shell::PrSettings* ps = window.ps;
    const bool stored_toxls = ps != nullptr && ps->toxls();
    // Changes the shared settings for this run; nothing returns between here and the line that
    // sets them back.
    if (stored_toxls && !list.toxls) ps->set_toxls(false);
    // The dialog shows the failure itself: the runner stays silent here.
    r.messages = nullptr;
    std::optional<rt::Error> why;
    lisv(r, 1, list.port, list.printer, {}, &why);
    if (stored_toxls && !list.toxls) ps->set_toxls(true);
    // The result is dropped so that it cannot hide the report's own error.
    if (!list.alias.empty()) (void)session.select(selected);
    if (why) return *why;
    return {};
  };
}

}  // namespace output

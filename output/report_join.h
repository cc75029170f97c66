// output::report_run: the ReportRun a listing dialog is given, made from lisv. A dialog's
// ListRequest says which layout, over which rows of which cursor, to which destination; the
// ReportContext holds what the dialog's creator brings: its data session, messages, page
// device, print settings and the user's PDF settings.
//
// The destination words of the request choose lisv's `lla` (the preview, the printer without
// the last page eject, the text file); the request's cursor is selected for the run and the
// caller's selection is put back afterwards. The print settings are the request's own, else
// the context's; their stored XLS choice is used only when the request asks for the sheet
// (a dialog offers it for the screen and the printer only). A PDF, when the request or the print
// settings want one, is written to the PDF settings' pdf_path, protected as those settings say
// (apply_pdf_security); an existing file is replaced only as may_write_pdf allows, and the
// written file is told and handed to `start_mail` as pdf_written says. The run's failure comes
// back as the error the dialog shows.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "lib/settings/pdfsettings.h"
#include "output/listing.h"
#include "output/report_output.h"
#include "shell/session/app.h"

namespace output {

struct ReportContext {
  rt::Session* session = nullptr;
  lib::Messages* messages = nullptr;
  PageDevice* device = nullptr;
  shell::PrSettings* ps = nullptr;        // the dialog's print settings; null for none
  const lib::PdfSettings* pdf = nullptr;  // the user's PDF settings; null: no PDF folder
  std::function<void(const std::string&)> start_mail;  // what to_mail starts
  std::function<void(const std::string& name, const rt::Value& value)> hand_back;
  ModuleFunctions functions;
  std::filesystem::path session_folder;
  std::map<std::string, std::filesystem::path> port_map;
  int copies = 1;
};

// The context of a menu command's listings over `device`: the session, the messages and the
// session's folder of the running program (the current folder when it names none).
ReportContext command_report_context(const shell::App& app, rt::Session& session,
                                     lib::Messages& messages, PageDevice& device);

// The report request of `list` in `context`; `window` (filled here) must outlive it.
ReportRequest report_request(const ListRequest& list, const ReportContext& context,
                             shell::PrintWindow& window);

// The `lla` of a request's destination words (inverse of pdest_of).
int lla_of(std::string_view pdest);

ReportRun report_run(ReportContext context);

}  // namespace output

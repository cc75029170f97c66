// output::grepo and output::lisv: the report runner's entry points, over a request that holds
// what the caller's variables say (`rpath`, `repof`, `range`, `pdest`, `lla`, `msg`).
//
// grepo(port, printer, class): opens `<rpath><repof>.rlx` (blanks around repof ignored), runs
// it once over the selected work area in its order (run_report), hands the `keep` variables
// back to the caller and sends the pages to the destination `pdest`: a preview, a text file
// (`<repof>.txt` in the session folder, then shown), or a printer. Port "win" (any case) is
// the system printer for graphical layouts; character-mode layouts, and every other port,
// print as text, to the device or file that the station's port map gives the port. A
// graphical layout printed as text takes the report engine's text width (RepoEnv). When the
// window wants a PDF (ftopdf), the PDF replaces the printer or the preview: it is written to
// `pdf_path` (a Windows path mapped as every path) + the file-safe `pdfdoc` + ".pdf"; a
// `pdf_path` that is not set, or names no folder, is reported and nothing prints. When it
// wants a DBF or XLS export, the exporters run first, with the left join of the supplier codes
// for kinds that carry them. A layout, a range or a destination that is wrong prints nothing:
// the message says why and grepo gives false.
//
// lisv(button, port, printer, class): the output step of the listing dialog: button 2 closes
// the dialog; otherwise `lla` chooses the destination (1 the preview, 2 the printer without
// the last page eject, showing `msg` while it prints, 3 the text file) and grepo runs.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lib/messages/messages.h"
#include "output/page.h"
#include "output/pdf_writer.h"
#include "output/report_runner.h"
#include "runtime/session/session.h"
#include "shell/settings/print_settings.h"

namespace output {

// The words of `pdest`, in any order and case.
struct Destination {
  bool preview = false;   // "prev"
  bool to_file = false;   // "to file"
  bool to_print = false;  // "to prin" / "to print"
  bool noej = false;      // no form feed after the last page
  bool noco = false;      // no copies question: one copy
};
rt::Result<Destination> parse_pdest(std::string_view pdest);

// Where pages go that the program does not write itself: the window layer's preview, system
// printer and text viewer; tests use a recording one.
class PageDevice {
 public:
  virtual ~PageDevice() = default;
  virtual rt::Status preview(const Pages& pages, const std::string& title) = 0;
  virtual rt::Status print(const Pages& pages, const std::string& printer, int copies) = 0;
  virtual void show_text_file(const std::filesystem::path& file) = 0;
};

struct ReportRequest {
  rt::Session* session = nullptr;
  lib::Messages* messages = nullptr;
  PageDevice* device = nullptr;
  // The caller's variables.
  std::string rpath, repof, range, pdest, msg;
  int lla = 1;
  // Where the kept variables go back to (the caller's scope).
  std::function<void(const std::string& name, const rt::Value& value)> hand_back;
  ModuleFunctions functions;             // the running module's own functions
  std::filesystem::path session_folder;  // where "in fisier text" writes <repof>.txt
  std::map<std::string, std::filesystem::path> port_map;  // station port -> device or file
  // The active window and the PDF settings.
  const shell::PrintWindow* window = nullptr;
  std::string pdf_path;                              // pdfsettings.pdf_path
  std::function<rt::Status(HPDF_Doc)> pdf_security;  // the PDF settings' security options
  // Before the PDF file is written: false leaves it unwritten (nothing printed, no error).
  std::function<bool(const std::filesystem::path&)> may_write;
  // After the PDF file was written.
  std::function<void(const std::filesystem::path&)> written;
  // For kinds that keep supplier product codes: the current supplier's code.
  std::optional<int64_t> supplier_code;
  int copies = 1;
  // A port's file is added to instead of replaced: the later copies of a print that runs once
  // per copy.
  bool port_append = false;
};

// What a run did, for the caller and the tests.
struct OutputResult {
  bool printed = false;
  std::filesystem::path file;  // the text or PDF file written, if any
  int pages = 0;
};

// The texts this module shows.
namespace text {
inline constexpr const char* kNoPdfPath =
    "Nu este configurat folderul pentru fisierele PDF (pdf_path)";
inline constexpr const char* kNoPdfFolder = "Folderul pentru fisierele PDF nu exista: ";
inline constexpr const char* kUnknownPort = "Portul imprimantei nu este configurat: ";
inline constexpr const char* kUnknownDestination = "Destinatia listarii nu este cunoscuta: ";
}  // namespace text

rt::Result<OutputResult> grepo(ReportRequest& request, std::string_view port = "win",
                               std::string_view printer = {}, std::string_view report_class = {});

enum class LisvAnswer { Closed, Printed, Failed };
// `why`, when given, receives the error of a failed run.
LisvAnswer lisv(ReportRequest& request, int button, std::string_view port = "win",
                std::string_view printer = {}, std::string_view report_class = {},
                std::optional<rt::Error>* why = nullptr);

// The supplier-code join the exporters read with, for a kind that keeps supplier codes.
std::string supplier_join(bool server, int64_t supplier_code);

}  // namespace output

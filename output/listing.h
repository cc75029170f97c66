// The listing dialogs' side of a report run. A dialog does not print: it hands a ListRequest
// (which layout, over which rows of which cursor, to which destination) to the ReportRun its
// creator gives, and shows the error that comes back.
//
// output::Lis (`lis`): the dialog " Listare " opened over the caller's variables: `rpath` and
// `repof` name the layout, `range` limits the rows, `lla` proposes the destination (1 "pe
// ecran": preview, 2 "la imprimanta": the printer without a last page eject, `msg` on the
// status line meanwhile, 3 "in fisier text": the text file named after the report). "Start"
// runs and leaves the dialog open; "Renunta" closes it.
//
// output::Lis1 (`lis1`): the listing dialog of the class-based windows. It takes its name as
// its own and makes its print settings `ps` (file "ps_<name>.xml"); its destination is
// `ps.lla`, its PDF and XLS choices `ps.topdf` / `ps.toxls`, offered for the screen and the
// printer only. A subclass fills the settings in dospeci() (on first showing) and prints in
// do_() (by "Start", which sets `sr` to 1); the plain do_() runs the report of `ps`.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "shell/settings/print_settings.h"

namespace output {

struct ListRequest {
  std::string rpath;  // the layouts' folder
  std::string repof;  // the layout's name
  std::string range;  // FOR / WHILE clause; empty: all rows
  std::string pdest;  // "prev", "noej to print", "to file"
  std::string port;
  std::string printer;
  std::string alias;  // the cursor printed; empty: the selected one
  bool topdf = false;
  bool toxls = false;
  shell::PrSettings* ps = nullptr;  // the dialog's print settings, when it has its own
};

using ReportRun = std::function<rt::Status(const ListRequest&)>;

// The destination words of an `lla` choice (1, 2, 3); "prev" for anything else.
std::string pdest_of(int lla);

// What `lis` reads of its caller.
struct LisCaller {
  std::string rpath, repof, range, msg;
  int lla = 1;
  std::string alias;
  std::string port = "win";
  std::string printer;
};

class Lis {
 public:
  Lis(LisCaller caller, ReportRun run, lib::Messages& messages);

  static constexpr const char* kCaption = " Listare ";
  int lla;  // the option group's choice
  int sr = 0;
  // "Start": runs the report to the chosen destination; false (told) when it failed.
  bool start();
  const LisCaller& caller() const { return caller_; }

 private:
  LisCaller caller_;
  ReportRun run_;
  lib::Messages& messages_;
};

// Runs `request`, with `msg` on the status line while printing, and shows a failure.
bool run_report(const ReportRun& run, const ListRequest& request, const std::string& msg,
                lib::Messages& messages);

class Lis1 {
 public:
  Lis1(std::string name, std::string cursor, std::string report_class,
       const shell::PrintContext& context, ReportRun run, lib::Messages& messages);
  virtual ~Lis1() = default;

  const std::string& name() const { return name_; }
  const std::string& cursor() const { return cursor_; }
  const std::string& report_class() const { return report_class_; }
  shell::PrSettings& ps() { return *ps_; }
  std::string msg;
  int sr = 0;

  // PDF and XLS are offered for the screen and the printer only; the choices stay stored
  // while the text file is chosen, and are not used then.
  bool exports_enabled() const { return ps_->lla == 1 || ps_->lla == 2; }
  void set_lla(int lla);

  // The first showing: dospeci() once.
  void activate();
  // "Start": sr = 1 and do_().
  bool start();

 protected:
  virtual void dospeci() {}
  virtual bool do_();
  // The request of the plain do_(): the settings' report over the dialog's cursor.
  ListRequest request();
  ReportRun run_;
  lib::Messages& messages_;

 private:
  std::string name_, cursor_, report_class_;
  std::unique_ptr<shell::PrSettings> ps_;
  bool activated_ = false;
};

}  // namespace output

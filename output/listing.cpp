/*
 * Turns the choices of the two listing dialogs into a ListRequest and passes it to the ReportRun
 * they were given. Both dialogs go through run_report, which handles the status line and shows a
 * failure. Lis takes its request from the caller's copied values, Lis1 from its print settings as
 * they stand when the run starts.
 */
#include "output/listing.h"

namespace output {

std::string pdest_of(int lla) {
  switch (lla) {
    case 2:
      // run_report recognises the printer by the words "to print" in this text.
      return "noej to print";
    case 3:
      return "to file";
    default:
      return "prev";
  }
}

bool run_report(const ReportRun& run, const ListRequest& request, const std::string& msg,
                lib::Messages& messages) {
  const bool printing = request.pdest.find("to print") != std::string::npos;
  if (printing && !msg.empty()) messages.ww(1, msg);
  // An empty run becomes an error status and is shown like any failed report.
  const rt::Status st = run ? run(request)
                            : rt::Status(rt::Error(rt::err::kFunctionArgument,
                                                   "Nu se poate lista: lipseste raportul"));
  // Comes before the failure check, so both outcomes pass through it.
  if (printing && !msg.empty()) messages.ww(0);
  if (!st) {
    messages.msgbox("-!!!- ", {st.error().message});
    return false;
  }
  return true;
}

Lis::Lis(LisCaller caller, ReportRun run, lib::Messages& messages)
    : lla(caller.lla), caller_(std::move(caller)), run_(std::move(run)), messages_(messages) {}

bool Lis::start() {
  sr = 1;
  ListRequest r;
  r.rpath = caller_.rpath;
  r.repof = caller_.repof;
  r.range = caller_.range;
  // Uses the dialog's own lla, which may have changed since the caller proposed it.
  r.pdest = pdest_of(lla);
  r.port = caller_.port;
  r.printer = caller_.printer;
  r.alias = caller_.alias;
  return run_report(run_, r, caller_.msg, messages_);
}

Lis1::Lis1(std::string name, std::string cursor, std::string report_class,
           const shell::PrintContext& context, ReportRun run, lib::Messages& messages)
    : run_(std::move(run)),
      messages_(messages),
      name_(std::move(name)),
      cursor_(std::move(cursor)),
      report_class_(std::move(report_class)),
      ps_(std::make_unique<shell::PrSettings>(name_, context)) {}

void Lis1::set_lla(int lla) { ps_->lla = lla; }

void Lis1::activate() {
  if (activated_) return;
  // Set before dospeci(), so a nested activate() returns at once.
  activated_ = true;
  dospeci();
}

bool Lis1::start() {
  sr = 1;
  return do_();
}

ListRequest Lis1::request() {
  ListRequest r;
  r.rpath = ps_->rpath();
  r.repof = ps_->repof();
  r.range = ps_->range;
  r.pdest = pdest_of(ps_->lla);
  r.port = ps_->port();
  r.alias = cursor_;
  r.topdf = exports_enabled() && ps_->topdf();
  r.toxls = exports_enabled() && ps_->toxls();
  // Lent, not owned: the pointer is valid only while this dialog lives.
  r.ps = ps_.get();
  return r;
}

bool Lis1::do_() { return run_report(run_, request(), msg, messages_); }

}  // namespace output

/*
 * Shows one listing modally: the listing object and its window are locals, which is enough because
 * exec() returns only once the window is closed.
 */
#include "ui/stockreports/balance_windows/report_listing.h"

#include "ui/output/listing_window.h"

namespace stockui {

void show_report_listing(const std::string& rpath, const output::ReportRun& report,
                         lib::Messages& messages, const std::string& repof,
                         const std::string& range, const std::string& alias, QWidget* parent) {
  output::LisCaller caller;
  caller.rpath = rpath;
  caller.repof = repof;
  caller.range = range;
  caller.msg = "Listare...";
  caller.lla = 1;
  caller.alias = alias;
  output::Lis lis(caller, report, messages);
  ui::LisWindow w(lis, parent);
  w.exec();
}

}  // namespace stockui

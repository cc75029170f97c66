// The listing dialog of a stock report over its result cursor: the layout `repof` of the report
// folder, the rows `range` lets through ("FOR ..."; empty: all), with "Listare..." shown while
// the rows are read.
#pragma once

#include <string>

#include "lib/messages/messages.h"
#include "output/listing.h"

class QWidget;

namespace stockui {

void show_report_listing(const std::string& rpath, const output::ReportRun& report,
                         lib::Messages& messages, const std::string& repof,
                         const std::string& range, const std::string& alias, QWidget* parent);

}  // namespace stockui

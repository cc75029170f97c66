/*
 * Joins rpath, the trimmed name and ".rlx" without adding a separator, then asks the loaded
 * layout; a blank name loads nothing.
 */
#include "printing/reports/winrepo.h"

#include <string>

#include "lib/values/text_helpers.h"
#include "output/report_layout.h"

namespace printing {

bool winrepo(std::string_view rpath, std::string_view repof) {
  const std::string name = lib::trimmed(repof);
  if (name.empty()) return false;
  auto layout = output::ReportLayout::load(std::string(rpath) + name + ".rlx");
  return layout && layout->graphical();
}

}  // namespace printing

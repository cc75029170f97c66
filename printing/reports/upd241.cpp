/*
 * Adds two payment fields to the summary band of a layout file. upd241() loads the layout, asks
 * prints() for each expression whether some field has it already, and places the missing ones
 * below the band's lowest object. The file is saved once, after both, so an error on the way
 * leaves it unwritten by this code.
 */
#include "printing/reports/upd241.h"

#include <algorithm>
#include <string>

#include "lib/values/text_helpers.h"
#include "output/report_layout.h"
#include "runtime/value/ascii.h"

namespace printing {
namespace {

// One printed line: 0.18 inch in a graphical layout, one line in a character-mode one.
constexpr int kGraphicalLine = 1800;

// A form for comparison only, so spacing and case do not cause a second copy; the layout's own
// text is untouched.
std::string squeezed(std::string_view expr) {
  std::string out;
  for (char c : expr) {
    if (c != ' ' && c != '\t') out += c;
  }
  return rt::ascii_lower(out);
}

bool prints(const output::ReportLayout& layout, std::string_view expr) {
  const std::string want = squeezed(expr);
  for (const output::Band& b : layout.bands()) {
    for (const output::LayoutObject& o : b.objects) {
      if (o.kind == output::ObjectKind::Field && squeezed(o.expr) == want) return true;
    }
  }
  return false;
}

// The reference points into the band vector and holds only until another band is added.
output::Band& summary_band(output::ReportLayout& layout) {
  auto& bands = layout.bands();
  auto it = std::find_if(bands.begin(), bands.end(),
                         [](const output::Band& b) { return b.type == output::BandType::Summary; });
  if (it != bands.end()) return *it;
  output::Band b;
  b.type = output::BandType::Summary;
  bands.push_back(std::move(b));
  return bands.back();
}

}  // namespace

rt::Result<int> upd241(const std::filesystem::path& file) {
  auto loaded = output::ReportLayout::load(file);
  if (!loaded) return loaded.error();
  output::ReportLayout& layout = *loaded;
  int added = 0;
  for (std::string_view expr : {kTvalaincField, kIncTxtField}) {
    if (prints(layout, expr)) continue;
    output::Band& band = summary_band(layout);
    // Recomputed for each field, so the second lands under the first: objects ending at 1800 and
    // 2000 put them at 2000 and 3800.
    int bottom = 0;
    for (const output::LayoutObject& o : band.objects) bottom = std::max(bottom, o.y + o.h);
    output::LayoutObject f;
    f.kind = output::ObjectKind::Field;
    f.expr = std::string(expr);
    f.type = 'c';
    f.stretch = true;
    f.x = 0;
    f.y = bottom;
    f.h = layout.graphical() ? kGraphicalLine : 1;
    // The lower bound keeps the width positive when the left margin takes up the page.
    f.w = std::max(layout.page_width() - layout.header().left, f.h);
    f.font.size = 9;
    band.objects.push_back(std::move(f));
    // `f` has been moved from, so its height is read from the band. The band only grows, here from
    // 2500 to 5600 after both fields.
    band.height = std::max(band.height, bottom + band.objects.back().h);
    ++added;
  }
  if (added == 0) return 0;
  if (auto st = layout.save(file); !st) return st.error();
  return added;
}

rt::Result<int> upd241(std::string_view rpath, std::string_view rfile) {
  return upd241(std::filesystem::path(std::string(rpath) + lib::trimmed(rfile) + ".rlx"));
}

}  // namespace printing

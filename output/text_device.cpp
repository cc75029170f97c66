#include "output/text_device.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "output/font_metrics.h"

namespace output {

namespace {

constexpr int kUnitsPerColumn = 1000;  // 10 characters to the inch
constexpr int kUnitsPerLine = 1667;    // 6 lines to the inch

}  // namespace

std::string render_text(const Pages& pages, bool eject, int columns) {
  std::string out;
  for (size_t p = 0; p < pages.pages.size(); ++p) {
    std::map<int, std::u32string> lines;
    int width =
        pages.graphical ? (columns > 0 ? columns : pages.width / kUnitsPerColumn) : pages.width;
    if (width <= 0) width = 80;
    // Graphical rows map to the nearest line below, each distinct row to a line of its own,
    // so that close rows never print over each other.
    std::map<int, int> line_of;
    if (pages.graphical) {
      for (const PageText& t : pages.pages[p].texts) line_of[t.y] = 0;
      int previous = -1;
      for (auto& [y, line] : line_of) {
        line = std::max(y / kUnitsPerLine, previous + 1);
        previous = line;
      }
    }
    for (const PageText& t : pages.pages[p].texts) {
      const int line = pages.graphical ? line_of[t.y] : t.y;
      const int col = pages.graphical ? t.x / kUnitsPerColumn : t.x;
      int box = pages.graphical ? t.w / kUnitsPerColumn : t.w;
      if (line < 0 || col < 0 || col >= width) continue;
      std::u32string text = decode_utf8(t.text);
      if (t.align != Align::Left)
        while (!text.empty() && text.front() == U' ') text.erase(text.begin());
      if (box <= 0) box = static_cast<int>(text.size());
      // Character-mode boxes are columns and cut their text; a graphical text, set in a
      // proportional font, is kept whole and only the line's end cuts it.
      if (!pages.graphical && static_cast<int>(text.size()) > box)
        text.resize(static_cast<size_t>(box));
      int at = col;
      const int room = std::max(0, box - static_cast<int>(text.size()));
      if (t.align == Align::Right) at += room;
      if (t.align == Align::Center) at += room / 2;
      if (at >= width) continue;
      if (at + static_cast<int>(text.size()) > width)
        text.resize(static_cast<size_t>(std::max(0, width - at)));
      std::u32string& l = lines[line];
      if (l.size() < static_cast<size_t>(at) + text.size())
        l.resize(static_cast<size_t>(at) + text.size(), U' ');
      std::copy(text.begin(), text.end(), l.begin() + at);
    }
    const int last = lines.empty() ? -1 : lines.rbegin()->first;
    for (int i = 0; i <= last; ++i) {
      auto it = lines.find(i);
      if (it != lines.end()) {
        std::u32string l = it->second;
        while (!l.empty() && l.back() == U' ') l.pop_back();
        out += encode_utf8(l);
      }
      out += "\r\n";
    }
    if (eject || p + 1 < pages.pages.size()) out += '\f';
  }
  return out;
}

rt::Status write_text_file(const std::filesystem::path& file, const Pages& pages, bool eject,
                           rt::CodePage page, int columns) {
  const std::string bytes = rt::cp::from_utf8(render_text(pages, eject, columns), page);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  if (!out)
    return rt::Error(rt::err::kFileAccessDenied,
                     fmt::format("Fisierul {} nu se poate scrie", file.string()));
  return {};
}

}  // namespace output

#include "ui/base/dialogs/message_layout.h"

#include <algorithm>
#include <cmath>

#include "runtime/value/blanks.h"

namespace ui {
namespace {

// The greatest field length n (the text followed by blanks) whose width stays within `limit`;
// never less than the text itself.
int field_length(std::string_view text, double limit, const TextWidth& width) {
  std::string s(text);
  while (width(s + ' ') <= limit) s += ' ';
  return static_cast<int>(s.size());
}

std::string centred_in(std::string_view text, int field, int* lead = nullptr) {
  int len = static_cast<int>(text.size());
  int pad = std::max(0, field - len);
  int left = pad / 2;
  if (lead) *lead = left;
  return std::string(left, ' ') + std::string(text) + std::string(pad - left, ' ');
}

std::string caption_for(std::string_view title, double box_width, const TextWidth& width) {
  std::string s = std::string(title) + "12345";
  while (1.5 * width(s + ' ') <= box_width) s += ' ';
  int field = static_cast<int>(s.size());
  return "    " + centred_in(title, field);
}

}  // namespace

std::string nuda_unbreak(std::string_view msg, int cols) {
  std::string out;
  int i = 0;
  size_t pos = 0;
  while (true) {
    size_t br = msg.find("\r\n", pos);
    if (br == std::string_view::npos) {
      out.append(msg.substr(pos));
      break;
    }
    out.append(msg.substr(pos, br - pos));
    ++i;
    int target = cols * i;  // characters before the start of row i + 1
    if (static_cast<int>(out.size()) < target) out.append(target - out.size(), ' ');
    pos = br + 2;
  }
  return out;
}

std::vector<std::string> wrap_rows(std::string_view text, int rows, int width) {
  std::vector<std::string> out;
  while (static_cast<int>(out.size()) < rows && !text.empty()) {
    if (static_cast<int>(text.size()) <= width) {
      out.emplace_back(text);
      text = {};
      break;
    }
    std::string_view head = text.substr(0, width);
    size_t blank = head.find_last_of(' ');
    size_t cut = blank == std::string_view::npos ? width : blank + 1;
    out.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
  }
  out.resize(rows);
  return out;
}

std::string centred(std::string_view text, int width) {
  return centred_in(rt::trim_blanks(text), width);
}

int msgbox_style(std::string_view title) {
  if (title.find('?') != std::string_view::npos) {
    return kMbYesNo + kMbIconQuestion + kMbDefButton2;
  }
  if (title.find('!') != std::string_view::npos) return kMbIconStop;
  return kMbIconInformation;
}

BoxLayout msgbox_layout(std::string_view title, const std::vector<std::string>& lines,
                        const TextWidth& width) {
  double w = 1.5 * width(std::string(title) + "12345");
  for (const auto& l : lines) w = std::max(w, width(l));
  BoxLayout box;
  bool first = true;
  for (const auto& l : lines) {
    if (l.empty()) continue;
    if (!first) box.text += '\r';
    first = false;
    if (l.starts_with("\\l")) continue;
    box.text += centred_in(l, field_length(l, w, width));
  }
  box.caption = caption_for(title, w, width);
  box.style = msgbox_style(title);
  return box;
}

BoxLayout msgbox1_layout(std::string_view title, const std::vector<std::string>& lines,
                         const TextWidth& width) {
  constexpr int kIndent = 12;
  double w = 0;
  for (const auto& l : lines) w = std::max(w, width(l));
  w += 1.5 * kIndent;
  w = std::max(w, 1.5 * width(std::string(title) + "12345"));
  BoxLayout box;
  bool first = true;
  for (const auto& l : lines) {
    if (l.empty()) continue;
    if (!first) box.text += '\r';
    first = false;
    if (l.starts_with("\\l")) continue;
    int lead = 0;
    std::string c = centred_in(l, field_length(l, w - kIndent, width), &lead);
    int cut = std::min(kIndent, std::max(lead, 1) - 1);
    box.text += c.substr(cut);
  }
  box.caption = caption_for(title, w, width);
  box.style = kMbYesNo + kMbIconStop + kMbDefButton2;
  return box;
}

}  // namespace ui

/*
 * Turns a comma list of control sources and one of descriptions into two vectors matched by
 * position, and keeps an index and a direction into them. Setting the contents starts at index 0
 * and pads the descriptions; click() then moves the index, and the texts, picture and marks are
 * worked out afresh from that state on each call.
 */
#include "ui/result/memo_cycle.h"

#include <algorithm>

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace ui {

namespace {

// A blank list gives no items, but an empty item between commas is kept, so "a,,b" gives three and
// later positions still match the other list.
std::vector<std::string> items(std::string_view list) {
  std::vector<std::string> out;
  if (rt::trim_blanks(list).empty()) return out;
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(',', start);
    out.emplace_back(rt::trim_blanks(list.substr(start, comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace

MemoCycle::MemoCycle(std::string cs_list, std::string descr_list)
    : descr_list_(std::move(descr_list)) {
  cdescr_ = items(descr_list_);
  if (!cs_list.empty()) set_cs_list(cs_list, true);
}

// An unchanged list returns early and keeps the index, unless forced. The padding is written back
// to descr_list_, so it stays there for later lists.
void MemoCycle::set_cs_list(std::string_view v, bool forced) {
  if (!forced && v == cs_list_) return;
  csi_ = 0;
  ccs_ = items(v);
  cdescr_ = items(descr_list_);
  if (ccs_.size() > cdescr_.size()) {
    std::string padded = descr_list_;
    for (size_t i = cdescr_.size(); i < ccs_.size(); ++i) padded += ",-";
    set_descr_list(padded);
  }
  cs_list_ = std::string(v);
  if (!ccs_.empty()) set_csi(csi_);
}

void MemoCycle::set_descr_list(std::string_view v) {
  descr_list_ = std::string(v);
  cdescr_ = items(v);
}

void MemoCycle::set_csi(int i) {
  // Must come first: without contents the upper bound would be -1, below the lower one, which
  // std::clamp does not allow.
  if (ccs_.empty()) return;
  csi_ = std::clamp(i, 0, static_cast<int>(ccs_.size()) - 1);
}

std::string MemoCycle::cs() const {
  return ccs_.empty() ? std::string() : ccs_[static_cast<size_t>(csi_)];
}

void MemoCycle::click() {
  const int k = static_cast<int>(ccs_.size());
  if (k == 0) return;
  // Adding k before the second remainder keeps the index in range when the sum is negative: -1
  // with k = 3 gives 2.
  set_csi(((csi_ + direction_) % k + k) % k);
  if (csi_ == k - 1) direction_ = -1;
  // Tested last so that a single content, both first and last, ends with direction 1.
  if (csi_ == 0) direction_ = 1;
}

std::string MemoCycle::caption_tooltip(std::string_view caption_text) const {
  const size_t i = static_cast<size_t>(csi_);
  return std::string(caption_text) + " (" + (i < cdescr_.size() ? cdescr_[i] : "") + ")";
}

std::string MemoCycle::button_status_text() const {
  std::string out;
  for (size_t i = 0; i < ccs_.size(); ++i) {
    const std::string& c = ccs_[i];
    const size_t dot = c.find('.');
    // The part after the first dot names the field, so "m.nota" gives NOTA; a name without a dot
    // is used whole.
    const std::string field = rt::ascii_upper(dot == std::string::npos ? c : c.substr(dot + 1));
    out += field + ": <" + (i < cdescr_.size() ? cdescr_[i] : "") + "> | ";
  }
  return out;
}

std::string MemoCycle::picture(std::string_view file) const {
  std::string f(file);
  const std::string lower = rt::ascii_lower(f);
  const std::string word = direction_ < 0 ? "back" : "forward";
  for (std::string_view old : {"forward", "back"}) {
    // Searched in the lower-case copy, so "Forward" matches too; the first match is replaced, and
    // a name with neither word comes back unchanged.
    const size_t at = lower.find(old);
    if (at != std::string::npos) return f.replace(at, old.size(), word);
  }
  return f;
}

// The result has kMarks entries whatever the number of contents; a content past the third gets no
// mark, and a missing text counts as a blank one.
std::vector<bool> MemoCycle::marks(
    const std::function<std::optional<std::string>(const std::string&)>& text_of) const {
  std::vector<bool> out(kMarks, false);
  for (size_t i = 0; i < out.size() && i < ccs_.size(); ++i) {
    const auto t = text_of(ccs_[i]);
    out[i] = t && !rt::trim_blanks(*t).empty();
  }
  return out;
}

int help_pane_text_width(int main_width, int window_width) {
  return std::max(0, main_width - (window_width - 10) - 20);
}

}  // namespace ui

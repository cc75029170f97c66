// ui::MemoCycle: the rules of the captioned memo box cedb1 that shows one of several texts at
// a time (cs_list, with their descriptions descr_list) and cycles through them with a small
// button, back and forth: with three contents the shown index runs 0, 1, 2, 1, 0, 1, ... A
// coloured mark per content says which of them hold text. A descriptions list shorter than the
// contents is padded with "-". The window binds the edit box to cs() and shows the rest.
//
// help_pane_text_width: the width the help pane cntnhlp gives its text when it opens.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class MemoCycle {
 public:
  static constexpr int kMarks = 3;  // black, brown, blue

  explicit MemoCycle(std::string cs_list = "m.nota,m.notam",
                     std::string descr_list = "sir de 69 caractere,text");

  void set_cs_list(std::string_view v, bool forced = false);
  void set_descr_list(std::string_view v);
  const std::string& cs_list() const { return cs_list_; }
  const std::string& descr_list() const { return descr_list_; }
  const std::vector<std::string>& contents() const { return ccs_; }

  int csi() const { return csi_; }
  void set_csi(int i);
  int direction() const { return direction_; }
  void set_direction(int d) { direction_ = d < 0 ? -1 : 1; }
  // The control source shown; empty without contents.
  std::string cs() const;
  // The cycle button clicked.
  void click();

  bool caption_visible() const { return !ccs_.empty(); }
  bool button_visible() const { return ccs_.size() >= 2; }
  // The caption box's tool tip for its text.
  std::string caption_tooltip(std::string_view caption_text) const;
  // The cycle button's status bar text: "FIELD: <description> | " per content.
  std::string button_status_text() const;
  // The button's picture for the direction: "forward" or "back" in `file` replaced.
  std::string picture(std::string_view file) const;
  // Mark i (0-based) is visible when content i exists and its text (text_of) is not empty.
  std::vector<bool> marks(
      const std::function<std::optional<std::string>(const std::string&)>& text_of) const;

 private:
  std::string cs_list_;
  std::string descr_list_;
  std::vector<std::string> ccs_;
  std::vector<std::string> cdescr_;
  int csi_ = 0;
  int direction_ = 1;
};

// The help pane's text width on opening: max(0, main width - (window width - 10) - 20).
int help_pane_text_width(int main_width, int window_width);

}  // namespace ui

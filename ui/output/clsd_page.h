// ui::ClsdPage: the balance boxes of a document header page as output::Clsd colours them.
// A box is the page's line edit or label whose object name is one of vfclsd_lst (any case);
// a line edit is bound to its value, which is empty when it holds no text or a number equal
// to 0; a label is bound to nothing. The colour is the box's text colour.
#pragma once

#include <QWidget>

#include "output/clsd.h"

namespace ui {

class ClsdPage : public output::BalancePage {
 public:
  ClsdPage(QWidget& page, bool header_page, bool document_new)
      : page_(page), header_(header_page), new_(document_new) {}

  bool is_header_page() const override { return header_; }
  bool document_is_new() const override { return new_; }
  bool has_box(std::string_view name) const override { return find(name) != nullptr; }
  std::optional<bool> box_empty(std::string_view name) const override;
  void set_box_color(std::string_view name, output::Rgb color) override;

  // The box of that name (any case), or nullptr.
  QWidget* find(std::string_view name) const;

 private:
  QWidget& page_;
  bool header_;
  bool new_;
};

}  // namespace ui

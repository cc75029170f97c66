// ui::Edb: the base edit box (several lines). While it has focus it shows its designed colours;
// without focus its text is lighter by 65 and its background darker by 15 in each component.
// It writes its text into the control source when the user leaves it; with maxchar > 0 a
// longer text is first cut to maxchar characters and the status line says so.
#pragma once

#include <QPlainTextEdit>
#include <optional>

#include "ui/base/display/colour.h"
#include "ui/base/forms/bound.h"

namespace ui {

class Edb : public QPlainTextEdit, public Bound {
 public:
  explicit Edb(QWidget* parent = nullptr);

  void refresh() override;
  // The designed colours (those shown with focus); the unfocused ones follow from them.
  void set_colours(Colour text, Colour back);
  Colour forecolorgf = rgb(0, 0, 0), backcolorgf = rgb(255, 255, 255);
  int maxchar = 0;
  // How much lighter the text is without focus; a disabled text colour (none: the style's).
  int lf_text_offset = 65;
  std::optional<Colour> dforecolor;
  Colour forecolorlf() const { return col_add(forecolorgf, lf_text_offset); }
  Colour backcolorlf() const { return unfocused_back(backcolorgf); }

 protected:
  QWidget* widget() override { return this; }
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void apply(Colour text, Colour back);
  rt::Value like_;
};

}  // namespace ui

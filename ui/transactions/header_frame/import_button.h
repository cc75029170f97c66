// ui::ImportButton and ui::RelvoButton: the push buttons a header page places for its
// HeaderImport ("IMPORT") and, on page 6, its RelvoImport ("relvo"). They bind and forward:
// a left click presses the logic, a right click opens its settings (conf_bvsettings) as the
// logic allows, and the page's activation hands them what their enabled state depends on.
// The "IMPORT" caption is grey (RGB 188, 188, 188) while the companion program is not found.
// During a correction the "IMPORT" button takes neither a click nor the focus: the focus goes
// back where it came from and the status line says why.
#pragma once

#include <QColor>
#include <QPushButton>

#include "ui/transactions/header_frame/header_import.h"
#include "ui/transactions/lines/traut_page.h"

namespace ui {

class ImportButton : public QPushButton {
 public:
  ImportButton(HeaderImport& logic, QWidget* parent = nullptr);

  HeaderImport& logic() { return logic_; }
  // The page's activation (and a change of the automatic mode): the enabled state.
  void activate(const ImportEnabling& e);
  // A change of the header frame's automatic mode: on page 3 the button follows it.
  void automatic_mode(bool on);
  // The settings window opened by a right click; by default conf_bvsettings over the window.
  std::function<void(shell::BvChild&)> open_settings;
  void right_click();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void show_cfgok();

  HeaderImport& logic_;
  QColor forecolor_;  // the caption colour while the program is found
};

class RelvoButton : public QPushButton {
 public:
  RelvoButton(RelvoImport& logic, QWidget* parent = nullptr);

  RelvoImport& logic() { return logic_; }
  // Enabled on a new document exactly when it is not corrected; no focus on an existing one.
  void activate(const ImportEnabling& e);
  std::function<void(shell::BvChild&)> open_settings;
  void right_click();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  RelvoImport& logic_;
};

// The hand-over on the automatic-lines page (once the lines page frame shows it): its changed
// and blocked marks cleared, the title in white, and the page activated, which builds its grid
// again over the work table.
void show_import_on(TrautPage& page, const ImportHandover& handover);

}  // namespace ui

/*
 * Edits the grid's screen settings in a modal dialog and writes them back to the form set when it
 * ends on Ok. The widgets are only a view: handlers pass input to the shared GridScreenConfig, and
 * show_values paints the boxes from it again. That config is built from the form set before the
 * window opens, so until Ok nothing reaches the form set's values. grid_config runs the dialog,
 * then brings the caller's two buttons up to date.
 */
#include "ui/transactions/lines/grid_screen_config_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/base/display/qt_text.h"

namespace ui_tr {

using ui::child;
using ui::to_q;

GridScreenConfigWindow::GridScreenConfigWindow(trans::GridScreenConfig& config,
                                               lib::Messages& messages, QWidget* parent)
    : QDialog(parent), config_(config), messages_(messages) {
  setObjectName("frmgtcfg");
  setWindowTitle(to_q(trans::kConfigurareEcranCaption));
  setModal(true);
  auto* grid = child<QGridLayout>(this);
  auto* label = child<QLabel>(to_q(trans::kDupaData), this);
  date_ = child<QLineEdit>(this);
  date_->setObjectName("dat1");
  date_->setToolTip(to_q(trans::kDupaDataTip));
  label->setToolTip(to_q(trans::kDupaDataTip));
  grid->addWidget(label, 0, 0);
  grid->addWidget(date_, 0, 1);
  auto* reverse = child<QCheckBox>(to_q(trans::kOrdineInversa), this);
  reverse->setObjectName("ordine_inversa");
  reverse->setEnabled(false);
  indexat_ = child<QCheckBox>(to_q(trans::kIndexat), this);
  indexat_->setObjectName("indexat");
  indexat_->setStatusTip(to_q(trans::kIndexatStatus));
  ascunde_ = child<QCheckBox>(to_q(trans::kAscunde), this);
  ascunde_->setObjectName("ascunde");
  ascunde_->setStatusTip(to_q(trans::kAscundeStatus));
  grid->addWidget(reverse, 1, 0, 1, 2);
  grid->addWidget(indexat_, 2, 0, 1, 2);
  grid->addWidget(ascunde_, 3, 0, 1, 2);
  auto* row = child<QHBoxLayout>();
  grid->addLayout(row, 4, 0, 1, 2);
  auto add = [&](const char* name, std::string_view text) {
    auto* b = child<QPushButton>(ui::caption(text), this);
    b->setObjectName(name);
    // QDialog would otherwise let Return in the date field press a button; here Return only
    // finishes the edit.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
  };
  QPushButton* ok = add("ok", "\\<Ok");
  QPushButton* cancel = add("renunta", "\\<Renunta");
  QPushButton* implicit = add("implicit", "\\<Implicit");

  // Return in an unedited field emits editingFinished too, so the modified flag decides whether
  // there is anything to take.
  connect(date_, &QLineEdit::editingFinished, this, [this] {
    if (date_->isModified()) take_date();
  });
  connect(indexat_, &QCheckBox::toggled, this, [this](bool on) { config_.reindtran = on; });
  // Bound to clicked, not toggled, because show_values calls setChecked and must not run
  // ascunde_click again. A date still being typed is taken first, so the year moves on the new
  // date; `on` keeps the user's choice even though take_date repaints the box.
  connect(ascunde_, &QCheckBox::clicked, this, [this](bool on) {
    if (date_->isModified()) take_date();
    config_.ascunde_click(on);
    show_values();
  });
  connect(implicit, &QPushButton::clicked, this, [this] {
    config_.implicit();
    show_values();
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    // A refused date keeps the window open, with result_ still empty.
    if (date_->isModified() && !take_date()) return;
    result_ = config_.ok();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  show_values();
}

QCheckBox* GridScreenConfigWindow::check(const char* name) const {
  return findChild<QCheckBox*>(name);
}

QPushButton* GridScreenConfigWindow::button(const char* name) const {
  return findChild<QPushButton*>(name);
}

// Repaints in both cases: an accepted date appears in the config's own format, a refused one gives
// way to the date held before.
bool GridScreenConfigWindow::take_date() {
  const bool taken = config_.set_dat1_text(ui::from_q(date_->text()));
  if (!taken) messages_.warn(trans::kDataGresita);
  show_values();
  if (!taken) date_->setFocus();
  return taken;
}

void GridScreenConfigWindow::show_values() {
  date_->setText(to_q(config_.dat1_text()));
  date_->setModified(false);
  indexat_->setChecked(config_.reindtran);
  ascunde_->setChecked(config_.frmgt_hide);
}

std::optional<trans::GridScreenOptions> grid_screen_config(trans::FormSetValues& values,
                                                           rt::Date today,
                                                           const rt::Settings& settings,
                                                           lib::Messages& messages,
                                                           QWidget* parent) {
  trans::GridScreenConfig config(trans::grid_screen_options(values, today, settings), today,
                                 settings);
  GridScreenConfigWindow w(config, messages, parent);
  w.exec();
  // result() here is the window's own optional, which hides QDialog's integer result code.
  if (w.result()) trans::set_grid_screen_options(values, *w.result());
  return w.result();
}

void grid_config(trans::FormSetValues& values, rt::Date today, const rt::Settings& settings,
                 lib::Messages& messages, QAbstractButton* config_button,
                 QAbstractButton* refresh_button, QWidget* parent) {
  // The outcome is not needed: the status text is read from `values` again, and the refresh runs
  // after Renunta as well.
  grid_screen_config(values, today, settings, messages, parent);
  if (config_button) {
    config_button->setStatusTip(
        to_q(trans::config_button_status(trans::grid_screen_options(values, today, settings))));
  }
  if (refresh_button) refresh_button->click();
}

}  // namespace ui_tr

// ui::LisWindow and ui::Lis1Window: the windows " Listare " of output::Lis and output::Lis1.
// An option group of three choices ("pe ecran", "la imprimanta", "in fisier text") bound to
// the destination, "Start" (the default button) and "Renunta". LisWindow's "Start" runs and
// leaves the window open, its "Renunta" closes it. Lis1Window adds the "PDF" and "XLS" boxes
// bound to ps.topdf / ps.toxls, enabled for the screen and the printer only; its first
// showing runs dospeci, its "Renunta" hides it, and when it hides with `akgo` the focus goes
// back to `ak`.
#pragma once

#include <QDialog>
#include <QPointer>
#include <array>

#include "output/listing.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace ui {

class LisWindow : public QDialog {
 public:
  LisWindow(output::Lis& lis, QWidget* parent = nullptr);
  QRadioButton* choice(int lla) const { return choices_[static_cast<size_t>(lla - 1)]; }
  QPushButton* start() const { return start_; }
  QPushButton* cancel() const { return cancel_; }

 private:
  output::Lis& lis_;
  std::array<QRadioButton*, 3> choices_{};
  QPushButton* start_;
  QPushButton* cancel_;
};

class Lis1Window : public QDialog {
 public:
  Lis1Window(output::Lis1& lis1, QWidget* parent = nullptr);
  QRadioButton* choice(int lla) const { return choices_[static_cast<size_t>(lla - 1)]; }
  QCheckBox* pdf() const { return pdf_; }
  QCheckBox* xls() const { return xls_; }
  QPushButton* start() const { return start_; }
  QPushButton* cancel() const { return cancel_; }

  bool akgo = false;
  QPointer<QWidget> ak;  // the control that had the focus before

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void show_choice();
  output::Lis1& lis1_;
  std::array<QRadioButton*, 3> choices_{};
  QCheckBox* pdf_;
  QCheckBox* xls_;
  QPushButton* start_;
  QPushButton* cancel_;
};

}  // namespace ui

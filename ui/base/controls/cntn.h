// Labels and containers. ui::Lbl is the base label (it shows its parent's background);
// ui::Cntn a container without a border in its parent's background; ui::Cfrm two label and
// text box pairs; ui::CDanu the yes/no row: a caption box and the options "da" (1) and "nu"
// (2) bound to `cs`, 0 for no choice, which a double click on the caption restores.
#pragma once

#include <QFrame>
#include <QLabel>
#include <string>

namespace ui {

class Tb;
class Optg;

class Lbl : public QLabel {
 public:
  explicit Lbl(const QString& text = "Lbl1", QWidget* parent = nullptr);
  bool noresize = false;
};

class Cntn : public QFrame {
 public:
  explicit Cntn(QWidget* parent = nullptr);
};

class Cfrm : public Cntn {
 public:
  explicit Cfrm(QWidget* parent = nullptr);
  Lbl* lbl1;
  Tb* tb1;
  Lbl* lbl2;
  Tb* tb2;
};

class CDanu : public Cntn {
 public:
  CDanu(const std::string& caption, const std::string& cs, QWidget* parent = nullptr);
  Tb* tb;
  Optg* optg1;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
};

}  // namespace ui

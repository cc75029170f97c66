// ui::Wsql (`wsql`): the read-only viewer of a command text. One modal window captioned
// " Cod sursa " that can be minimised and maximised but not closed from its title bar: the
// text of `sel_cmd` in a read-only box (Tab moves the focus, it inserts nothing) and the
// default button "Ok" (hot key O), which ends it. Whoever opens it gives the text.
#pragma once

#include <QDialog>
#include <string>

#include "runtime/value/codepage.h"

class QPlainTextEdit;
class QPushButton;

namespace ui {

class Wsql : public QDialog {
 public:
  explicit Wsql(const std::string& sel_cmd, rt::CodePage page = rt::CodePage::Cp1250,
                QWidget* parent = nullptr);
  QPlainTextEdit* edit1() const { return edit_; }
  QPushButton* ok() const { return ok_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QPlainTextEdit* edit_;
  QPushButton* ok_;
  bool ending_ = false;
};

// Shows the text modally until "Ok".
void wsql(const std::string& sel_cmd, rt::CodePage page = rt::CodePage::Cp1250,
          QWidget* parent = nullptr);

}  // namespace ui

#include "ui/shell/operation_password_windows.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "runtime/value/blanks.h"
#include "ui/base/display/qt_text.h"

namespace ui {
namespace {

QPushButton* button(QWidget* parent, const char* name, const char* text) {
  auto* b = child<QPushButton>(caption(text), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

// "#" for every character of a password box.
constexpr const char* kHashes = "lineedit-password-character: 35;";

// The firm name centred in 35 characters.
std::string centred(std::string_view text, size_t width = 35) {
  std::string t(rt::trim_blanks(text));
  if (t.size() >= width) return t.substr(0, width);
  const size_t left = (width - t.size()) / 2;
  return std::string(left, ' ') + t + std::string(width - t.size() - left, ' ');
}

// Forwards the focus of one box of the start screen to the boxes' rules.
class BoxFocus : public QObject {
 public:
  BoxFocus(QLineEdit* box, int n, shell::PasswfsBoxes& boxes, QLineEdit* first)
      : QObject(box), box_(box), n_(n), boxes_(boxes), first_(first) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) {
      if (!boxes_.enter(n_)) {
        first_->setFocus();
        return true;
      }
      box_->setText(to_q(boxes_.shows(n_)));
    } else if (e->type() == QEvent::FocusOut) {
      boxes_.leave();
      box_->setText(to_q(boxes_.shows(n_)));
    }
    return false;
  }

 private:
  QLineEdit* box_;
  int n_;
  shell::PasswfsBoxes& boxes_;
  QLineEdit* first_;
};

}  // namespace

std::string QtPasswWindow::passw(const shell::PasswRequest& request,
                                 const std::function<bool(std::string_view)>& accepts) {
  QDialog d(parent_,
            Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  d.setObjectName("passw");
  d.setWindowTitle(to_q(request.title));
  d.setModal(true);
  auto* who = child<QLineEdit>(to_q(shell::passw_who(request.level)), &d);
  who->setObjectName("passw_who");
  who->setReadOnly(true);
  who->setFocusPolicy(Qt::NoFocus);
  auto* label = child<QLabel>(to_q("Parola:"), &d);
  label->setObjectName("passw_label");
  auto* box = child<QLineEdit>(&d);
  box->setObjectName("passw_box");
  box->setEchoMode(QLineEdit::Password);
  box->setStyleSheet(kHashes);
  auto* ok = button(&d, "passw_ok", "\\<Ok");
  ok->setDefault(true);
  if (request.remember) {
    QPalette p = d.palette();
    p.setColor(QPalette::Window, p.color(QPalette::Window).darker(105));
    d.setPalette(p);
    d.setAutoFillBackground(true);
    label->setStyleSheet("color: rgb(255, 0, 0);");
    label->setToolTip(to_q("Parola va fi salvata.. "));
  }
  auto* row = child<QHBoxLayout>();
  row->addWidget(label);
  row->addWidget(box);
  row->addWidget(ok);
  auto* layout = child<QVBoxLayout>(&d);
  layout->addWidget(who);
  layout->addLayout(row);
  bool detailed = false;
  QObject::connect(box, &QLineEdit::editingFinished, &d, [&] {
    if (detailed || request.detail.empty() || !accepts) return;
    if (!accepts(from_q(box->text()))) return;
    detailed = true;
    d.setWindowTitle(to_q(shell::passw_title(request.title, request.detail)));
  });
  QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
  box->setFocus();
  const bool pressed = d.exec() == QDialog::Accepted;
  std::string typed = pressed ? from_q(box->text()) : std::string();
  box->clear();
  return typed;
}

std::string QtPasswfs::ask() {
  QDialog d(parent_, Qt::Dialog | Qt::FramelessWindowHint);
  d.setObjectName("passwfs");
  d.setModal(true);
  auto* layout = child<QVBoxLayout>(&d);
  layout->addWidget(child<QLabel>(to_q("PROGRAM DE GESTIUNE"), &d));
  for (const std::string& line : maker_) layout->addWidget(child<QLabel>(to_q(line), &d));
  layout->addWidget(child<QLabel>(to_q("Introduceti parola:"), &d));
  shell::PasswfsBoxes boxes;
  auto* row = child<QHBoxLayout>();
  std::vector<QLineEdit*> edits;
  for (int n = 1; n <= shell::PasswfsBoxes::kBoxes; ++n) {
    auto* e = child<QLineEdit>(&d);
    e->setObjectName(QString("passwfs_%1").arg(n));
    e->setMaxLength(1);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance('W') * 2 + 8);
    edits.push_back(e);
    row->addWidget(e);
  }
  for (int n = 1; n <= shell::PasswfsBoxes::kBoxes; ++n) {
    QLineEdit* e = edits[static_cast<size_t>(n - 1)];
    e->installEventFilter(child<BoxFocus>(e, n, boxes, edits[0]));
    QObject::connect(e, &QLineEdit::textEdited, &d, [&boxes, e](const QString& t) {
      if (t.isEmpty()) return;
      const std::string s = from_q(t.right(1).toUpper());
      if (!s.empty()) boxes.type(s.back());
      e->setText(to_q(s));
    });
  }
  auto* ok = button(&d, "passwfs_ok", "\\<Ok");
  ok->setDefault(true);
  row->addWidget(ok);
  layout->addLayout(row);
  auto* firm = child<QLineEdit>(to_q(centred(firm_)), &d);
  firm->setObjectName("passwfs_firm");
  firm->setReadOnly(true);
  firm->setFocusPolicy(Qt::NoFocus);
  firm->setAlignment(Qt::AlignHCenter);
  layout->addWidget(firm);
  std::string answer;
  QObject::connect(ok, &QPushButton::clicked, &d, [&] {
    answer = boxes.ok();
    d.accept();
  });
  edits[0]->setFocus();
  d.exec();
  return answer;
}

}  // namespace ui

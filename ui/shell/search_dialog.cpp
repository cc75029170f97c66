/*
 * Builds the modal search dialog from a search controller, runs it, and copies the text and
 * switches back however it was closed. The text, unless empty, then moves to the front of the
 * caller's history.
 */
#include "ui/shell/search_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/base/display/qt_text.h"

namespace ui {
namespace {

// A double click selects the word under the pointer; it is then deleted as one Backspace.
class DeleteWordOnDoubleClick : public QObject {
 public:
  explicit DeleteWordOnDoubleClick(QLineEdit* edit) : QObject(edit), edit_(edit) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == edit_ && e->type() == QEvent::MouseButtonDblClick) {
      // The filter sees the double click before the line edit does, so no word is selected yet.
      // The zero timer runs after the edit has handled the event; with the edit as its context,
      // the call is dropped if the edit is destroyed first.
      QTimer::singleShot(0, edit_, [edit = edit_] {
        if (edit->hasSelectedText()) edit->backspace();
      });
    }
    return false;
  }

 private:
  QLineEdit* edit_;
};

}  // namespace

int ctrlg_dialog(Ctrlg& host, std::vector<std::string>& history, QWidget* parent) {
  QDialog d(parent);
  d.setObjectName("ctrlg");
  d.setWindowTitle(to_q("Cautare text "));
  d.setModal(true);
  auto* label = child<QLabel>(to_q(host.cautain), &d);
  label->setObjectName("Tblb1");
  auto* expr = child<QComboBox>(&d);
  expr->setObjectName("TbExpr");
  expr->setEditable(true);
  // Keeps Enter from adding the text to the list by itself; the history is updated once, after the
  // dialog closes.
  expr->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& h : history) expr->addItem(to_q(h));
  // Set after the items, because the first item added to an empty combo box becomes current and
  // puts its own text in the edit.
  expr->setEditText(to_q(host.expr));
  expr->lineEdit()->selectAll();
  expr->lineEdit()->installEventFilter(child<DeleteWordOnDoubleClick>(expr->lineEdit()));
  auto* ignorecase = child<QCheckBox>(to_q("Nu se face diferenta intre litere mari si mici"), &d);
  ignorecase->setObjectName("ChkIgnoreCase");
  ignorecase->setChecked(host.ignorecase);
  auto* wrap = child<QCheckBox>(to_q("Daca nu  gaseste  pana jos,  cauta de la inceput"), &d);
  wrap->setObjectName("ChkWrapAround");
  wrap->setChecked(host.wraparound);
  auto* whole = child<QCheckBox>(to_q("Cuvant intreg"), &d);
  whole->setObjectName("ChkWholeWord");
  whole->setChecked(host.wholeword);
  auto* ok = child<QPushButton>(caption("\\<Ok"), &d);
  ok->setObjectName("ok");
  ok->setDefault(true);
  auto* cancel = child<QPushButton>(caption("\\<Renunta"), &d);
  cancel->setObjectName("renunta");
  // Starts as Renunta, so every way of closing other than Ok gives 2.
  int result = 2;
  QObject::connect(ok, &QPushButton::clicked, &d, [&] {
    result = 1;
    d.accept();
  });
  QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);

  auto* line = child<QHBoxLayout>();
  line->addWidget(label);
  line->addWidget(expr, 1);
  auto* buttons = child<QHBoxLayout>();
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* box = child<QVBoxLayout>(&d);
  box->addLayout(line);
  box->addWidget(ignorecase);
  box->addWidget(wrap);
  box->addWidget(whole);
  box->addLayout(buttons);
  d.exec();  // Esc rejects: Renunta

  host.expr = from_q(expr->currentText());
  host.ignorecase = ignorecase->isChecked();
  host.wraparound = wrap->isChecked();
  host.wholeword = whole->isChecked();
  if (!host.expr.empty()) {
    // Erasing first keeps each text once: "a" entered over {"b", "a"} gives {"a", "b"}. A new text
    // on a full list of 20 makes 21, and the resize drops the oldest.
    std::erase(history, host.expr);
    history.insert(history.begin(), host.expr);
    if (history.size() > kSearchHistory) history.resize(kSearchHistory);
  }
  return result;
}

}  // namespace ui

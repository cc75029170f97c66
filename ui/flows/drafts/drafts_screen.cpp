/*
 * Puts the question to the user and shows the result in a modal box.
 */
#include "ui/flows/drafts/drafts_screen.h"

#include <QMessageBox>
#include <QTimer>

namespace ui {

bool DraftsScreen::ask(std::string_view question) { return messages_.nuda(question) == 2; }

void DraftsScreen::timed(std::string_view title, const std::vector<std::string>& lines, int ms) {
  QString text;
  for (const std::string& l : lines) {
    if (!text.isEmpty()) text += '\n';
    text += QString::fromStdString(l);
  }
  QMessageBox box(QMessageBox::Information, QString::fromStdString(std::string(title)), text,
                  QMessageBox::Ok, parent_.data());
  box.setObjectName("drafts_deleted");
  // The box is the timer's context, so closing it by its button first drops the pending shot when
  // it goes out of scope.
  QTimer::singleShot(ms, &box, [&box] { box.done(QMessageBox::Ok); });
  box.exec();
}

}  // namespace ui

/*
 * Asks for a final number in a modal dialog built on the stack for each call. The Ok handler lets
 * the dialog close only with a number that passed the tests; otherwise it writes the reason into
 * the message label and waits for another try.
 */
#include "ui/printing/final_number_window.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "printing/document_changes/document_rekey.h"
#include "ui/base/display/qt_text.h"

namespace ui {

std::optional<rt::Decimal> FinalNumberWindow::ask(const printing::FinalNumberRequest& request) {
  QDialog d(parent_);
  d.setObjectName("final_number");
  d.setWindowTitle(to_q(kFinalNumberTitle));
  auto* layout = child<QVBoxLayout>(&d);
  layout->addWidget(
      child<QLabel>(to_q(printing::key_text(request.doc) + " -> " + request.final_form), &d));
  auto* row = child<QHBoxLayout>();
  row->addWidget(child<QLabel>(to_q(kFinalNumberLabel), &d));
  auto* number = child<QLineEdit>(to_q(request.proposed.to_string(0)), &d);
  number->setObjectName("nrdo");
  // Seven characters limit the number to 9999999.
  number->setMaxLength(7);
  row->addWidget(number);
  layout->addLayout(row);
  auto* message = child<QLabel>(&d);
  message->setObjectName("message");
  layout->addWidget(message);
  auto* buttons = child<QHBoxLayout>();
  auto* ok = child<QPushButton>(caption(kFinalNumberOk), &d);
  ok->setObjectName("ok");
  ok->setDefault(true);
  auto* cancel = child<QPushButton>(caption(kFinalNumberCancel), &d);
  cancel->setObjectName("renunta");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  std::optional<rt::Decimal> chosen;
  QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
  QObject::connect(ok, &QPushButton::clicked, &d, [&] {
    auto n = rt::Decimal::parse(from_q(number->text().trimmed()));
    // "abc" does not parse, "0" lies below 1, and "12.5" differs from itself rounded to no
    // decimals, so all three are refused before the request's check is asked.
    if (!n || *n < rt::Decimal(1) || *n != n->round(0)) {
      message->setText(to_q(kFinalNumberInvalid));
      return;
    }
    if (request.check) {
      auto why = request.check(*n);
      // An empty text means the number is free. A text is the reason for refusal, and a check that
      // itself failed refuses too, with its error message.
      if (!why || !why->empty()) {
        message->setText(to_q(why ? *why : why.error().message));
        return;
      }
    }
    chosen = *n;
    d.accept();
  });
  // Leaving by the button or by closing the dialog gives no number.
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  return chosen;
}

}  // namespace ui

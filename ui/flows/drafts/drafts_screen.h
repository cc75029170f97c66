// ui::DraftsScreen: what deleting the drafts of flow page 4 shows: the question through the
// program's messages (Da/Nu, "Da" answers yes) and the message box that closes by itself.
#pragma once

#include <QPointer>
#include <QWidget>

#include "flows/drafts/drafts.h"
#include "lib/messages/messages.h"

namespace ui {

class DraftsScreen : public flows::drafts::DeleteScreen {
 public:
  DraftsScreen(lib::Messages& messages, QWidget* parent) : messages_(messages), parent_(parent) {}
  bool ask(std::string_view question) override;
  // A modal box with the lines, closed after `ms` milliseconds (or by its button).
  void timed(std::string_view title, const std::vector<std::string>& lines, int ms) override;

 private:
  lib::Messages& messages_;
  QPointer<QWidget> parent_;
};

}  // namespace ui

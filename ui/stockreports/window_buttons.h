// stockui::button_row: a row of push buttons of the stock reports' windows, each with its
// object name and caption (an "&" before the access key), none of them an automatic default;
// the row is added to `into` and the buttons are given in order.
#pragma once

#include <QBoxLayout>
#include <QPushButton>
#include <initializer_list>
#include <utility>
#include <vector>

namespace stockui {

inline std::vector<QPushButton*> button_row(
    QWidget* parent, QBoxLayout* into,
    std::initializer_list<std::pair<const char*, const char*>> buttons) {
  auto* row = new QHBoxLayout;
  std::vector<QPushButton*> out;
  for (const auto& [name, caption] : buttons) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    row->addWidget(b);
    out.push_back(b);
  }
  into->addLayout(row);
  return out;
}

}  // namespace stockui

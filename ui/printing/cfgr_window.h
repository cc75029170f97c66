// ui::CfgrWindow (`cfgr`): "Configurare imprimanta", the station's port map
// (printing::PortMap) as a table of two columns, "port" and "destinatie" (the device or file),
// with "Adauga" (a new empty row), "Sterge" (the current row), "Salvare" (checks and writes the
// map, then closes; what is refused is shown and the window stays) and "Renunta".
#pragma once

#include <QDialog>
#include <string>

#include "lib/messages/messages.h"
#include "printing/config/port_map.h"

class QPushButton;
class QTableWidget;

namespace ui {

class CfgrWindow : public QDialog {
 public:
  CfgrWindow(printing::PortMap& map, std::string folder, lib::Messages& messages,
             QWidget* parent = nullptr);
  QTableWidget* table() const { return table_; }
  QPushButton* button(const char* name) const;  // "adauga", "sterge", "salvare", "renunta"

 private:
  void save_click();
  printing::PortMap& map_;
  std::string folder_;
  lib::Messages& messages_;
  QTableWidget* table_;
};

// cfgr: reads the station's map from `folder` and shows the window modally over `parent`.
void cfgr(const std::string& folder, lib::Messages& messages, QWidget* parent);

}  // namespace ui

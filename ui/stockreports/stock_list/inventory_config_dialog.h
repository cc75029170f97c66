// stockui::InventoryConfigDialog (`inventar`): "Configurare lista inventar", the choice of one
// of the installation's inventory definitions. The list shows their titles with the remembered
// one current (rdmem); the current row's description shows under it, read only. "Ok" (the
// default button) saves li_tip and li_cod into winventar.mem of the firm folder; "Renunta"
// closes without saving.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "lib/messages/messages.h"
#include "stockreports/stock_list/inventory_list.h"

class QLabel;
class QListWidget;

namespace stockui {

class InventoryConfigDialog : public QDialog {
 public:
  InventoryConfigDialog(std::vector<lists::ListDefinition> defs, std::string ppath,
                        lib::Messages& messages, QWidget* parent = nullptr);
  QListWidget* list() const { return list_; }
  QLabel* description() const { return descr_; }
  const stock::InventoryChoice& choice() const { return choice_; }
  std::string help_topic;

  void ok();

 protected:
  void changeEvent(QEvent* e) override;

 private:
  void refresh();
  std::vector<lists::ListDefinition> defs_;
  std::string ppath_;
  lib::Messages& messages_;
  stock::InventoryChoice choice_;
  QListWidget* list_;
  QLabel* descr_;
};

// licfgv: the dialog; true after "Ok".
bool licfgv(const std::vector<lists::ListDefinition>& defs, const std::string& ppath,
            lib::Messages& messages, QWidget* parent);

}  // namespace stockui

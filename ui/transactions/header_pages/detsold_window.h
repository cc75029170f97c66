// frm_detsold (frmdetsold of the document window's form set): the client-balance detail
// window beside a sale, one per balance source, over trans::DetSold: the client shown
// (`ccod`, `bene`) and its amounts (invoiced, collected, balance). refresh() refreshes the
// source's balance and shows the amounts again; a failure is shown and the amounts stay.
// visible, left and width follow the window.
#pragma once

#include <QLabel>

#include "transactions/header/client_balance_window.h"
#include "ui/base/forms/frm.h"

namespace ui {

class FrmDetsold : public Frm {
 public:
  // `slave`: the window of the second source; `source_kind` "mssql", "mysql" or "native".
  FrmDetsold(FormEnv env, trans::ClientBalances& balances, bool slave, std::string source_kind,
             QWidget* parent = nullptr);

  trans::DetSold& detsold() { return d_; }
  void set_client(const rt::Decimal& ccod, std::string bene);
  bool refresh();
  // The texts shown: client, invoiced, collected, balance.
  QString client_text() const { return client_->text(); }
  QString amounts_text() const;

 private:
  void show_amounts();
  trans::ClientBalances& balances_;
  trans::DetSold d_;
  QLabel* client_ = nullptr;
  QLabel* t_doc_ = nullptr;
  QLabel* t_inca_ = nullptr;
  QLabel* t_sold_ = nullptr;
};

}  // namespace ui

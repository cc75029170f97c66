// stockui::IinvDialog and stockui::CountWindow: the windows of the inventory entry over a
// stock::InventoryEntry. The dialog " Inscriere inventar " (no close box) shows the proposed
// document: its form and number, its date and note (editable for a new document only), "Start"
// (the default) and "Renunta"; a form that is not a sale form opens the pop-up "FelDoc" of the
// sale forms. The count window "Inscriere inventar" lists the rows with the counted stock as
// its only editable column; a counted value is written as the cell is left and Enter goes on
// to the next row.
//
// Object names for tests: "iinv", "fldo", "nrdo", "data", "nota", "start", "renunta", the
// pop-up "feldoc"; the count window "broii" and its grid "grid".
#pragma once

#include <QAbstractTableModel>
#include <QDialog>

#include "stockreports/inventory_entry/inventory_entry.h"

class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace stockui {

class IinvDialog : public QDialog {
 public:
  IinvDialog(stock::InventoryEntry& e, QWidget* parent = nullptr);
  int sr() const { return sr_; }  // 1 "Start", 2 "Renunta"

 private:
  void show_document();
  void form_left();
  void number_left();
  void date_left();

  stock::InventoryEntry& e_;
  QLineEdit* fldo_;
  QLineEdit* nrdo_;
  QLineEdit* data_;
  QLineEdit* nota_;
  int sr_ = 2;
};

// The panes "Materiale" and "Tranzactii" shown while the count is filled (object names "calc",
// "materiale", "tranzactii"); they keep the last lines only and repaint every few rows.
class CalcPanesWindow : public stock::CalcPanes {
 public:
  explicit CalcPanesWindow(QWidget* parent) : parent_(parent) {}
  ~CalcPanesWindow() override;
  void open() override;
  void material(const std::string& text) override;
  void transaction(const std::string& text) override;
  void close() override;

 private:
  void tick();

  QWidget* parent_;
  QDialog* window_ = nullptr;
  QPlainTextEdit* materials_ = nullptr;
  QPlainTextEdit* transactions_ = nullptr;
  int shown_ = 0;
};

class CountModel : public QAbstractTableModel {
 public:
  CountModel(stock::InventoryEntry& e, QObject* parent = nullptr)
      : QAbstractTableModel(parent), e_(e) {}
  int rowCount(const QModelIndex& = {}) const override;
  int columnCount(const QModelIndex& = {}) const override { return 6; }
  QVariant data(const QModelIndex& i, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& i) const override;
  bool setData(const QModelIndex& i, const QVariant& v, int role) override;

 private:
  stock::InventoryEntry& e_;
};

class CountWindow : public QDialog {
 public:
  CountWindow(stock::InventoryEntry& e, QWidget* parent = nullptr);

 private:
  CountModel model_;
  QTableView* grid_;
};

}  // namespace stockui

// stockui::MovementsModel: the rows of the stock card's movements grid, one per movement or
// per group of its mode, with the balance after each. Its colours: the quantity and the
// balance on light grey, the quantity sienna and the balance red where the balance is below
// zero; a removed line (upper-case second letter of its kind) grey; entries of kinds "re",
// "tsi" and "ti" bold. In the grouped modes the prices are values ("VAL..." captions in bold),
// the document number column counts the lines after a "×" and the partner column the
// documents' distinct destinations after a "•". The document's validated and
// printed flags are check marks.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "stockreports/card_movements/card_walk.h"

namespace stockui {

class MovementsModel : public QAbstractTableModel {
 public:
  enum Column {
    kData,
    kFetr,
    kDoc,
    kNrDoc,
    kCant,
    kSold,
    kPretGest,
    kPretVp,  // variants "ia" only
    kPretVa,
    kDelaLa,
    kNota,
    kLot,
    kLocPas,  // the server's lines only
    kValidat,
    kListat,
    kUser,
    kArtnr,  // these three for a user of level 1 only
    kTl,
    kLp,
    kColumns
  };

  void set_rows(std::vector<stock::CardMovement> rows, int mode);
  const std::vector<stock::CardMovement>& rows() const { return rows_; }
  int mode() const { return mode_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

 private:
  std::vector<stock::CardMovement> rows_;
  int mode_ = 1;
};

}  // namespace stockui

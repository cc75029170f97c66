/*
 * Turns the stock card's movements into cells for a Qt table view. set_rows() replaces rows and
 * mode together, and data() and headerData() then derive texts, check marks, colours and fonts
 * from them on request, with nothing cached. The mode decides how a row is read: up to 1 it is a
 * single movement, above 1 a group, which changes decimals, captions and which cells stay blank.
 */
#include "ui/stockreports/card_window/movements_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace stockui {

namespace {

// An empty date gives a blank cell; 5 March 2024 gives "05.03.2024".
QString date_text(const rt::Date& d) {
  if (d.is_empty()) return {};
  return QString::asprintf("%02d.%02d.%04d", d.day(), d.month(), d.year());
}

QString number_text(const rt::Decimal& d, int decimals) {
  return QString::fromStdString(d.to_string(decimals));
}

// Only the second letter counts: "VA" is removed, "va" is not. The size test comes first, so an
// empty or one-letter kind is never indexed past its end.
bool removed(const std::string& kind) {
  return kind.size() > 1 && kind[1] >= 'A' && kind[1] <= 'Z';
}

// These are case-sensitive prefixes, so longer kinds such as "tsin" match too, while "to" and the
// removed form "RE" do not.
bool bold_kind(const std::string& kind) {
  return kind.starts_with("re") || kind.starts_with("tsi") || kind.starts_with("ti");
}

}  // namespace

// The reset tells attached views to drop their indexes and ask for everything again. Rows and mode
// must change inside the same reset, because the same row is shown differently in another mode.
void MovementsModel::set_rows(std::vector<stock::CardMovement> rows, int mode) {
  beginResetModel();
  rows_ = std::move(rows);
  mode_ = mode;
  endResetModel();
}

// A table's cells have no children, so a valid parent has zero rows; the same holds for columns.
int MovementsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int MovementsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant MovementsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const stock::CardMovement& m = rows_[static_cast<size_t>(index.row())];
  const bool grouped = mode_ > 1;
  const int c = index.column();
  if (role == Qt::DisplayRole) {
    switch (c) {
      case kData:
        return date_text(m.data);
      case kFetr:
        return QString::fromStdString(m.fetr);
      case kDoc:
        return QString::fromStdString(m.fldo);
      case kNrDoc:
        // The sign is written as its UTF-8 bytes and so needs fromUtf8(). A group of 3 lines shows
        // "×3" where a single movement shows its document number.
        return grouped ? QString::fromUtf8("\xc3\x97") + QString::number(m.lines)
                       : QString::number(m.nrdo);
      case kCant:
        return number_text(m.cant, 3);
      case kSold:
        return number_text(m.sold, 3);
      case kPretGest:
        // Unit prices get four decimals and grouped values two: 12.5 shows as "12.5000" in mode 1
        // and "12.50" in mode 3.
        return number_text(m.prun, grouped ? 2 : 4);
      case kPretVp:
        return number_text(m.prvp, grouped ? 2 : 4);
      case kPretVa:
        return number_text(m.prva, grouped ? 2 : 4);
      case kDelaLa:
        return grouped ? QString::fromUtf8("\xe2\x80\xa2") + QString::number(m.partners)
                       : QString::fromStdString(m.dela_la);
      case kNota:
        return QString::fromStdString(m.nota);
      case kLot:
        return QString::fromStdString(m.lot);
      case kLocPas:
        return QString::fromStdString(m.lopa);
      case kUser:
        return QString::fromStdString(m.docuser);
      case kArtnr:
        return grouped ? QString() : QString::number(m.artnr);
      case kTl:
        return QString::fromStdString(m.tl);
      case kLp:
        return grouped ? QString() : QString::number(m.lp);
      default:
        return {};
    }
  }
  // A single movement with a false flag still returns Unchecked, which draws an empty box. A group
  // falls through to the invalid value at the end, so no box is drawn.
  if (role == Qt::CheckStateRole && !grouped && (c == kValidat || c == kListat))
    return (c == kValidat ? m.vali : m.listat) ? Qt::Checked : Qt::Unchecked;
  if (role == Qt::ForegroundRole) {
    // The removed test must stay first: a removed line is grey in every column, even when its
    // balance is below zero.
    if (removed(m.fetr)) return QBrush(QColor(111, 111, 111));
    // The balance's sign colours both cells, so a positive quantity turns sienna when the balance
    // after it is negative.
    const bool negative = m.sold.sign() < 0;
    if (negative && c == kCant) return QBrush(QColor(160, 82, 45));
    if (negative && c == kSold) return QBrush(QColor(255, 0, 0));
    if (grouped && (c == kNrDoc || c == kDelaLa)) return QBrush(QColor(122, 122, 122));
    if (grouped && (c == kPretGest || c == kPretVp || c == kPretVa))
      return QBrush(QColor(23, 70, 100));
    return QBrush(QColor(0, 0, 0));
  }
  if (role == Qt::BackgroundRole && (c == kCant || c == kSold))
    return QBrush(QColor(230, 230, 230));
  if (role == Qt::FontRole && bold_kind(m.fetr)) {
    QFont f;
    f.setBold(true);
    return f;
  }
  return {};
}

QVariant MovementsModel::headerData(int section, Qt::Orientation o, int role) const {
  // Vertical headers keep Qt's default.
  if (o != Qt::Horizontal) return QAbstractTableModel::headerData(section, o, role);
  const bool values = mode_ > 1;
  const bool price = section == kPretGest || section == kPretVp || section == kPretVa;
  if (role == Qt::DisplayRole) {
    // The captions are indexed by column number, so their order must follow the Column enum; a new
    // column needs its caption at the same position.
    static const char* captions[kColumns] = {"DATA", "FETR",     "DOC",    "NRDOC",   "CANTITATE",
                                             "SOLD", "PRETGEST", "PRETVP", "PRETVA",  "DELA_LA",
                                             "NOTA", "LOT",      "LOCPAS", "VALIDAT", "LISTAT",
                                             "USER", "ARTNR",    "TL",     "LP"};
    QString caption = QString::fromLatin1(captions[section]);
    // Only the prefix changes: "PRETGEST" becomes "VALGEST".
    if (values && price) caption.replace("PRET", "VAL");
    return caption;
  }
  if (role == Qt::FontRole && values && price) {
    QFont f;
    f.setBold(true);
    return f;
  }
  return {};
}

}  // namespace stockui

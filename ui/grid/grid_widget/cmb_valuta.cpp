/*
 * Reads currency rows from an open table and offers them in a combo. load calls valuta_rows and
 * hands the result to set_rows, which keeps the rows in rows_ and builds the list items from them;
 * vcurs later looks the chosen code up in rows_, not in the table. A change in the table is
 * therefore not seen until the next load. The painted two-column text travels separately, in an
 * item data role that the TwoColumns delegate reads.
 */
#include "ui/grid/grid_widget/cmb_valuta.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"

namespace grid {

namespace {

// The list's rows in two columns: the item's text stays the code (what is typed, matched and
// shown in the box); the rate is painted after it.
class TwoColumns : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // Items without this role keep their plain text. The role number must match the one set_rows
    // writes.
    const QVariant shown = index.data(Qt::UserRole + 1);
    if (shown.isValid()) option->text = shown.toString();
  }
};

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

rt::Result<std::vector<ValutaRow>> valuta_rows(rt::Session& session, std::string_view alias) {
  rt::WorkArea* area = session.area(alias);
  if (area == nullptr)
    return rt::Error(rt::err::kAliasNotFound, "Tabela " + std::string(alias) + " nu este deschisa");
  const auto vta = area->field_index("vta");
  const auto curs = area->field_index("curs");
  // When both fields are missing the message names vta.
  if (!vta || !curs)
    return rt::Error(rt::err::kFieldNotFound,
                     std::string(alias) + ": lipseste campul " + (vta ? "curs" : "vta"));
  // The scan moves the record pointer, so both the record number and the end-of-file state are
  // saved first.
  const int32_t at = area->recno();
  const bool was_eof = area->eof();
  std::vector<ValutaRow> rows;
  rt::Status s = area->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    auto code = area->value(*vta);
    if (!code) return code.status();
    auto rate = area->value(*curs);
    if (!rate) return rate.status();
    ValutaRow r;
    // A code that is not text stays empty and a rate that is not a number stays at its default;
    // the row is still listed, so list positions match the scanned records.
    if (code->is_text()) r.vta = trim(code->text());
    if (rate->is_number()) r.curs = rate->number();
    rows.push_back(std::move(r));
    return true;
  });
  // The pointer goes back even when the scan failed, and the scan's own error is the one reported
  // first.
  const rt::Status back = was_eof ? area->go_eof() : area->go(at);
  if (!s) return s.error();
  if (!back) return back.error();
  return rows;
}

std::string valuta_format(std::string_view typed) {
  return rt::ascii_upper(typed.substr(0, std::min<size_t>(typed.size(), 3)));
}

std::string valuta_item_text(const ValutaRow& row) {
  std::string code = row.vta;
  // Padding lines the rates up under short codes: "L" with rate 1 gives "L", four blanks, then
  // "1".
  if (code.size() < 3) code.resize(3, ' ');
  return code + "  " + row.curs.to_string();
}

rt::Decimal valuta_rate(const std::vector<ValutaRow>& rows, std::string_view code) {
  const std::string c = trim(code);
  // Without this an empty choice would match a row whose code is blank.
  if (c.empty()) return {};
  for (const ValutaRow& r : rows)
    if (rt::ascii_iequal(r.vta, c)) return r.curs;
  return {};
}

CmbValuta::CmbValuta(QWidget* parent) : ui::Cmb1(parent) {
  proc_valid = "v";
  view()->setItemDelegate(new TwoColumns(view()));
  lineEdit()->setMaxLength(3);
  // textEdited is emitted for the user's edits and not for setText, so the handler does not call
  // itself. setText moves the cursor to the end, hence the saved position, which keeps editing in
  // the middle of the code possible.
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString upper = ui::to_q(valuta_format(ui::from_q(text)));
    if (upper == text) return;
    const int at = lineEdit()->cursorPosition();
    lineEdit()->setText(upper);
    lineEdit()->setCursorPosition(std::min(at, static_cast<int>(upper.size())));
  });
}

rt::Status CmbValuta::load(rt::Session& session, std::string_view alias) {
  auto rows = valuta_rows(session, alias);
  if (!rows) return rows.error();
  set_rows(std::move(*rows));
  return {};
}

void CmbValuta::set_rows(std::vector<ValutaRow> rows) {
  rows_ = std::move(rows);
  std::vector<ui::ComboItem> items;
  for (const ValutaRow& r : rows_) items.push_back({r.vta, rt::Value::character(r.vta)});
  set_items(std::move(items));
  // This follows set_items because the items must exist before data can be attached to them; item
  // i belongs to rows_[i].
  for (size_t i = 0; i < rows_.size(); ++i)
    setItemData(static_cast<int>(i), ui::to_q(valuta_item_text(rows_[i])), Qt::UserRole + 1);
}

rt::Decimal CmbValuta::vcurs() const {
  const rt::Value& v = value();
  return v.is_text() ? valuta_rate(rows_, v.text()) : rt::Decimal();
}

}  // namespace grid

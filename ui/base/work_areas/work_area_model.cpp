#include "ui/base/work_areas/work_area_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include "runtime/session/session.h"
#include "ui/base/display/colour.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/display/value_text.h"

namespace ui {
namespace {

QColor qcolour(const rt::Value& v) {
  Colour c = v.is_number() ? static_cast<Colour>(v.as_int()) : 0;
  return QColor(nc2rgb(c, 1), nc2rgb(c, 2), nc2rgb(c, 3));
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

WorkAreaModel::WorkAreaModel(rt::WorkArea& area, QObject* parent)
    : QAbstractTableModel(parent), area_(area) {
  reload();
}

rt::Status WorkAreaModel::add_column(GridColumn c) {
  Column col;
  std::string src = c.source;
  if (auto dot = src.find('.');
      dot != std::string::npos && lower(src.substr(0, dot)) == lower(area_.alias())) {
    src = src.substr(dot + 1);
  }
  col.field = area_.field_index(src);
  if (col.field) {
    char t = area_.table().field(*col.field).type;
    col.numeric = t == 'N' || t == 'F' || t == 'I' || t == 'Y' || t == 'B';
  }
  if (!col.field) {
    auto e = area_.bind(c.source);
    if (!e) return e.error();
    col.expr = std::move(*e);
    c.writable = false;
  }
  auto bind_opt = [&](const std::string& text,
                      std::optional<rt::BoundExpression>& out) -> rt::Status {
    if (text.empty()) return {};
    auto e = area_.bind(text);
    if (!e) return e.error();
    out = std::move(*e);
    return {};
  };
  if (auto s = bind_opt(c.dynamic_forecolor, col.fore); !s) return s;
  if (auto s = bind_opt(c.dynamic_backcolor, col.back); !s) return s;
  if (auto s = bind_opt(c.dynamic_fontbold, col.bold); !s) return s;
  col.decl = std::move(c);
  int n = static_cast<int>(columns_.size());
  beginInsertColumns({}, n, n);
  columns_.push_back(std::move(col));
  endInsertColumns();
  return {};
}

void WorkAreaModel::reload() {
  beginResetModel();
  // Read without leaving the user's row: under row buffering leaving it would commit it.
  auto rows = area_.visible_records();
  if (rows) {
    rows_ = std::move(*rows);
  } else {
    rows_.clear();
    last_error_ = rows.error().message;
  }
  endResetModel();
}

int WorkAreaModel::row_of(int32_t recno) const {
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i] == recno) return static_cast<int>(i);
  }
  return -1;
}

int32_t WorkAreaModel::recno_of(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[row] : 0;
}

template <class F>
bool WorkAreaModel::on_row(int row, F&& fn) const {
  auto& area = const_cast<rt::WorkArea&>(area_);
  int32_t recno = recno_of(row);
  if (recno == 0) return false;
  if (!area.eof() && area.recno() == recno) {
    fn();
    return true;
  }
  bool at_eof = area.eof();
  int32_t saved = area.recno();
  if (!area.go(recno)) return false;
  fn();
  if (at_eof || !area.go(saved)) (void)area.go_eof();
  return true;
}

rt::Value WorkAreaModel::cell(int row, const Column& c) const {
  rt::Value out;
  auto read = [&] {
    if (c.field) {
      auto v = area_.value(*c.field);
      if (v) out = *v;
    } else if (c.expr) {
      auto v = c.expr->eval(area_.session().settings());
      if (v) out = *v;
    }
  };
  int32_t recno = recno_of(row);
  bool current = !area_.eof() && area_.recno() == recno;
  if (!current && rt::is_row_buffering(area_.buffering()) && area_.has_changes()) {
    // Leaving the changed row would commit it: read the disk instead.
    if (!c.field || recno <= 0) return out;
    rt::dbf::Record rec;
    if (!const_cast<rt::WorkArea&>(area_).table().read(static_cast<uint32_t>(recno), rec)) {
      return out;
    }
    auto v = area_.table().value(rec, *c.field);
    if (v) out = *v;
    return out;
  }
  on_row(row, read);
  return out;
}

int WorkAreaModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int WorkAreaModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant WorkAreaModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() >= static_cast<int>(columns_.size())) return {};
  const Column& c = columns_[index.column()];
  const rt::Settings& s = area_.session().settings();
  rt::CodePage page = s.code_page;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return to_q(display_text(cell(index.row(), c), s), page);
    case Qt::TextAlignmentRole:
      if (c.numeric) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
    case Qt::FontRole: {
      const auto& e = role == Qt::ForegroundRole   ? c.fore
                      : role == Qt::BackgroundRole ? c.back
                                                   : c.bold;
      if (!e) return {};
      bool current = !area_.eof() && area_.recno() == recno_of(index.row());
      if (!current && rt::is_row_buffering(area_.buffering()) && area_.has_changes()) return {};
      rt::Value v;
      on_row(index.row(), [&] {
        auto r = e->eval(s);
        if (r) v = *r;
      });
      if (v.is_unknown() || v.is_null()) return {};
      if (role == Qt::FontRole) {
        QFont f;
        f.setBold(rt::is_true(v));
        return f;
      }
      return QBrush(qcolour(v));
    }
    default:
      return {};
  }
}

bool WorkAreaModel::move_to(int row) {
  int32_t recno = recno_of(row);
  if (recno == 0) return false;
  if (!area_.eof() && area_.recno() == recno) return true;
  rt::Status s = area_.go(recno);
  if (!s) last_error_ = s.error().message;
  return s.is_ok();
}

bool WorkAreaModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  const Column& c = columns_[index.column()];
  if (!c.decl.writable || !c.field) return false;
  if (!move_to(index.row())) return false;
  auto old = area_.value(*c.field);
  if (!old) return false;
  const rt::Settings& s = area_.session().settings();
  auto v = parse_text(from_q(value.toString(), s.code_page), *old, s);
  if (!v) {
    last_error_ = v.error().message;
    return false;
  }
  rt::Status st = area_.replace({{area_.field(*c.field), *v}});
  if (!st) {
    last_error_ = st.error().message;
    return false;
  }
  Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
  Q_EMIT headerDataChanged(Qt::Vertical, index.row(), index.row());
  return true;
}

QVariant WorkAreaModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, o, role);
  rt::CodePage page = area_.session().settings().code_page;
  if (o == Qt::Horizontal) {
    if (section < 0 || section >= static_cast<int>(columns_.size())) return {};
    const GridColumn& c = columns_[section].decl;
    // Writable columns have lower-case captions, read-only ones upper-case.
    return to_q(c.writable ? lower(c.caption) : upper(c.caption), page);
  }
  bool deleted = false;
  int32_t recno = recno_of(section);
  bool current = !area_.eof() && area_.recno() == recno;
  if (!current && rt::is_row_buffering(area_.buffering()) && area_.has_changes()) {
    // As for the cells: the disk's mark, since leaving the changed row would commit it.
    rt::dbf::Record rec;
    if (recno > 0 &&
        const_cast<rt::WorkArea&>(area_).table().read(static_cast<uint32_t>(recno), rec)) {
      deleted = rec.deleted();
    }
  } else {
    on_row(section, [&] { deleted = area_.deleted(); });
  }
  return deleted ? QString("*") : QString(" ");
}

Qt::ItemFlags WorkAreaModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && columns_[index.column()].decl.writable) f |= Qt::ItemIsEditable;
  return f;
}

bool WorkAreaModel::toggle_deleted(int row) {
  if (!move_to(row)) return false;
  rt::Status s = area_.deleted() ? area_.recall() : area_.delete_records();
  if (!s) {
    last_error_ = s.error().message;
    return false;
  }
  Q_EMIT headerDataChanged(Qt::Vertical, row, row);
  return true;
}

int WorkAreaModel::pending() const {
  if (area_.buffering() == rt::Buffering::None) return 0;
  int n = 0;
  for (int32_t r = area_.getnextmodified(0); r != 0; r = area_.getnextmodified(r)) ++n;
  return n;
}

bool WorkAreaModel::commit() {
  auto r = area_.tableupdate(1);
  bool ok = r && *r;
  if (!ok) {
    const auto& errors = area_.session().errors();
    last_error_ =
        r ? (errors.empty() ? "Commit refused" : errors.front().message) : r.error().message;
  }
  Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  return ok;
}

void WorkAreaModel::revert() {
  area_.tablerevert(true);
  reload();
}

}  // namespace ui

/*
 * Shows the records of a work area as rows of a Qt table model. A row maps to a record number
 * either by arithmetic, when all records show in their natural order, or through a list that
 * fetchMore extends in batches. Cells are read in blocks into a small cache, which is dropped when
 * the area's write generation or the columns change. The area has a single record pointer shared
 * with its other users, so reads that move it put it back, while move_to and set_value leave it on
 * the row they were given. The area must outlive the model.
 */
#include "ui/grid/grid_model.h"

#include <QFont>
#include <algorithm>

#include "runtime/session/session.h"
#include "runtime/value/ascii.h"
#include "ui/base/qt_text.h"
#include "ui/base/value_text.h"

namespace grid {

namespace {

std::string rtrim(std::string s) {
  // For a string of blanks alone find_last_not_of returns npos, and npos + 1 wraps to 0, so the
  // whole string is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

constexpr std::string_view kMask = "#####";

}  // namespace

GridModel::GridModel(rt::WorkArea& area, QObject* parent)
    : QAbstractTableModel(parent), area_(area) {
  reload();
}

// Sorts a column into one of three kinds: unbound, a field of this area, or an expression. Fields
// matter most, because they can be read in bulk from disk and are the one kind that can be
// written. The old binding is cleared first, so a source that fails to bind leaves neither field
// nor expression.
void GridModel::bind(Column& c) {
  c.field.reset();
  c.expr.reset();
  c.logical = false;
  std::string_view src = c.decl.source;
  while (!src.empty() && src.front() == ' ') src.remove_prefix(1);
  while (!src.empty() && src.back() == ' ') src.remove_suffix(1);
  c.decl.unbound = src.empty() || rt::ascii_lower(src).find("this.") != std::string::npos;
  if (c.decl.unbound) return;
  std::string_view name = src;
  // With the area's alias "art", the source "art.denu" is looked up as "denu"; with any other
  // prefix the name stays whole and is left to the expression binder.
  if (const size_t dot = src.find('.'); dot != std::string_view::npos) {
    if (rt::ascii_iequal(src.substr(0, dot), area_.alias())) name = src.substr(dot + 1);
  }
  if (auto f = area_.field_index(name)) {
    c.field = *f;
    c.logical = area_.table().field(*f).type == 'L';
    return;
  }
  auto bound = area_.bind(src);
  if (!bound) return;  // an empty text column
  c.expr = std::move(*bound);
  // A field of another area is typed by its field; any other expression by its value now.
  if (const size_t dot = src.find('.'); dot != std::string_view::npos) {
    if (rt::WorkArea* other = area_.session().area(src.substr(0, dot))) {
      if (auto f = other->field_index(src.substr(dot + 1))) {
        c.logical = other->table().field(*f).type == 'L';
        return;
      }
    }
  }
  auto v = c.expr->eval(area_.session().settings());
  c.logical = v && v->type() == rt::Type::Logical;
}

void GridModel::add_column(std::string source, std::string header) {
  const int n = columns();
  beginInsertColumns({}, n, n);
  Column c;
  c.decl.source = std::move(source);
  c.decl.header = std::move(header);
  bind(c);
  cols_.push_back(std::move(c));
  // Cached rows are laid out for the old number of columns, so they cannot be kept.
  drop_window();
  endInsertColumns();
}

void GridModel::set_source(int i, std::string source) {
  if (i < 0 || i >= columns()) return;
  cols_[i].decl.source = std::move(source);
  bind(cols_[i]);
  drop_window();
  Q_EMIT dataChanged(index(0, i), index(std::max(0, rowCount() - 1), i));
}

// An empty expression, or one that does not bind, leaves the column without a colour of its own,
// and data() then returns nothing for the foreground role.
void GridModel::set_forecolor(int i, std::string expression) {
  if (i < 0 || i >= columns()) return;
  cols_[i].fore.reset();
  cols_[i].decl.dynamic_forecolor = std::move(expression);
  if (!cols_[i].decl.dynamic_forecolor.empty()) {
    if (auto b = area_.bind(cols_[i].decl.dynamic_forecolor)) cols_[i].fore = std::move(*b);
  }
  drop_window();
  if (rowCount() > 0) Q_EMIT dataChanged(index(0, i), index(rowCount() - 1, i));
}

void GridModel::headers_changed() {
  if (columns() > 0) Q_EMIT headerDataChanged(Qt::Horizontal, 0, columns() - 1);
}

void GridModel::reload() {
  beginResetModel();
  drop_window();
  generation_ = area_.write_generation();
  recnos_.clear();
  complete_ = false;
  (void)area_.table().refresh_count();
  count_ = area_.reccount();
  // Without an order, a filter or the hiding of deleted records, row n is always record n + 1 and
  // no list of record numbers is needed.
  direct_ = area_.order().empty() && area_.filter().empty() && !area_.session().settings().deleted;
  endResetModel();
  // Fetching inserts rows, which must not happen inside a model reset, so the first batch waits
  // until the reset has ended. If the pointer is pinned, the list stays empty for now.
  if (!direct_) fetchMore({});
}

rt::Status GridModel::set_order(std::string_view tag) {
  // When the order cannot be set, the rows stay as they are and the error is kept in last_error_.
  rt::Status s = area_.set_order(tag);
  if (!s) {
    last_error_ = s.error().message;
    return s;
  }
  reload();
  return s;
}

int GridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // Outside direct mode this counts the rows fetched so far, so it grows as the view scrolls.
  return direct_ ? static_cast<int>(count_) : static_cast<int>(recnos_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns();
}

// Returns 0 for a row out of range; callers take 0 as no record.
int32_t GridModel::recno_of(int row) const {
  if (row < 0 || row >= rowCount()) return 0;
  return direct_ ? row + 1 : recnos_[row];
}

// In direct mode record 7 is row 6. Otherwise the fetched list is searched from its start, so -1
// can also mean that the record has not been fetched yet.
int GridModel::row_of(int32_t recno) const {
  if (direct_) return recno >= 1 && static_cast<uint32_t>(recno) <= count_ ? recno - 1 : -1;
  auto it = std::find(recnos_.begin(), recnos_.end(), recno);
  return it == recnos_.end() ? -1 : static_cast<int>(it - recnos_.begin());
}

// Under row buffering the pending changes belong to the current record, so the pointer must not
// leave it while there are any. Both fetchMore and load_block ask this before they move.
bool GridModel::pointer_pinned() const {
  return rt::is_row_buffering(area_.buffering()) && area_.has_changes();
}

void GridModel::restore(int32_t recno, bool eof) const {
  if (eof || recno <= 0) {
    (void)area_.go_eof();
  } else {
    (void)area_.go(recno);
  }
}

bool GridModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && !direct_ && !complete_ && !pointer_pinned();
}

void GridModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  const bool eof = area_.eof();
  const int32_t saved = area_.recno();
  std::vector<int32_t> found;
  // A later batch resumes from the last record already listed: with 4 and 9 in the list it goes to
  // 9 and skips once, so 9 is not listed twice.
  rt::Status s = recnos_.empty() ? area_.go_top() : area_.go(recnos_.back());
  if (s && !recnos_.empty()) s = area_.skip(1);
  while (s && !area_.eof() && static_cast<int>(found.size()) < kFetch) {
    ++reads_;
    found.push_back(area_.recno());
    s = area_.skip(1);
  }
  if (!s) last_error_ = s.error().message;
  // An error ends the list just as the end of the area does; otherwise the view would keep asking
  // for the batch that failed. reload() allows a new attempt.
  if (!s || area_.eof()) complete_ = true;
  // The pointer goes back before the rows are announced, because the insert signals let views call
  // into the model, which compares rows with the current record.
  restore(saved, eof);
  if (found.empty()) return;
  const int first = static_cast<int>(recnos_.size());
  beginInsertRows({}, first, first + static_cast<int>(found.size()) - 1);
  recnos_.insert(recnos_.end(), found.begin(), found.end());
  endInsertRows();
}

void GridModel::drop_window() const {
  // Both containers are cleared together: a leftover entry in the order list would count towards
  // the limit and evict a block too early.
  window_.clear();
  window_order_.clear();
}

// A write drops the cached cells but not the list of record numbers; which rows exist is settled
// again only by reload().
void GridModel::check_generation() const {
  if (area_.write_generation() != generation_) {
    generation_ = area_.write_generation();
    drop_window();
  }
}

// Reads the record the pointer stands on, so the caller must place it first. A row has 2n + 1
// slots: with three columns, 0 to 2 hold the values, 3 to 5 the colours and 6 the deletion mark. A
// slot whose evaluation fails keeps a default value.
GridModel::Row GridModel::read_live() const {
  Row r(2 * cols_.size() + 1);
  r.back() = rt::Value::logical(area_.deleted());
  const rt::Settings& set = area_.session().settings();
  for (size_t i = 0; i < cols_.size(); ++i) {
    const Column& c = cols_[i];
    if (c.field) {
      if (auto v = area_.value(*c.field)) r[i] = std::move(*v);
    } else if (c.expr) {
      if (auto v = c.expr->eval(set)) r[i] = std::move(*v);
    }
    if (c.fore) {
      if (auto v = c.fore->eval(set)) r[cols_.size() + i] = std::move(*v);
    }
  }
  return r;
}

// Fills one block, choosing for each row the cheapest source that is still correct. The current
// record is read in place; rows with expressions, colours or buffered changes need the pointer
// moved to them; the rest are collected and read from disk in one call. The pointer is put back
// before that bulk read.
void GridModel::load_block(int first) const {
  const int last = std::min(first + kBlock, rowCount());
  std::vector<Row> rows(static_cast<size_t>(std::max(0, last - first)));
  const bool pinned = pointer_pinned();
  const bool any_expr = std::any_of(cols_.begin(), cols_.end(), [](const Column& c) {
    return c.expr.has_value() || c.fore.has_value();
  });
  // At the end of the area there is no current record, and 0 matches no row.
  const int32_t current = area_.eof() ? 0 : area_.recno();
  const bool eof = area_.eof();
  bool moved = false;
  const rt::dbf::Table& table = area_.table();
  const size_t size = table.structure().record_size;
  std::vector<uint32_t> disk;
  std::vector<int> disk_rows;
  // Rows the area buffers changes of show their buffered image.
  std::vector<int32_t> modified;
  if (area_.has_changes()) {
    for (int32_t r = area_.getnextmodified(0); r != 0 && modified.size() < 100000;
         r = area_.getnextmodified(r)) {
      modified.push_back(r);
    }
  }
  for (int row = first; row < last; ++row) {
    const int32_t recno = recno_of(row);
    Row& out = rows[row - first];
    const bool buffered = std::find(modified.begin(), modified.end(), recno) != modified.end();
    if (recno == current) {
      // An earlier row may have moved the pointer, and read_live() reads wherever it stands.
      if (moved) {
        restore(current, eof);
        moved = false;
      }
      out = read_live();
      ++reads_;
    } else if ((any_expr || buffered || recno < 0) && !pinned) {
      if (!area_.go(recno)) continue;
      moved = true;
      ++reads_;
      out = read_live();
    } else if (recno > 0) {
      disk.push_back(static_cast<uint32_t>(recno));
      disk_rows.push_back(row);
    }
  }
  if (moved) restore(current, eof);
  if (!disk.empty()) {
    std::string buf;
    if (table.read_records(disk, buf)) {
      reads_ += disk.size();
      for (size_t k = 0; k < disk.size(); ++k) {
        // Records lie one after another in the buffer: at 29 bytes each, the third (k = 2) starts
        // at byte 58.
        const std::string_view bytes(buf.data() + k * size, size);
        Row& out = rows[disk_rows[k] - first];
        out.assign(2 * cols_.size() + 1, rt::Value());
        // The first byte of a dbf record is its deletion flag, with "*" for deleted.
        out.back() = rt::Value::logical(!bytes.empty() && bytes[0] == '*');
        for (size_t i = 0; i < cols_.size(); ++i) {
          if (!cols_[i].field) continue;
          if (auto v = table.value(bytes, *cols_[i].field)) out[i] = std::move(*v);
        }
      }
    }
  }
  // Rows that could not be read get a full set of default values, so that indexing by column and
  // taking back() stay within bounds.
  for (Row& r : rows) {
    if (r.size() != 2 * cols_.size() + 1) r.assign(2 * cols_.size() + 1, rt::Value());
  }
  window_[first] = std::move(rows);
  window_order_.push_back(first);
  // The block loaded longest ago goes first, however recently it was used.
  while (static_cast<int>(window_order_.size()) > kWindow) {
    window_.erase(window_order_.front());
    window_order_.erase(window_order_.begin());
  }
}

const GridModel::Row* GridModel::row_cells(int row) const {
  // The reading_ flag stops re-entry: an expression evaluated during a load could ask the model
  // for cells again, and then gets null. The pointer returned holds only until the cache is next
  // changed.
  if (row < 0 || row >= rowCount() || reading_) return nullptr;
  check_generation();
  // Blocks start at multiples of kBlock: if that were 64, row 130 would be in the block starting
  // at 128.
  const int first = row - row % kBlock;
  auto it = window_.find(first);
  if (it == window_.end()) {
    reading_ = true;
    load_block(first);
    reading_ = false;
    it = window_.find(first);
  }
  const size_t k = static_cast<size_t>(row - first);
  return k < it->second.size() ? &it->second[k] : nullptr;
}

rt::Value GridModel::value(int row, int column) const {
  if (column < 0 || column >= columns()) return {};
  // The current record shows its buffered image.
  if (!area_.eof() && recno_of(row) == area_.recno() && area_.has_changes()) {
    Row r = read_live();
    return r[column];
  }
  const Row* r = row_cells(row);
  return r ? (*r)[column] : rt::Value();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Column& c = cols_[index.column()];
  if (c.decl.unbound) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    // Logical columns have no text; they are shown through the check state below.
    if (c.logical) return {};
    // The mask is returned before the value is read, for editing as well as for display.
    if (c.decl.masked) return ui::to_q(kMask);
    const rt::Value v = value(index.row(), index.column());
    if (v.is_unknown()) return QString();
    return ui::to_q(rtrim(ui::display_text(v, area_.session().settings())));
  }
  if (role == Qt::CheckStateRole && c.logical) {
    if (c.decl.masked) return {};
    const rt::Value v = value(index.row(), index.column());
    const bool on = v.type() == rt::Type::Logical && !v.is_null() && v.logical();
    return on ? Qt::Checked : Qt::Unchecked;
  }
  if (role == Qt::ForegroundRole && c.fore) {
    const Row* r = row_cells(index.row());
    if (!r) return {};
    const rt::Value& v = (*r)[cols_.size() + static_cast<size_t>(index.column())];
    if (!v.is_number()) return {};
    const int64_t rgb = v.number().to_int64();
    // The lowest byte is red, then green, then blue: 33023 is 0x0080FF and gives red 255, green
    // 128, blue 0.
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
  }
  if (role == Qt::TextAlignmentRole) {
    if (c.logical) return int(Qt::AlignCenter);
    // Numeric fields are set to the right by their type letter; an expression column keeps the
    // view's default even when its value is a number.
    if (c.field) {
      const char t = area_.table().field(*c.field).type;
      if (t == 'N' || t == 'F' || t == 'I' || t == 'Y' || t == 'B')
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  return {};
}

bool GridModel::move_to(int row) {
  const int32_t recno = recno_of(row);
  if (recno == 0) return false;
  // No go() is issued when the pointer is already there, so a record being edited is not left and
  // entered again.
  if (!area_.eof() && area_.recno() == recno) return true;
  rt::Status s = area_.go(recno);
  if (!s) {
    last_error_ = s.error().message;
    return false;
  }
  return true;
}

bool GridModel::set_value(int row, int column, rt::Value v) {
  if (column < 0 || column >= columns()) return false;
  const Column& c = cols_[column];
  if (!c.field || !c.decl.writable || c.decl.masked) return false;
  bool tblupdate = false;
  // The hook runs before the pointer moves, so a refused value leaves the area untouched. Through
  // tblupdate it can ask for the change to be written out at once.
  if (valid && !valid(row, column, v, tblupdate)) return false;
  if (!move_to(row)) return false;
  rt::Status s = area_.replace({{area_.field(*c.field), v}});
  if (s && tblupdate) {
    auto done = area_.tableupdate(0);
    if (!done) s = done.status();
  }
  if (!s) last_error_ = s.error().message;
  drop_window();
  // The whole row is announced, even after a failure, since other columns may compute from this
  // field and the view must show what the area now holds.
  Q_EMIT dataChanged(index(row, 0), index(row, columns() - 1));
  return s.is_ok();
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  const Column& c = cols_[index.column()];
  if (role == Qt::CheckStateRole && c.logical) {
    return set_value(index.row(), index.column(), rt::Value::logical(value.toInt() == Qt::Checked));
  }
  if (role != Qt::EditRole) return false;
  // The cell's present value tells the parser which type the typed text should become; text that
  // does not parse changes nothing and sets last_error_.
  const rt::Value like = this->value(index.row(), index.column());
  auto parsed = ui::parse_text(ui::from_q(value.toString()), like, area_.session().settings());
  if (!parsed) {
    last_error_ = parsed.error().message;
    return false;
  }
  return set_value(index.row(), index.column(), std::move(*parsed));
}

bool GridModel::deleted(int row) const {
  // The current record is asked directly, so its mark does not depend on when its block was
  // cached.
  if (!area_.eof() && recno_of(row) == area_.recno()) return area_.deleted();
  const Row* r = row_cells(row);
  return r && r->back().type() == rt::Type::Logical && r->back().logical();
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o == Qt::Vertical) {
    // The deletion mark of the row.
    if (role == Qt::DisplayRole) return QString();
    if (role == Qt::BackgroundRole && section >= 0 && section < rowCount() && deleted(section))
      return QColor(0, 0, 0);
    return {};
  }
  if (section < 0 || section >= columns()) return QAbstractTableModel::headerData(section, o, role);
  const ModelColumn& d = cols_[section].decl;
  if (role == Qt::DisplayRole) return ui::to_q(d.header);
  if (role == Qt::FontRole && d.header_points > 0) {
    QFont f;
    f.setPointSize(d.header_points);
    f.setBold(false);
    return f;
  }
  if (role == Qt::ForegroundRole && d.header_color.isValid()) return d.header_color;
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const Column& c = cols_[index.column()];
  // These conditions agree with those in set_value, which refuses the same columns when setData is
  // called without regard to the flags. A logical field gets a check box and no text editor.
  if (c.decl.writable && c.field && !c.decl.masked && !c.decl.unbound) {
    f |= c.logical ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  }
  return f;
}

}  // namespace grid

#include "ui/base/work_areas/work_area_model.h"

#include <fmt/format.h>

#include <QBrush>
#include <QFont>
#include <QMetaObject>
#include <algorithm>
#include <cstring>

#include "runtime/session/session.h"
#include "runtime/value/ascii.h"
#include "ui/base/display/colour.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/display/value_text.h"

namespace ui {

namespace {

std::string rtrim(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// A number as display_text shows it (its digits, the point before its scale's last ones), written
// straight into the view's text where its units fit 64 bits; false (nothing written) otherwise.
bool number_text(const rt::Value& v, QString& out) {
  const rt::Decimal& d = v.number();
  const rt::Decimal::Int units = d.units();
  if (units > static_cast<rt::Decimal::Int>(INT64_MAX) ||
      units < -static_cast<rt::Decimal::Int>(INT64_MAX))
    return false;
  const int scale = d.scale();
  uint64_t m = units < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(units))
                         : static_cast<uint64_t>(units);
  char buf[48];
  char* end = buf + sizeof buf;
  char* p = end;
  // At least one digit before the point: 0.05, not .05.
  for (int k = 0; m != 0 || k <= scale; ++k) {
    if (k == scale && scale > 0) *--p = '.';
    *--p = static_cast<char>('0' + m % 10);
    m /= 10;
  }
  if (units < 0) *--p = '-';
  out = QString::fromLatin1(p, static_cast<qsizetype>(end - p));
  return true;
}

// A number field's stored text as the view shows it, where the text is the one number_text
// gives for its value (right aligned, an optional minus before a digit that is not all zeros,
// no leading zero, exactly the field's decimals, at most 18 digits); false otherwise.
bool stored_number_text(std::string_view raw, unsigned decimals, QString& out) {
  size_t p = raw.find_first_not_of(' ');
  if (p == std::string_view::npos) return false;
  const std::string_view t = raw.substr(p);
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = t[0] == '-' ? 1 : 0;
  const size_t whole = i;
  while (i < t.size() && digit(t[i])) ++i;
  const size_t whole_digits = i - whole;
  if (whole_digits == 0 || (whole_digits > 1 && t[whole] == '0')) return false;
  size_t digits = whole_digits;
  if (decimals > 0) {
    if (i == t.size() || t[i] != '.') return false;
    const size_t from = ++i;
    while (i < t.size() && digit(t[i])) ++i;
    if (i - from != decimals) return false;
    digits += decimals;
  }
  if (i != t.size() || digits > 18) return false;
  // A negative zero shows as zero.
  if (t[0] == '-' && t.find_first_of("123456789") == std::string_view::npos) return false;
  out = QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size()));
  return true;
}

QColor qcolour(const rt::Value& v) {
  const Colour c = static_cast<Colour>(v.number().to_int64());
  return QColor(nc2rgb(c, 1), nc2rgb(c, 2), nc2rgb(c, 3));
}

}  // namespace

WorkAreaModel::WorkAreaModel(rt::WorkArea& area, QObject* parent, Look look)
    : QAbstractTableModel(parent),
      session_(area.session()),
      look_(look),
      number_(area.number()),
      opening_(area.opening()),
      alias_(area.alias()) {
  reload();
}

rt::WorkArea* WorkAreaModel::live() const {
  if (gone_) return nullptr;
  rt::WorkArea* a = session_.area(number_);
  if (a != nullptr && a->opening() == opening_) return a;
  gone_ = true;
  // The views still count the old rows: they are told after the call that found it out.
  WorkAreaModel* self = const_cast<WorkAreaModel*>(this);
  QMetaObject::invokeMethod(
      self, [self] { self->detach_views(); }, Qt::QueuedConnection);
  return nullptr;
}

void WorkAreaModel::detach_views() {
  beginResetModel();
  drop_window();
  recnos_.clear();
  tail_.clear();
  gap_ = 0;
  count_ = 0;
  direct_ = true;
  complete_ = true;
  endResetModel();
}

rt::WorkArea* WorkAreaModel::area() const { return live(); }

QVariant WorkAreaModel::colour_data(const QColor& c) const {
  // The base grids give brushes, the grid forms colours.
  return look_ == Look::Base ? QVariant(QBrush(c)) : QVariant(c);
}

bool WorkAreaModel::detached() const { return live() == nullptr; }

void WorkAreaModel::bind(Column& c) {
  c.field.reset();
  c.expr.reset();
  c.logical = false;
  std::string_view src = c.decl.source;
  while (!src.empty() && src.front() == ' ') src.remove_prefix(1);
  while (!src.empty() && src.back() == ' ') src.remove_suffix(1);
  c.decl.unbound = src.empty() || rt::ascii_lower(src).find("this.") != std::string::npos;
  if (c.decl.unbound) return;
  rt::WorkArea* area = live();
  if (area == nullptr) return;  // an empty text column
  std::string_view name = src;
  if (const size_t dot = src.find('.'); dot != std::string_view::npos) {
    if (rt::ascii_iequal(src.substr(0, dot), area->alias())) name = src.substr(dot + 1);
  }
  if (auto f = area->field_index(name)) {
    c.field = *f;
    c.logical = area->table().field(*f).type == 'L';
    return;
  }
  auto bound = area->bind(src);
  if (!bound) return;  // an empty text column
  c.expr = std::move(*bound);
  // A field of another area is typed by its field; any other expression by its value now.
  if (const size_t dot = src.find('.'); dot != std::string_view::npos) {
    if (rt::WorkArea* other = session_.area(src.substr(0, dot))) {
      if (auto f = other->field_index(src.substr(dot + 1))) {
        c.logical = other->table().field(*f).type == 'L';
        return;
      }
    }
  }
  auto v = c.expr->eval(session_.settings());
  c.logical = v && v->type() == rt::Type::Logical;
}

void WorkAreaModel::add_column(std::string source, std::string header) {
  const int n = columns();
  beginInsertColumns({}, n, n);
  Column c;
  c.decl.source = std::move(source);
  c.decl.header = std::move(header);
  bind(c);
  if (look_ == Look::Base) c.logical = false;  // the base grids show a logical as text
  cols_.push_back(std::move(c));
  drop_window();
  endInsertColumns();
}

rt::Status WorkAreaModel::add_column(GridColumn c) {
  rt::WorkArea* area = live();
  if (area == nullptr) {
    return rt::Error(rt::err::kAliasNotFound, fmt::format("Alias '{}' is not found", alias_));
  }
  // Every expression must bind before anything is added.
  std::string_view name = c.source;
  if (const size_t dot = name.find('.');
      dot != std::string_view::npos && rt::ascii_iequal(name.substr(0, dot), area->alias())) {
    name = name.substr(dot + 1);
  }
  const bool field = area->field_index(name).has_value();
  for (const std::string* text : {field ? nullptr : &c.source, &c.dynamic_forecolor,
                                  &c.dynamic_backcolor, &c.dynamic_fontbold}) {
    if (text == nullptr || text->empty()) continue;
    if (auto b = area->bind(*text); !b) return b.error();
  }
  if (!field) c.writable = false;  // an expression takes no typing
  const int i = columns();
  add_column(c.source, c.caption);
  Column& col = cols_[static_cast<size_t>(i)];
  col.decl.writable = c.writable;
  col.declared = c;
  set_forecolor(i, c.dynamic_forecolor);
  set_backcolor(i, c.dynamic_backcolor);
  set_fontbold(i, c.dynamic_fontbold);
  return rt::Status::ok();
}

GridColumn WorkAreaModel::declared(int i) const {
  const Column& c = cols_[static_cast<size_t>(i)];
  GridColumn out = c.declared.value_or(GridColumn{});
  if (!c.declared) out.caption = c.decl.header;
  out.source = c.decl.source;
  out.writable = c.decl.writable;
  out.dynamic_forecolor = c.decl.dynamic_forecolor;
  out.dynamic_backcolor = c.decl.dynamic_backcolor;
  out.dynamic_fontbold = c.decl.dynamic_fontbold;
  return out;
}

void WorkAreaModel::set_source(int i, std::string source) {
  if (i < 0 || i >= columns()) return;
  cols_[i].decl.source = std::move(source);
  bind(cols_[i]);
  if (look_ == Look::Base) cols_[i].logical = false;
  drop_window();
  Q_EMIT dataChanged(index(0, i), index(std::max(0, rowCount() - 1), i));
}

void WorkAreaModel::set_forecolor(int i, std::string expression) {
  set_look(i, &Column::fore, &ModelColumn::dynamic_forecolor, std::move(expression));
}

void WorkAreaModel::set_backcolor(int i, std::string expression) {
  set_look(i, &Column::back, &ModelColumn::dynamic_backcolor, std::move(expression));
}

void WorkAreaModel::set_fontsize(int i, std::string expression) {
  set_look(i, &Column::size, &ModelColumn::dynamic_fontsize, std::move(expression));
}

void WorkAreaModel::set_fontbold(int i, std::string expression) {
  set_look(i, &Column::bold, &ModelColumn::dynamic_fontbold, std::move(expression));
}

void WorkAreaModel::set_fontitalic(int i, std::string expression) {
  set_look(i, &Column::italic, &ModelColumn::dynamic_fontitalic, std::move(expression));
}

void WorkAreaModel::set_look(int i, std::optional<rt::BoundExpression> Column::*look,
                             std::string ModelColumn::*text, std::string expression) {
  if (i < 0 || i >= columns()) return;
  Column& c = cols_[i];
  (c.*look).reset();
  c.decl.*text = std::move(expression);
  rt::WorkArea* area = live();
  if (area != nullptr && !(c.decl.*text).empty()) {
    if (auto b = area->bind(c.decl.*text)) c.*look = std::move(*b);
  }
  drop_window();
  if (rowCount() > 0) Q_EMIT dataChanged(index(0, i), index(rowCount() - 1, i));
}

void WorkAreaModel::headers_changed() {
  if (columns() > 0) Q_EMIT headerDataChanged(Qt::Horizontal, 0, columns() - 1);
}

void WorkAreaModel::reload() {
  rt::WorkArea* area = live();
  if (area == nullptr) {
    detach_views();
    return;
  }
  beginResetModel();
  drop_window();
  images_ = WalkedImages();
  generation_ = area->write_generation();
  recnos_.clear();
  tail_.clear();
  mid_.clear();
  wanted_lo_ = wanted_hi_ = -1;
  complete_ = false;
  (void)area->table().refresh_count();
  count_ = area->reccount();
  // Records appended to the buffer have no place in record order (their numbers are negative):
  // with any of them the rows are walked.
  bool appended = false;
  for (int32_t r = area->has_changes() ? area->getnextmodified(0) : 0; r != 0 && !appended;
       r = area->getnextmodified(r)) {
    appended = r < 0;
  }
  direct_ =
      area->order().empty() && area->filter().empty() && !session_.settings().deleted && !appended;
  // Without a filter or a key range every record but the hidden deletions (and those a tag's
  // own condition leaves out) is a row: the count starts there and is put right as rows are
  // found. A filter may keep any share of them: its rows are counted as found.
  gap_ =
      !direct_ && area->filter().empty() && !area->has_key_range() ? static_cast<int>(count_) : 0;
  endResetModel();
  if (!direct_) fetchMore({});
}

void WorkAreaModel::rows_appended() {
  rt::WorkArea* area = live();
  if (area == nullptr) {
    detach_views();
    return;
  }
  if (!direct_) {
    // Rows from the bottom no longer end the table: they are found again.
    if (!tail_.empty() || gap_ > 0) {
      reload();
      return;
    }
    complete_ = false;
    if (canFetchMore({})) fetchMore({});
    return;
  }
  const uint32_t now = area->reccount();
  if (now <= count_) return;
  beginInsertRows({}, static_cast<int>(count_), static_cast<int>(now) - 1);
  count_ = now;
  endInsertRows();
}

rt::Status WorkAreaModel::set_order(std::string_view tag) {
  rt::WorkArea* area = live();
  if (area == nullptr) {
    rt::Error e(rt::err::kAliasNotFound, fmt::format("Alias '{}' is not found", alias_));
    last_error_ = e.message;
    return e;
  }
  rt::Status s = area->set_order(tag);
  if (!s) {
    last_error_ = s.error().message;
    return s;
  }
  reload();
  return s;
}

int WorkAreaModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || live() == nullptr) return 0;
  return rows();
}

int WorkAreaModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns();
}

int32_t WorkAreaModel::recno_of(int row) const { return live() == nullptr ? 0 : recno_at(row); }

int32_t WorkAreaModel::recno_at(int row) const {
  const int rows = this->rows();
  if (row < 0 || row >= rows) return 0;
  if (direct_) return row + 1;
  if (row < static_cast<int>(recnos_.size())) return recnos_[row];
  if (!mid_.empty() && row >= mid_at_ && row < mid_end()) return mid_[row - mid_at_];
  const int from_end = rows - 1 - row;
  return from_end < static_cast<int>(tail_.size()) ? tail_[from_end] : 0;
}

int WorkAreaModel::row_of(int32_t recno) const {
  if (direct_) return recno >= 1 && static_cast<uint32_t>(recno) <= count_ ? recno - 1 : -1;
  if (recno == 0) return -1;
  auto it = std::find(recnos_.begin(), recnos_.end(), recno);
  if (it != recnos_.end()) return static_cast<int>(it - recnos_.begin());
  auto m = std::find(mid_.begin(), mid_.end(), recno);
  if (m != mid_.end()) return mid_at_ + static_cast<int>(m - mid_.begin());
  auto t = std::find(tail_.begin(), tail_.end(), recno);
  return t == tail_.end() ? -1 : rowCount() - 1 - static_cast<int>(t - tail_.begin());
}

int WorkAreaModel::locate(int32_t recno) {
  int row = row_of(recno);
  if (row >= 0 || direct_ || complete_ || live() == nullptr) return row;
  // Where every record is counted (no filter, no key range), the first screen from the bottom
  // costs no more than telling whether the record is near the end, and GO BOTTOM lands there.
  if (tail_.empty() && gap_ > 0 && grow_tail()) {
    row = row_of(recno);
    if (row >= 0 || complete_) return row;
  }
  // A record a few screens from the end is looked for from the bottom.
  std::vector<std::string> images;
  auto after = live()->visible_records(recno, 1, 2 * kFetch, &images);
  if (after) reads_ += after->size();
  const bool near_end = after && after->size() < static_cast<size_t>(2 * kFetch);
  if (!near_end && after) {
    row = place_mid(recno, *after, std::move(images));
    if (row >= 0) return row;
  }
  while (row < 0 && (near_end ? grow_tail() : grow_head())) row = row_of(recno);
  return row;
}

int WorkAreaModel::place_mid(int32_t recno, const std::vector<int32_t>& after,
                             std::vector<std::string> after_images) {
  rt::WorkArea* area = live();
  // Only where every record is counted: the count tells how many rows lie between the walks.
  if (area == nullptr || gap_ <= 0 || tail_.empty() || recno <= 0 || after.empty()) return -1;
  std::optional<double> share;
  rt::dbf::Record rec;
  if (!area->table().read(static_cast<uint32_t>(recno), rec)) return -1;
  // A record the area does not show (a deletion just made under SET DELETED ON) is no row.
  if (session_.settings().deleted && rec.deleted()) return -1;
  if (rt::Order* order = area->current_order()) {
    auto f = order->fraction(rec);
    if (!f || !*f) return -1;
    share = **f;
  } else if (area->reccount() > 0) {
    share = static_cast<double>(recno - 1) / static_cast<double>(area->reccount());
  }
  if (!share) return -1;
  const int head = static_cast<int>(recnos_.size());
  const int below = std::min(static_cast<int>(after.size()), kFetch / 2);
  const int estimate = static_cast<int>(*share * static_cast<double>(rowCount()));
  // Near the rows from the top the walk from there finds it at its true row.
  if (estimate < head + 2 * kFetch) return -1;
  std::vector<std::string> images;
  auto above = area->visible_records(recno, -1, static_cast<size_t>(kFetch / 2), &images);
  if (!above) return -1;
  reads_ += above->size();
  std::vector<int32_t> stretch(above->rbegin(), above->rend());
  std::vector<std::string> stretch_images(std::make_move_iterator(images.rbegin()),
                                          std::make_move_iterator(images.rend()));
  // The record itself as the disk holds it; the walks leave out a row the area buffers.
  stretch.push_back(recno);
  stretch_images.push_back(area->has_changes() ? std::string() : rec.bytes);
  stretch.insert(stretch.end(), after.begin(), after.begin() + below);
  if (after_images.size() == after.size())
    stretch_images.insert(stretch_images.end(), std::make_move_iterator(after_images.begin()),
                          std::make_move_iterator(after_images.begin() + below));
  const int size = static_cast<int>(stretch.size());
  // The stretch stands among the estimated rows, clear of the walks from either end.
  const int lowest = head + 1;
  const int highest = rowCount() - static_cast<int>(tail_.size()) - size - 1;
  if (highest < lowest) return -1;
  for (int32_t r : stretch)
    if (std::find(recnos_.begin(), recnos_.end(), r) != recnos_.end() ||
        std::find(tail_.begin(), tail_.end(), r) != tail_.end())
      return -1;
  dissolve_mid();
  const int at = std::clamp(estimate - static_cast<int>(above->size()), lowest, highest);
  mid_ = std::move(stretch);
  mid_at_ = at;
  gap_ -= size;
  if (stretch_images.size() == mid_.size()) keep_images(*area, mid_, std::move(stretch_images));
  drop_window_from(mid_at_);
  rows_known_now(mid_at_, size);
  return mid_at_ + static_cast<int>(above->size());
}

void WorkAreaModel::dissolve_mid() {
  if (mid_.empty()) return;
  const int first = mid_at_, n = static_cast<int>(mid_.size());
  mid_.clear();
  gap_ += n;
  drop_window_from(first);
  rows_known_now(first, n);
}

bool WorkAreaModel::grow_mid(bool up) {
  rt::WorkArea* area = live();
  if (area == nullptr || mid_.empty()) return false;
  std::vector<std::string> images;
  auto got = area->visible_records(up ? mid_.front() : mid_.back(), up ? -1 : 1,
                                   static_cast<size_t>(kFetch), &images);
  if (!got) {
    last_error_ = got.error().message;
    dissolve_mid();
    return false;
  }
  reads_ += got->size();
  const int n = static_cast<int>(got->size());
  const int head = static_cast<int>(recnos_.size());
  const int tail_top = rowCount() - static_cast<int>(tail_.size());
  // Where the stretch would reach the rows of a walk from an end, or an end itself, its
  // estimated place gives way: the rows there are found from the ends.
  const std::vector<int32_t>& other = up ? recnos_ : tail_;
  const bool meets = n < kFetch || (!other.empty() && std::find(got->begin(), got->end(),
                                                                other.back()) != got->end());
  if (meets || (up ? mid_at_ - n <= head : mid_end() + n >= tail_top)) {
    dissolve_mid();
    return false;
  }
  keep_images(*area, *got, std::move(images));
  if (up) {
    mid_.insert(mid_.begin(), got->rbegin(), got->rend());
    mid_at_ -= n;
  } else {
    mid_.insert(mid_.end(), got->begin(), got->end());
  }
  gap_ -= n;
  const int first = up ? mid_at_ : mid_end() - n;
  drop_window_from(first);
  rows_known_now(first, n);
  return true;
}

bool WorkAreaModel::pointer_pinned(const rt::WorkArea& area) {
  return rt::is_row_buffering(area.buffering()) && area.has_changes();
}

void WorkAreaModel::restore(rt::WorkArea& area, int32_t recno, bool eof) {
  if (eof || recno <= 0) {
    (void)area.go_eof();
  } else {
    (void)area.go(recno);
  }
}

bool WorkAreaModel::canFetchMore(const QModelIndex& parent) const {
  // With rows from the bottom known the views reach the others by asking for them.
  if (parent.isValid() || direct_ || complete_ || !tail_.empty()) return false;
  return live() != nullptr;
}

void WorkAreaModel::fetchMore(const QModelIndex& parent) {
  if (canFetchMore(parent)) (void)grow_head();
}

std::optional<std::vector<int32_t>> WorkAreaModel::walk_step(bool down, bool& met) {
  rt::WorkArea* area = live();
  if (area == nullptr || direct_ || complete_) return std::nullopt;
  const std::vector<int32_t>& mine = down ? recnos_ : tail_;
  const std::vector<int32_t>& theirs = down ? tail_ : recnos_;
  // The first step from the bottom reads about a screen: the view going to the end shows no
  // more, and a view scrolling up from there asks for the rest.
  const int first = std::max(screen_rows_ + 1, kFirstFromBottom);
  const int count = !down && mine.empty() ? first : kFetch;
  // The last step's images are written over: their memory serves this one.
  std::vector<std::string> images = std::move(images_.bytes);
  images_.recnos.clear();
  images_.bytes.clear();
  auto got = area->visible_records(mine.empty() ? 0 : mine.back(), down ? 1 : -1,
                                   static_cast<size_t>(count), &images);
  if (!got) {
    last_error_ = got.error().message;
    return std::nullopt;
  }
  keep_images(*area, *got, std::move(images));
  std::vector<int32_t> found = std::move(*got);
  reads_ += found.size();
  met = found.size() < static_cast<size_t>(count);
  if (!theirs.empty()) {
    // The walk reached the rows the other one found.
    auto at = std::find(found.begin(), found.end(), theirs.back());
    if (at != found.end()) {
      found.erase(at, found.end());
      met = true;
    }
  }
  return found;
}

void WorkAreaModel::keep_images(const rt::WorkArea& area, const std::vector<int32_t>& recnos,
                                std::vector<std::string> images) {
  images_.recnos.clear();
  images_.bytes.clear();
  images_.others = area.others_stamp();
  // Entries beyond the records are spare memory of an earlier walk.
  if (!images_.others || images.size() < recnos.size()) return;
  images_.recnos = recnos;
  images_.bytes = std::move(images);
  images_.generation = area.write_generation();
}

const std::string* WorkAreaModel::walked_image(int32_t recno, size_t size, size_t& hint) const {
  const std::vector<int32_t>& r = images_.recnos;
  size_t at = r.size();
  // A block's rows stand in the walk's order, or against it for the rows from the bottom.
  for (size_t near : {hint + 1, hint - 1, hint}) {
    if (near < r.size() && r[near] == recno) {
      at = near;
      break;
    }
  }
  if (at == r.size()) at = static_cast<size_t>(std::find(r.begin(), r.end(), recno) - r.begin());
  if (at == r.size()) return nullptr;
  hint = at;
  const std::string& bytes = images_.bytes[at];
  return bytes.size() == size ? &bytes : nullptr;
}

void WorkAreaModel::rows_known_now(int first, int n) {
  if (n > 0 && columns() > 0)
    Q_EMIT dataChanged(index(first, 0), index(first + n - 1, columns() - 1));
}

bool WorkAreaModel::grow_head() {
  bool met = false;
  auto found = walk_step(true, met);
  if (!found) {
    if (!direct_ && !complete_ && live() != nullptr) join();  // a failed walk ends the rows
    return false;
  }
  const int first = static_cast<int>(recnos_.size());
  if (!mid_.empty()) {
    const int n = static_cast<int>(found->size());
    const bool reaches = first + n >= mid_at_ || n > gap_ ||
                         std::any_of(found->begin(), found->end(), [&](int32_t r) {
                           return std::find(mid_.begin(), mid_.end(), r) != mid_.end();
                         });
    if (reaches) dissolve_mid();
  }
  drop_window_from(first);
  const int n = static_cast<int>(found->size());
  const int known = std::min(n, gap_);
  // Rows the count already held are now known; the rest are new.
  recnos_.insert(recnos_.end(), found->begin(), found->begin() + known);
  gap_ -= known;
  rows_known_now(first, known);
  if (n > known) {
    beginInsertRows({}, first + known, first + n - 1);
    recnos_.insert(recnos_.end(), found->begin() + known, found->end());
    endInsertRows();
  }
  if (met) join();
  return n > 0 || !met;
}

bool WorkAreaModel::grow_tail() {
  bool met = false;
  auto found = walk_step(false, met);
  if (!found) return false;
  const int n = static_cast<int>(found->size());
  if (!mid_.empty()) {
    const int tail_top = rowCount() - static_cast<int>(tail_.size());
    const bool reaches = tail_top - n <= mid_end() || n > gap_ ||
                         std::any_of(found->begin(), found->end(), [&](int32_t r) {
                           return std::find(mid_.begin(), mid_.end(), r) != mid_.end();
                         });
    if (reaches) dissolve_mid();
  }
  const int known = std::min(n, gap_);
  // The rows just above the tail: the last `known` of the gap, then new ones at the seam. New
  // rows at the seam move every row below it; rows of the gap only become known where they are,
  // and the decoded rows above them stay.
  const int seam = static_cast<int>(recnos_.size());
  drop_window_from(n > known ? seam : rowCount() - static_cast<int>(tail_.size()) - known);
  tail_.insert(tail_.end(), found->begin(), found->begin() + known);
  gap_ -= known;
  rows_known_now(rowCount() - static_cast<int>(tail_.size()), known);
  if (n > known) {
    beginInsertRows({}, seam, seam + (n - known) - 1);
    tail_.insert(tail_.end(), found->begin() + known, found->end());
    endInsertRows();
  }
  if (met) join();
  return n > 0 || !met;
}

void WorkAreaModel::join() {
  dissolve_mid();
  complete_ = true;
  const int seam = static_cast<int>(recnos_.size());
  if (gap_ > 0) {
    // Fewer rows than the estimate: the scroll bar shortens.
    beginRemoveRows({}, seam, seam + gap_ - 1);
    gap_ = 0;
    endRemoveRows();
  }
  recnos_.insert(recnos_.end(), tail_.rbegin(), tail_.rend());
  tail_.clear();
  drop_window_from(seam);
}

void WorkAreaModel::want(int row) const {
  if (wanted_lo_ < 0) {
    WorkAreaModel* self = const_cast<WorkAreaModel*>(this);
    QMetaObject::invokeMethod(
        self, [self] { self->fill_wanted(); }, Qt::QueuedConnection);
  }
  wanted_lo_ = wanted_lo_ < 0 ? row : std::min(wanted_lo_, row);
  wanted_hi_ = std::max(wanted_hi_, row);
}

void WorkAreaModel::fill_wanted() {
  const int lo = wanted_lo_, hi = wanted_hi_;
  wanted_lo_ = wanted_hi_ = -1;
  if (lo < 0 || direct_ || complete_) return;
  if (gap_ == 0) {
    // Counted as found (a filter): one more step where the walks touch.
    (void)(tail_.empty() ? grow_head() : grow_tail());
    return;
  }
  // Rows beside the stretch found around a record far from both ends are read on from it
  // while it is nearer to them than either end.
  while (!mid_.empty() && !complete_) {
    const int head_far = lo - static_cast<int>(recnos_.size());
    const int tail_far = rowCount() - static_cast<int>(tail_.size()) - 1 - hi;
    const bool up = hi < mid_at_;
    if (!up && lo < mid_end()) break;
    const int mid_far = up ? mid_at_ - lo : hi - mid_end() + 1;
    if (mid_far > std::min(head_far, tail_far)) break;
    if (!grow_mid(up)) break;
    if (up ? lo >= mid_at_ : hi < mid_end()) return;
  }
  // From the nearer end, until the rows asked for are known.
  const bool from_top =
      lo - static_cast<int>(recnos_.size()) <= rowCount() - static_cast<int>(tail_.size()) - 1 - hi;
  if (from_top) {
    while (!complete_ && hi >= static_cast<int>(recnos_.size()) && grow_head()) {
    }
  } else {
    while (!complete_ && lo < rowCount() - static_cast<int>(tail_.size()) && grow_tail()) {
    }
  }
}

void WorkAreaModel::drop_window() const {
  last_block_ = nullptr;
  window_.clear();
  window_order_.clear();
}

void WorkAreaModel::drop_window_from(int row) const {
  last_block_ = nullptr;
  for (auto it = window_.begin(); it != window_.end();) {
    if (it->first + kBlock > row) {
      window_order_.erase(std::find(window_order_.begin(), window_order_.end(), it->first));
      it = window_.erase(it);
    } else {
      ++it;
    }
  }
}

void WorkAreaModel::check_generation(const rt::WorkArea& area) const {
  if (area.write_generation() != generation_) {
    generation_ = area.write_generation();
    drop_window();
  }
}

WorkAreaModel::Row WorkAreaModel::read_live(rt::WorkArea& area) const {
  Row r(row_size());
  r.back() = rt::Value::logical(area.deleted());
  const rt::Settings& set = session_.settings();
  for (size_t i = 0; i < cols_.size(); ++i) {
    const Column& c = cols_[i];
    if (c.field) {
      if (auto v = area.value(*c.field)) r[i] = std::move(*v);
    } else if (c.expr) {
      if (auto v = c.expr->eval(set)) r[i] = std::move(*v);
    }
    const std::optional<rt::BoundExpression>* looks[kLooks] = {&c.fore, &c.back, &c.size, &c.bold,
                                                               &c.italic};
    for (size_t k = 0; k < kLooks; ++k) {
      if (!*looks[k]) continue;
      if (auto v = (*looks[k])->eval(set)) r[look_at(k, i)] = std::move(*v);
    }
  }
  return r;
}

bool WorkAreaModel::any_look() const {
  return std::any_of(cols_.begin(), cols_.end(), [](const Column& c) {
    return c.fore.has_value() || c.back.has_value() || c.size.has_value() || c.bold.has_value() ||
           c.italic.has_value();
  });
}

void WorkAreaModel::load_block(rt::WorkArea& area, int first) const {
  const int last = std::min(first + kBlock, rows());
  // Under a filter the walks are not yet known to meet: the rows where they touch come next.
  if (!direct_ && !complete_ && !tail_.empty() && gap_ == 0) {
    const int seam = static_cast<int>(recnos_.size());
    if (seam >= first && seam <= last) want(seam);
  }
  std::vector<Row> rows(static_cast<size_t>(std::max(0, last - first)));
  const bool pinned = pointer_pinned(area);
  const bool any_expr = any_look() || std::any_of(cols_.begin(), cols_.end(), [](const Column& c) {
                          return c.expr.has_value();
                        });
  const size_t width = row_size();
  const int32_t current = area.eof() ? 0 : area.recno();
  const bool eof = area.eof();
  bool moved = false;
  const rt::dbf::Table& table = area.table();
  const size_t size = table.structure().record_size;
  // The lists below keep their memory from one block to the next (no block reads inside another).
  std::vector<uint32_t>& disk = scratch_.disk;
  std::vector<int>& disk_rows = scratch_.disk_rows;
  disk.clear();
  disk_rows.clear();
  // Rows the area buffers changes of show their buffered image.
  std::vector<int32_t>& modified = scratch_.modified;
  modified.clear();
  if (area.has_changes()) {
    for (int32_t r = area.getnextmodified(0); r != 0 && modified.size() < 100000;
         r = area.getnextmodified(r)) {
      modified.push_back(r);
    }
  }
  // The records the last walk step read stand as they are on the disk while neither this
  // process nor another wrote to the table since.
  const bool walk_holds = !images_.recnos.empty() &&
                          images_.generation == area.write_generation() &&
                          images_.others == area.others_stamp();
  // With nothing buffered and nothing to evaluate on it, the current record is the image the
  // walk read of it, as the area holds it: it is taken with the others, not read again.
  size_t current_hint = 0;
  const bool current_walked = current > 0 && !any_expr && !area.has_changes() && walk_holds &&
                              walked_image(current, size, current_hint) != nullptr;
  std::vector<char>& known = scratch_.known;
  known.assign(rows.size(), 0);
  for (int row = first; row < last; ++row) {
    const int32_t recno = recno_at(row);
    Row& out = rows[row - first];
    known[row - first] = recno != 0;
    const bool buffered =
        !modified.empty() && std::find(modified.begin(), modified.end(), recno) != modified.end();
    if (recno == 0) {
      // Between the walks: stays empty.
    } else if (recno == current && !current_walked) {
      if (moved) {
        restore(area, current, eof);
        moved = false;
      }
      out = read_live(area);
      ++reads_;
    } else if ((any_expr || buffered || recno < 0) && !pinned) {
      if (!area.go(recno)) continue;
      moved = true;
      ++reads_;
      out = read_live(area);
    } else if (recno > 0) {
      disk.push_back(static_cast<uint32_t>(recno));
      disk_rows.push_back(row);
    }
  }
  if (moved) restore(area, current, eof);
  std::vector<const std::string*>& walked = scratch_.walked;
  walked.assign(disk.size(), nullptr);
  if (!disk.empty() && !images_.recnos.empty()) {
    if (walk_holds) {
      size_t hint = 0;
      for (size_t k = 0; k < disk.size(); ++k)
        walked[k] = walked_image(static_cast<int32_t>(disk[k]), size, hint);
    } else {
      images_.recnos.clear();
      images_.bytes.clear();
    }
  }
  std::vector<uint32_t>& unread = scratch_.unread;
  unread.clear();
  for (size_t k = 0; k < disk.size(); ++k)
    if (!walked[k]) unread.push_back(disk[k]);
  Block block;
  if (!disk.empty()) {
    std::string& buf = scratch_.buf;
    buf.clear();
    if (unread.empty() || table.read_records(unread, buf)) {
      reads_ += disk.size();
      block.images.assign(rows.size() * size, ' ');
      block.imaged.assign(rows.size(), 0);
      size_t next = 0;
      for (size_t k = 0; k < disk.size(); ++k) {
        const char* bytes = walked[k] ? walked[k]->data() : buf.data() + next++ * size;
        const size_t at = static_cast<size_t>(disk_rows[k] - first);
        std::memcpy(block.images.data() + at * size, bytes, size);
        block.imaged[at] = 1;
        known[at] = 0;  // decoded when asked for
      }
    }
  }
  // A row read from a known record that gave nothing (a failed read) shows empty cells; the
  // rows between the walks stay without cells.
  for (size_t k = 0; k < rows.size(); ++k) {
    if (known[k] && rows[k].size() != width) rows[k].assign(width, rt::Value());
  }
  block.rows = std::move(rows);
  last_block_ = nullptr;
  window_[first] = std::move(block);
  window_order_.push_back(first);
  while (static_cast<int>(window_order_.size()) > kWindow) {
    window_.erase(window_order_.front());
    window_order_.erase(window_order_.begin());
  }
}

void WorkAreaModel::decode(const rt::WorkArea& area, Block& b, size_t k) const {
  const rt::dbf::Table& table = area.table();
  const size_t size = table.structure().record_size;
  const std::string_view bytes(b.images.data() + k * size, size);
  Row& out = b.rows[k];
  out.assign(row_size(), rt::Value());
  out.back() = rt::Value::logical(bytes[0] == '*');
  for (size_t i = 0; i < cols_.size(); ++i) {
    if (cols_[i].field) (void)table.value_into(bytes, *cols_[i].field, out[i]);
  }
  b.imaged[k] = 0;
}

WorkAreaModel::Block* WorkAreaModel::block_of(rt::WorkArea& area, int row) const {
  if (row < 0 || row >= rows() || reading_) return nullptr;
  check_generation(area);
  const int first = row - row % kBlock;
  // The cells of a row are asked one after another: the block of the last one comes first.
  if (last_block_ != nullptr && last_first_ == first) return last_block_;
  auto it = window_.find(first);
  if (it == window_.end()) {
    reading_ = true;
    load_block(area, first);
    reading_ = false;
    it = window_.find(first);
  }
  last_first_ = first;
  last_block_ = &it->second;
  return last_block_;
}

const WorkAreaModel::Row* WorkAreaModel::row_cells(rt::WorkArea& area, int row) const {
  Block* b = block_of(area, row);
  if (b == nullptr) return nullptr;
  const size_t k = static_cast<size_t>(row % kBlock);
  if (k >= b->rows.size()) {
    between(row);
    return nullptr;
  }
  if (b->rows[k].empty() && k < b->imaged.size() && b->imaged[k]) decode(area, *b, k);
  if (!b->rows[k].empty()) return &b->rows[k];
  between(row);
  return nullptr;
}

void WorkAreaModel::between(int row) const {
  // A row between the walks is read on the next turn of the event loop.
  if (!direct_ && recno_at(row) == 0) want(row);
}

rt::Value WorkAreaModel::value(int row, int column) const {
  rt::Value scratch;
  return cell_value(row, column, scratch);
}

const rt::Value& WorkAreaModel::cell_value(int row, int column, rt::Value& scratch) const {
  scratch = rt::Value();
  if (column < 0 || column >= columns()) return scratch;
  rt::WorkArea* area = live();
  if (area == nullptr) return scratch;
  return cell_in(*area, row, column, scratch);
}

const rt::Value& WorkAreaModel::cell_in(rt::WorkArea& area, int row, int column,
                                        rt::Value& scratch) const {
  const auto none = [&]() -> const rt::Value& {
    scratch = rt::Value();
    return scratch;
  };
  // The current record shows its buffered image.
  if (area.has_changes() && !area.eof() && recno_at(row) == area.recno()) {
    Row r = read_live(area);
    scratch = std::move(r[column]);
    return scratch;
  }
  Block* b = block_of(area, row);
  if (b == nullptr) return none();
  const size_t k = static_cast<size_t>(row % kBlock);
  if (k >= b->rows.size()) {
    between(row);
    return none();
  }
  if (b->rows[k].empty() && k < b->imaged.size() && b->imaged[k]) {
    // A plain cell of a row still undecoded: that field alone.
    const Column& c = cols_[static_cast<size_t>(column)];
    if (!c.field) return none();
    const rt::dbf::Table& table = area.table();
    const size_t size = table.structure().record_size;
    if (!table.value_into(std::string_view(b->images.data() + k * size, size), *c.field, scratch))
      return none();
    return scratch;
  }
  if (!b->rows[k].empty()) return b->rows[k][static_cast<size_t>(column)];
  between(row);
  return none();
}

QVariant WorkAreaModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() >= columns()) return {};
  rt::WorkArea* area = live();
  if (area == nullptr || index.row() >= rows()) return {};
  const Column& c = cols_[index.column()];
  if (c.decl.unbound) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    if (c.logical) return {};
    const rt::Settings& set = session_.settings();
    QString text;
    if (image_text(*area, index.row(), c, text)) return protected_text(*area, c, index.row(), text);
    if (shown_.size() != cols_.size()) shown_.resize(cols_.size());
    const rt::Value& v =
        cell_in(*area, index.row(), index.column(), shown_[static_cast<size_t>(index.column())]);
    if ((v.type() == rt::Type::Character || v.type() == rt::Type::Memo) && !v.is_null() &&
        c.decl.input_mask.empty()) {
      // Text goes to the view as it is, without its trailing blanks.
      std::string_view t = v.text();
      t.remove_suffix(t.size() - std::min(t.size(), t.find_last_not_of(' ') + 1));
      text = to_q(t, set.code_page);
    } else if ((v.type() == rt::Type::Numeric || v.type() == rt::Type::Float) && !v.is_null() &&
               c.decl.input_mask.empty() && number_text(v, text)) {
      // A plain number: its text as display_text gives it, without the copies.
    } else if (!v.is_unknown()) {
      std::string shown = display_text(v, set, c.decl.input_mask);
      // A masked cell shows (and its editor starts at) the value, not the picture's blanks:
      // numbers stand at the right anyway.
      if (!c.decl.input_mask.empty())
        shown.erase(0, std::min(shown.size(), shown.find_first_not_of(' ')));
      text = to_q(look_ == Look::Form ? rtrim(std::move(shown)) : shown, set.code_page);
    }
    return protected_text(*area, c, index.row(), text);
  }
  if (role == Qt::CheckStateRole && c.logical) {
    if (c.decl.masked) return {};
    const rt::Value v = value(index.row(), index.column());
    const bool on = v.type() == rt::Type::Logical && !v.is_null() && v.logical();
    return on ? Qt::Checked : Qt::Unchecked;
  }
  if (role == Qt::ForegroundRole && c.fore) {
    const Row* r = row_cells(*area, index.row());
    if (!r) return {};
    const rt::Value& v = (*r)[look_at(0, static_cast<size_t>(index.column()))];
    if (!v.is_number() || v.is_null()) return {};
    return colour_data(qcolour(v));
  }
  if (role == Qt::BackgroundRole && c.back) {
    if (const Row* r = row_cells(*area, index.row())) {
      const rt::Value& v = (*r)[look_at(1, static_cast<size_t>(index.column()))];
      if (v.is_number() && !v.is_null()) return colour_data(qcolour(v));
    }
  }
  if (role == Qt::FontRole && (c.size || c.bold || c.italic)) {
    const Row* r = row_cells(*area, index.row());
    if (!r) return {};
    QFont font = cell_font_.value_or(QFont());
    bool changed = false;
    const rt::Value& size = (*r)[look_at(2, static_cast<size_t>(index.column()))];
    if (c.size && size.is_number() && !size.is_null()) {
      const int points = static_cast<int>(size.number().to_int64());
      if (points > 0) {
        font.setPointSize(points);
        changed = true;
      }
    }
    const rt::Value& bold = (*r)[look_at(3, static_cast<size_t>(index.column()))];
    if (c.bold && bold.type() == rt::Type::Logical && !bold.is_null()) {
      font.setBold(bold.logical());
      changed = true;
    }
    const rt::Value& italic = (*r)[look_at(4, static_cast<size_t>(index.column()))];
    if (c.italic && italic.type() == rt::Type::Logical && !italic.is_null()) {
      font.setItalic(italic.logical());
      changed = true;
    }
    if (changed) return font;
    return {};
  }
  if (role == Qt::BackgroundRole && row_backcolor) {
    const QColor back = row_backcolor(recno_of(index.row()));
    if (back.isValid()) return back;
  }
  if (role == Qt::TextAlignmentRole) {
    if (c.logical) return int(Qt::AlignCenter);
    if (c.field) {
      const char t = area->table().field(*c.field).type;
      if (t == 'N' || t == 'F' || t == 'I' || t == 'Y' || t == 'B')
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  return {};
}

QVariant WorkAreaModel::protected_text(const rt::WorkArea& area, const Column& c, int row,
                                       const QString& text) const {
  if (!(c.decl.masked || c.decl.restricted) || !protect) return text;
  const bool current = !area.eof() && recno_at(row) == area.recno();
  const std::string shown = protect(c.decl, current, text.toUtf8().toStdString());
  return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

bool WorkAreaModel::image_text(rt::WorkArea& area, int row, const Column& c, QString& out) const {
  // A buffered row, a mask, or a row already decoded go through the row's values.
  if (!c.field || !c.decl.input_mask.empty() || area.has_changes()) return false;
  const Block* b = block_of(area, row);
  if (b == nullptr) return false;
  const size_t k = static_cast<size_t>(row % kBlock);
  if (k >= b->rows.size() || !b->rows[k].empty() || k >= b->imaged.size() || !b->imaged[k])
    return false;
  const rt::dbf::Table& table = area.table();
  const rt::dbf::Field& f = table.field(*c.field);
  if (f.nullable()) return false;
  const size_t size = table.structure().record_size;
  const std::string_view raw(b->images.data() + k * size + f.offset, f.width);
  if (f.type == 'C') {
    // As the value shows it: without its trailing blanks.
    out = to_q(raw.substr(0, raw.find_last_not_of(' ') + 1), session_.settings().code_page);
    return true;
  }
  if (f.type == 'N' || f.type == 'F') return stored_number_text(raw, f.decimals, out);
  return false;
}

void WorkAreaModel::set_view_height(int pixels, int row_height) {
  if (pixels > 0 && row_height > 0) screen_rows_ = (pixels + row_height - 1) / row_height;
}

bool WorkAreaModel::move_to(int row) {
  rt::WorkArea* area = live();
  if (area == nullptr) return false;
  const int32_t recno = recno_of(row);
  if (recno == 0) return false;
  if (!area->eof() && area->recno() == recno) return true;
  rt::Status s = area->go(recno);
  if (!s) {
    last_error_ = s.error().message;
    return false;
  }
  return true;
}

bool WorkAreaModel::set_value(int row, int column, rt::Value v) {
  if (column < 0 || column >= columns() || live() == nullptr) return false;
  const Column& c = cols_[column];
  if (!c.field || !c.decl.writable || c.decl.masked) return false;
  bool tblupdate = false;
  if (valid && !valid(row, column, v, tblupdate)) return false;
  // The check may have closed the area.
  if (!move_to(row)) return false;
  rt::WorkArea& area = *live();
  rt::Status s = area.replace({{area.field(*c.field), v}});
  if (s && tblupdate) {
    auto done = area.tableupdate(0);
    if (!done) s = done.status();
  }
  if (!s) last_error_ = s.error().message;
  drop_window();
  Q_EMIT dataChanged(index(row, 0), index(row, columns() - 1));
  Q_EMIT headerDataChanged(Qt::Vertical, row, row);
  return s.is_ok();
}

bool WorkAreaModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() >= columns() || live() == nullptr) return false;
  const Column& c = cols_[index.column()];
  if (role == Qt::CheckStateRole && c.logical) {
    return set_value(index.row(), index.column(), rt::Value::logical(value.toInt() == Qt::Checked));
  }
  if (role != Qt::EditRole) return false;
  const rt::Value like = this->value(index.row(), index.column());
  const rt::Settings& set = session_.settings();
  auto parsed = parse_text(from_q(value.toString(), set.code_page), like, set);
  if (!parsed) {
    last_error_ = parsed.error().message;
    return false;
  }
  return set_value(index.row(), index.column(), std::move(*parsed));
}

bool WorkAreaModel::deleted(int row) const {
  rt::WorkArea* area = live();
  if (area == nullptr) return false;
  if (!area->eof() && recno_of(row) == area->recno()) return area->deleted();
  const Row* r = row_cells(*area, row);
  return r && r->back().type() == rt::Type::Logical && r->back().logical();
}

QVariant WorkAreaModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o == Qt::Vertical && look_ == Look::Base) {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, o, role);
    return section >= 0 && section < rowCount() && deleted(section) ? QString("*") : QString(" ");
  }
  if (o == Qt::Vertical) {
    // The deletion mark of the row.
    if (role == Qt::DisplayRole) return QString();
    if (role == Qt::BackgroundRole && section >= 0 && section < rowCount() && deleted(section))
      return QColor(0, 0, 0);
    return {};
  }
  if (section < 0 || section >= columns()) return QAbstractTableModel::headerData(section, o, role);
  const ModelColumn& d = cols_[section].decl;
  const rt::CodePage page = session_.settings().code_page;
  if (look_ == Look::Base) {
    // Writable columns have lower-case captions, read-only ones upper-case.
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, o, role);
    return to_q(d.writable ? rt::ascii_lower(d.header) : rt::ascii_upper(d.header), page);
  }
  if (role == Qt::DisplayRole) return to_q(d.header, page);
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

Qt::ItemFlags WorkAreaModel::flags(const QModelIndex& index) const {
  if (!index.isValid() || index.column() >= columns()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const Column& c = cols_[index.column()];
  if (c.decl.writable && c.field && !c.decl.masked && !c.decl.unbound && live() != nullptr) {
    f |= c.logical ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  }
  return f;
}

bool WorkAreaModel::toggle_deleted(int row) {
  if (!move_to(row)) return false;
  rt::WorkArea& area = *live();
  rt::Status s = area.deleted() ? area.recall() : area.delete_records();
  if (!s) {
    last_error_ = s.error().message;
    return false;
  }
  drop_window();
  Q_EMIT headerDataChanged(Qt::Vertical, row, row);
  return true;
}

int WorkAreaModel::pending() const {
  rt::WorkArea* area = live();
  if (area == nullptr || area->buffering() == rt::Buffering::None) return 0;
  int n = 0;
  for (int32_t r = area->getnextmodified(0); r != 0; r = area->getnextmodified(r)) ++n;
  return n;
}

bool WorkAreaModel::commit() {
  rt::WorkArea* area = live();
  if (area == nullptr) return false;
  auto r = area->tableupdate(1);
  const bool ok = r && *r;
  if (!ok) {
    const auto& errors = session_.errors();
    last_error_ =
        r ? (errors.empty() ? "Commit refused" : errors.front().message) : r.error().message;
  }
  drop_window();
  if (rowCount() > 0 && columns() > 0) {
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columns() - 1));
  }
  return ok;
}

void WorkAreaModel::revert() {
  if (rt::WorkArea* area = live()) area->tablerevert(true);
  reload();
}

}  // namespace ui

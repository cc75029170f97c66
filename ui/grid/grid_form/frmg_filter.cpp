// The grid form's quick filters: switching a column's filter with its header's two lines,
// the conditions of the filtered columns, the quick filter window and the placement of a
// column by its control source.
#include <fmt/format.h>

#include <QCursor>
#include <QHeaderView>
#include <QScreen>
#include <cmath>

#include "runtime/value/blanks.h"
#include "ui/grid/grid_form/frmg.h"
#include "ui/grid/grid_form/quick_filter_window.h"

namespace grid {

namespace {


// Keeps each column's filter as an operator and a value in its cols_ entry, and an empty operator
// means the column is not filtered. flt_toggle does the actual switching and redraws the header;
// flt_set, flt_reset, restore_filters and the quick filter window all arrive there after preparing
// the operator it looks at. flt_flds later reads that state, turns it into condition text and
// binds the values in sql.params. The original header text (htag) and header height (grd_tag) are
// saved at the first switch, and later redraws start from them.
std::string first_line_of(std::string_view s) { return std::string(s.substr(0, s.find('\n'))); }

// Aliases that are exactly "<>" or begin with "<[" mark a column computed by the query, which
// flt_condition names without an alias.
bool calculated_alias(std::string_view alias) {
  return alias == "<>" || alias.substr(0, 2) == "<[";
}

// Judges the first character only. A digit or sign has no distinct lower case, so it counts as not
// upper.
bool starts_upper(std::string_view s, rt::CodePage page) {
  if (s.empty()) return false;
  const std::string c(1, s[0]);
  return rt::cp::upper(c, page) == c && rt::cp::lower(c, page) != c;
}

std::string value_text(const rt::Value& v, const rt::Settings& s) {
  if (v.is_null()) return {};
  if (v.is_text()) return std::string(rt::trim_blanks(v.text()));
  return std::string(rt::trim_blanks(v.display(s)));
}

}  // namespace

int Frmg::header_height() const { return grid_->horizontalHeader()->height(); }

// issqs wins over the source type. The target decides how flt_condition names the field, and
// filter_condition receives it too.
FilterTarget Frmg::filter_target() const {
  if (issqs) return FilterTarget::Server;
  return rstyp_ > 2 ? FilterTarget::Query : FilterTarget::Alias;
}

// Switches on when the column has no operator and off when it has one. Without a value the current
// cell supplies it. A refusal returns false with the operator and header untouched.
bool Frmg::flt_toggle(int column, std::optional<std::string> op, std::optional<rt::Value> value) {
  if (column < 0 || column >= static_cast<int>(cols_.size()) || !model_) return false;
  ColumnInfo& col = cols_[static_cast<size_t>(column)];
  const bool from_cell = !value.has_value();
  if (from_cell) {
    // With no current cell the row is -1, so the first row is read instead.
    const int row = std::max(0, grid_->currentIndex().row());
    rt::Value v = model_->value(row, column);
    if (v.is_null() || v.is_unknown()) {
      if (messages()) messages()->ww(-1, "Nu se genereaza filtru pt valori nule");
      return false;
    }
    value = std::move(v);
  }
  // Gives the stored value a type, because switching off later blanks it by its own type.
  if (col.flt_val.is_unknown() || col.flt_val.is_null()) col.flt_val = rt::blank_like(*value);
  std::string new_op;
  rt::Value new_val;
  if (col.flt_op.empty()) {
    // A cell's value or an empty one compares with "=", which locally also keeps longer texts:
    // "apa plata" finds "apa plata mare" too. A non-empty value handed in by the caller gets "==".
    new_op = op ? *op : (from_cell || value->empty() ? "=" : "==");
    // The null operators take the blank of the column's type, so that their condition
    // knows the type.
    new_val = is_null_operator(new_op) ? rt::blank_like(value->is_null() ? col.flt_val : *value) : *value;
    // Checked before anything is stored, so a refused filter never reaches the header.
    if (auto ok = check_filter(new_op, new_val); !ok) {
      if (messages()) messages()->ww(-1, ok.error().message);
      return false;
    }
  } else {
    // Switching off leaves new_op empty and ignores the op passed in.
    new_val = rt::blank_like(col.flt_val);
  }
  col.flt_op = new_op;
  col.flt_val = new_val;

  ModelColumn& mc = model_->column(column);
  QHeaderView* h = grid_->horizontalHeader();
  // Saved once only. On later switches the header may already carry an operator and a second line,
  // which must not become part of the base text.
  if (col.htag.empty()) col.htag = first_line_of(mc.header);
  // Also saved once, before the header first grows. Measured again from a tall header, 20 would
  // become 32 and then 51.
  if (grd_tag.empty()) grd_tag = std::to_string(header_height());
  const rt::CodePage page = env().code_page;
  // The case of the header's first letter decides for the whole line: "Denumire art" gives
  // "DENUMIRE ART".
  const std::string base = starts_upper(mc.header, page) ? rt::cp::upper(col.htag, page) : col.htag;
  const int saved = std::max(1, std::atoi(grd_tag.c_str()));
  const int tall = static_cast<int>(std::lround(saved * 1.6));
  if (col.flt_op.empty()) {
    mc.header = base;
    // This column's operator is already empty here, so only other filtered columns keep the header
    // tall.
    bool other = false;
    for (const ColumnInfo& c : cols_) other = other || !c.flt_op.empty();
    h->setFixedHeight(other ? tall : saved);
  } else {
    // The operator is held in UTF-8 while headers use the form's code page; a character the page
    // lacks changes, as "=Ø" showing as "=?" does.
    const std::string op_shown = rt::cp::from_utf8(col.flt_op, page);
    const std::string second =
        is_null_operator(col.flt_op)
            ? std::string()
            : filter_header_value(col.flt_op, value_text(col.flt_val, session_.settings()));
    mc.header = filter_header_first(op_shown, base) + "\n" + second;
    h->setFixedHeight(tall);
  }
  model_->headers_changed();
  return true;
}

// Replaces whatever filter the column has. Emptying the operator first forces flt_toggle to switch
// on instead of off.
bool Frmg::flt_set(int column, std::string op, rt::Value value) {
  if (column < 0 || column >= static_cast<int>(cols_.size())) return false;
  ColumnInfo& col = cols_[static_cast<size_t>(column)];
  const std::string was_op = col.flt_op;
  const rt::Value was_val = col.flt_val;
  col.flt_op.clear();
  if (flt_toggle(column, std::move(op), std::move(value))) return true;
  // Refused: the filter stays as it was.
  col.flt_op = was_op;
  col.flt_val = was_val;
  return false;
}

void Frmg::flt_reset(int column) {
  if (column < 0 || column >= static_cast<int>(cols_.size())) return;
  ColumnInfo& col = cols_[static_cast<size_t>(column)];
  // flt_toggle switches off only when it finds an operator, so an unfiltered column gets a
  // placeholder; otherwise the reset would set a filter.
  if (col.flt_op.empty()) col.flt_op = "=";
  // Passing a value keeps flt_toggle from reading the current cell, where a null would stop the
  // reset.
  flt_toggle(column, std::string(),
             col.flt_val.is_unknown() ? rt::Value::character("") : col.flt_val);
}

// Clears the columns directly rather than through flt_toggle, so the height is restored and the
// header change announced once for all of them.
void Frmg::flt_clearall() {
  if (cols_.empty() || !model_) return;
  for (int i = 0; i < static_cast<int>(cols_.size()); ++i) {
    ColumnInfo& col = cols_[static_cast<size_t>(i)];
    if (col.flt_op.empty()) continue;
    col.flt_op.clear();
    col.flt_val = rt::blank_like(col.flt_val);
    if (!col.htag.empty()) model_->column(i).header = col.htag;
  }
  if (!grd_tag.empty()) {
    grid_->horizontalHeader()->setFixedHeight(std::max(1, std::atoi(grd_tag.c_str())));
  }
  model_->headers_changed();
}

// Builds one column's condition without first removing the values bound earlier, which flt_flds
// does.
std::string Frmg::flt_fld(int column, bool /*emptyval*/) {
  bool calc = false;
  return flt_condition(column, calc);
}

// Joins the conditions in column order. Each brings its own leading " and ", so the result
// continues an existing condition and is not complete by itself. calcfields ends true if at least
// one filtered column is calculated.
std::string Frmg::flt_flds(bool& calcfields, bool /*emptyval*/) {
  flt__.clear();
  calcfields = false;
  // The values of the last conditions go; the new ones are bound again.
  for (auto it = sql.params.begin(); it != sql.params.end();) {
    // Only names beginning with "qp_flt" go; other parameters stay. erase returns the next
    // iterator, which keeps the loop valid.
    it = it->first.rfind("qp_flt", 0) == 0 ? sql.params.erase(it) : std::next(it);
  }
  for (int i = 0; i < static_cast<int>(cols_.size()); ++i) {
    if (!cols_[static_cast<size_t>(i)].flt_op.empty()) flt__ += flt_condition(i, calcfields);
  }
  return flt__;
}

// Names the field for the target, then has filter_condition write the text. For a query,
// "art.cant" stays qualified by the short alias, while the calculated "x.dublu" becomes "dublu".
// For an alias the column's source is used whole.
std::string Frmg::flt_condition(int column, bool& calcfields) {
  if (column < 0 || column >= static_cast<int>(cols_.size())) return {};
  const ColumnInfo& col = cols_[static_cast<size_t>(column)];
  if (col.flt_op.empty()) return {};
  const FilterTarget target = filter_target();
  std::string f;
  if (target != FilterTarget::Alias) {
    const std::string declared = fieldname(column);
    // A column without a valid row in a has no alias and falls to the bare field name.
    const ColumnRow* r = col.row >= 0 && col.row < static_cast<int>(a.size())
                             ? &a[static_cast<size_t>(col.row)]
                             : nullptr;
    const std::string alias = r ? r->alias : std::string();
    if (calculated_alias(alias)) {
      f = field_part(col.source);
      calcfields = true;
    } else if (alias.empty()) {
      f = declared;
    } else {
      f = shal(fieldalias(column)) + "." + declared;
    }
  } else {
    f = col.source;
  }
  auto c = filter_condition(f, col.flt_op, col.flt_val, target, sql, "flt", env().code_page);
  if (!c) {
    if (messages()) messages()->ww(1.1, c.error().message);
    // Takes the filter off so that the header does not show a condition that is not applied.
    flt_reset(column);
    return {};
  }
  return *c;
}

// Expects a valid column and a model, which qfl_brow checks first. Returns null, after a message,
// when the window's rows cannot be loaded.
std::unique_ptr<QuickFilterWindow> Frmg::make_quick_filter(int column) {
  const ColumnInfo& col = cols_[static_cast<size_t>(column)];
  const int row = std::max(0, grid_->currentIndex().row());
  const rt::Value host = model_->value(row, column);
  const QuickFilterSetup setup =
      quick_filter_setup(col.source, model_->column(column).header, col.htag, !col.flt_op.empty(),
                         grid_->columnWidth(column), host.is_text(), env().code_page);
  auto w = std::make_unique<QuickFilterWindow>(setup, this);
  LocalRunner local(session_);
  if (auto loaded = w->load(session_, local, host, messages()); !loaded) {
    if (messages()) messages()->ww(-1, loaded.error().message);
    return nullptr;
  }
  return w;
}

// Returns 1 when a filter was set, 0 after a search and -1 when nothing was done. directset allows
// the window on a column already filtered and replaces that filter.
int Frmg::qfl_brow(int column, bool directset) {
  if (column < 0 || column >= static_cast<int>(cols_.size()) || !model_) return -1;
  if (!cols_[static_cast<size_t>(column)].flt_op.empty() && !directset) return -1;
  const int row = std::max(0, grid_->currentIndex().row());
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(row, column));
  std::unique_ptr<QuickFilterWindow> w = make_quick_filter(column);
  if (!w) return -1;
  const QPalette hp = grid_->horizontalHeader()->palette();
  QPalette tp = w->title_box().palette();
  tp.setColor(QPalette::Disabled, QPalette::Base, hp.color(QPalette::Button));
  tp.setColor(QPalette::Disabled, QPalette::Text, hp.color(QPalette::ButtonText));
  w->title_box().setPalette(tp);
  plain_activate = true;
  // At the mouse, kept inside the main window (the screen).
  const QPoint at = mapFromGlobal(QCursor::pos());
  const QRect main = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  const QPoint top_left = mapToGlobal(QPoint(0, 0));
  // The two points add up to the mouse's screen position. On a screen 1920 wide, a window 300 wide
  // starts at 1620 at the furthest.
  w->move(std::min(main.width() - w->setup().qwidth, top_left.x() + at.x()),
          std::min(main.height() - top_left.y() - 200, top_left.y() + at.y()));
  if (messages()) messages()->ww(0);
  w->exec();
  const QuickFilterWindow::Answer answer = w->answer();
  const int chosen = w->current_row();
  // Operator and value are copied out here because the window is destroyed before they are used.
  std::string op = w->op(chosen);
  rt::Value value = w->value(chosen);
  w.reset();
  // Every return below must call this, or the window's cursor stays open.
  const auto close_cursor = [this] {
    if (session_.used(QuickFilterWindow::kCursor)) (void)session_.close(QuickFilterWindow::kCursor);
  };
  if (answer == QuickFilterWindow::Answer::Cancel || chosen < 0) {
    close_cursor();
    return -1;
  }
  if (answer == QuickFilterWindow::Answer::Filter) {
    // A blank still carries the column's type, which the condition needs.
    if (value.is_null() || op == "!\u00d8") value = rt::blank_like(value);
    if (value.is_text())
      value = rt::Value::character(std::string(rt::trim_right_blanks(value.text())));
    // Without directset the column is known to be unfiltered, so the toggle can only switch on.
    const bool set = directset ? flt_set(column, op, value) : flt_toggle(column, op, value);
    close_cursor();
    if (!set) return -1;
    dorefresh();
    return 1;
  }
  // Search: the first row holding the value (texts: containing the value cell's text,
  // trailing blanks included; other types: equal).
  if (rt::WorkArea* area = model_->area()) {
    const std::string& source = cols_[static_cast<size_t>(column)].source;
    const std::string cond = value.is_text() ? expression_literal(value) + "$" + source
                                             : source + "=" + expression_literal(value);
    // A null value, a failed search or no match leaves the pointer at the end of the file, not on
    // an unrelated row.
    if (value.is_null() || !area->locate(cond) || !area->found()) (void)area->go_eof();
    model_->reload();
    // Must follow the reload, so that the grid takes its current row from the moved record
    // pointer.
    grid_->sync_to_pointer();
  }
  grid_->setFocus();
  plain_activate = true;
  if (messages()) messages()->ww(0);
  close_cursor();
  return 0;
}

bool Frmg::corder(std::string_view controlsource, int position) {
  QHeaderView* h = grid_->horizontalHeader();
  for (int i = 0; i < static_cast<int>(cols_.size()); ++i) {
    if (cols_[static_cast<size_t>(i)].source.rfind(controlsource, 0) != 0) continue;
    const int to = std::clamp(position - 1, 0, static_cast<int>(cols_.size()) - 1);
    // moveSection wants display positions, so the column's index is translated first.
    h->moveSection(h->visualIndex(i), to);
    return true;
  }
  return false;
}

void Frmg::keep_filters() {
  // With no columns there is nothing to save, and the filters kept earlier must survive.
  if (cols_.empty()) return;
  kept_filters_.clear();
  for (const ColumnInfo& c : cols_) {
    if (!c.flt_op.empty()) kept_filters_[c.row] = {c.caption, c.flt_op, c.htag, c.flt_val};
  }
}

// Reapplies the kept filters to rebuilt columns. Row and caption must both match, so a filter does
// not land on a different column that took over the row.
void Frmg::restore_filters() {
  if (kept_filters_.empty() || !model_) return;
  for (int i = 0; i < static_cast<int>(cols_.size()); ++i) {
    ColumnInfo& col = cols_[static_cast<size_t>(i)];
    const auto k = kept_filters_.find(col.row);
    if (k == kept_filters_.end() || k->second.caption != col.caption) continue;
    // Set before the toggle, which fills htag from the header only when it is empty.
    col.htag = k->second.htag;
    col.flt_val = k->second.val;
    col.flt_op.clear();
    (void)flt_toggle(i, k->second.op, k->second.val);
  }
}

}  // namespace grid

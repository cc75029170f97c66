/*
 * Builds the window around the data grid and handles its columns, cell checks, deletion marks,
 * saved layout, closing and keys. The rows declared in `a` become model columns through grdrepair:
 * it binds a model to the work area named by the source, lets grini add the columns, then sets
 * headers, write rights and masks. cols_ runs parallel to the model's columns, and its `row` leads
 * back into `a`. Grid events reach the form through the callbacks set in build_frame. On
 * activation m2a runs a due query, rebinds a stale grid and restores the cell and the focus.
 */
#include "ui/grid/grid_form/frmg.h"

#include <fmt/format.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>

#include "lib/messages/messages.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/value/ascii.h"
#include "runtime/value/codepage.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/protected_fields.h"
#include "ui/grid/grid_form/grid_server.h"
#include "ui/grid/grid_widget/protected_columns.h"
#include "ui/grid/layout/grid_fit.h"
#include "ui/grid/layout/grid_layout_table.h"

namespace grid {

namespace {

std::string lower_case(std::string_view s) { return rt::ascii_lower(s); }
std::string upper_case(std::string_view s) { return rt::ascii_upper(s); }

std::string trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

// The caption's first line: a column with a quick filter carries the filter on further lines.
std::string first_line(std::string_view s) { return std::string(s.substr(0, s.find('\n'))); }

// The bar becomes the Qt parent and so owns the button. The object name is the key by which
// button() finds it later.
QToolButton* add_button(ui::CntnCmd* bar, const char* name, const char* text, const char* tip) {
  auto* b = new QToolButton(bar);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(QString::fromUtf8(tip));
  b->resize(22, 20);
  return b;
}

constexpr int kTopHeight = 20;

// The controls of the window (combos, check boxes) reach the host module's procedures through
// the same registry as the grid, unless the creator gave them another way.
ui::FormEnv with_hosts(ui::FormEnv env, const HostRegistry& hosts) {
  // A host_call given by the creator is kept. The lambda holds the registry by reference, so the
  // registry has to outlive the form.
  if (!env.host_call) {
    env.host_call = [&hosts](std::string_view module, std::string_view routine, QWidget* control) {
      HostCall call;
      // The form stays null when there is no control or when the control sits on a form that is
      // not a Frmg.
      call.form = dynamic_cast<Frmg*>(control ? ui::form_of(control) : nullptr);
      (void)hosts.call(module, routine, call);
    };
  }
  return env;
}

}  // namespace

Frmg::Frmg(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
           QWidget* parent)
    : ui::Frm(with_hosts(std::move(env), hosts), parent),
      session_(session),
      hosts_(hosts),
      name_(std::move(name)),
      query_(name_, std::filesystem::current_path()) {
  setObjectName(ui::to_q(name_));
  // ac looks up lower-cased captions in this list, so the names are in lower case; a match sets
  // hfield, which masking and dbclick go by.
  set_hfieldlist(",pretgest,adaos,prun,vgest,");
  no_dimlimit = true;
  set_kind(Kind::Modeless);
  setWindowFlag(Qt::FramelessWindowHint, true);
  set_key_preview(true);
  build_frame();
  mapobj_ = std::make_unique<MapObj>(this);
  mapobj_->do_(this, "anchor");
}

// The layout is saved first, while the model and the column widths can still be read. The grid is
// a child widget that the base class deletes after the members are gone, so it has to let go of
// the model here.
Frmg::~Frmg() {
  saveconfig();
  if (grid_) grid_->set_grid_model(nullptr);
  server_.reset();
}

// "save" keeps the record number in rn, and "go" returns to it, for use around a change of the
// rows. An empty table saves 0, and a table at its end saves its last record.
void Frmg::poz(std::string_view mode) {
  rt::WorkArea* area = model_ ? model_->area() : nullptr;
  if (area == nullptr) return;
  const auto count = static_cast<int32_t>(area->reccount());
  if (mode == "save") {
    if (count == 0) {
      rn = 0;
    } else {
      rn = area->eof() ? count : std::max<int32_t>(1, area->recno());
    }
  } else if (mode == "go") {
    // Rows may have gone since the save: with rn 12 and 10 records left, record 10 is taken. An
    // empty table gives 0 and nothing moves.
    if (rn > count) rn = count;
    if (rn == 0) return;
    if (!area->go(rn)) return;
    const int row = model_->row_of(rn);
    if (row >= 0) grid_->show_cell(row, std::max(0, grid_->currentIndex().column()));
    grid_->viewport()->update();
  }
}

// False means either that nothing was to be saved (switched off, no user folder, no model) or that
// the write failed; only the failure shows a message.
bool Frmg::saveconfig() {
  if (nosaveconfig || userdir.empty() || !model_) return false;
  const bool query_mode = rstyp_ > 1 || rstype_now_ > 1;
  std::vector<LayoutColumn> columns;
  for (int i = 0; i < static_cast<int>(cols_.size()); ++i) {
    const ColumnRow* r = cols_[i].row >= 0 && cols_[i].row < static_cast<int>(a.size())
                             ? &a[static_cast<size_t>(cols_[i].row)]
                             : nullptr;
    std::string field = cols_[i].source;
    // In query mode a column with one of these aliases is saved under the cursor's name and its
    // caption instead of its source.
    if (query_mode && r && (r->alias == "<>" || r->alias.starts_with("<[")))
      field = cursor_name() + "." + r->caption;
    if (configmode == 1) {
      // Only the part after the first dot is kept here, so "art.den" is saved as "den".
      const size_t dot = field.find('.');
      if (dot != std::string::npos) field.erase(0, dot + 1);
    }
    // Both the column number and its place on the screen count from 1: the third column dragged to
    // the front is saved as number 3, place 1.
    columns.push_back({i + 1, std::move(field), grid_->columnWidth(i),
                       grid_->horizontalHeader()->visualIndex(i) + 1});
  }
  const rt::Status s = save_layout(session_, userdir, scxf, name_, columns);
  if (!s) {
    if (messages()) messages()->ww(-1, s.error().message);
    return false;
  }
  return true;
}

void Frmg::deleconfig() {
  // Without a message channel the question cannot be asked, so nothing is deleted.
  if (!messages()) return;
  const int answer = messages()->msgbox(
      "Initializare ferestre?", {" Doriti sa stergeti configurarile ",
                                 " (ordinea si latimea coloanelor) ", " pentru acest tabel ? "});
  if (answer != lib::kYes) return;
  std::string screen = scxf;
  // The ending is cut off before the delete: "frmart_scx" becomes "frmart".
  if (screen.size() >= 4 && rt::ascii_lower(screen.substr(screen.size() - 4)) == "_scx")
    screen.resize(screen.size() - 4);
  const rt::Status s = delete_layout(session_, userdir, screen, name_);
  if (!s) {
    messages()->ww(-1, s.error().message);
    return;
  }
  // Otherwise the destructor's saveconfig would write the layout just deleted back again.
  nosaveconfig = true;
  messages()->msgbox("OK.", {"Operatia va avea efect", " dupa repornirea programului"});
}

// Changes the declared rows themselves, so grini calls it before ac turns the rows into model
// columns. A layout that cannot be read counts as no saved layout.
void Frmg::applyconfig() {
  if (userdir.empty()) return;
  auto saved = read_layout(session_, userdir);
  if (!saved || saved->empty()) return;
  LayoutContext ctx;
  ctx.form = name_;
  ctx.scxf = scxf;
  ctx.query_mode = rstyp_ > 1 || rstype_now_ > 1;
  ctx.server = issqs || (server_services && server_services->issqs);
  ctx.cursor_adapter = !ca1_class.empty();
  ctx.configmode = configmode;
  ctx.fixorder = grd_fixorder;
  acontainer().rows() = apply_layout(acontainer().rows(), *saved, ctx);
}

void Frmg::build_frame() {
  lb_ = new ui::CntnCmd(this);
  lb_->setObjectName("lb");
  add_button(lb_, "CmdSearchAgain", "G", "Cauta din nou (CTRL+G)");
  add_button(lb_, "CmdSearch", "F", "Cautare text (CTRL+SHIFT+F)");
  lb_->ready();
  rb_ = new ui::CntnCmd(this);
  rb_->setObjectName("rb");
  rb_->align_right = true;
  QToolButton* help = add_button(rb_, "Chk_help", "HELP", "Afiseaza/ascunde HELP");
  help->setCheckable(true);
  add_button(rb_, "CmdMaximize", "[]", "click dreapta pt afisare bara de titlu (mutare fereastra)");
  add_button(rb_, "CmdRefresh", "R", "Actualizare ecran");
  QToolButton* close = add_button(rb_, "cmdclose", "X", "");
  close->setStatusTip("click dreapta: ascunde/afiseaza 'tooltips'");
  QToolButton* save = add_button(rb_, "CmdSave", "S", "Salvare (ctrl+w)");
  add_button(rb_, "CmdConfig", "C", "Configurari");
  rb_->ready();
  // These buttons start disabled and are switched on through set_icon.
  help->setEnabled(false);
  button("CmdRefresh")->setEnabled(false);
  save->setEnabled(false);
  button("CmdConfig")->setEnabled(false);
  connect(close, &QToolButton::clicked, this, [this] { cmdclose(); });
  close->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(close, &QWidget::customContextMenuRequested, this,
          [this](const QPoint&) { set_showtips(!showtips); });
  connect(button("CmdMaximize"), &QToolButton::clicked, this,
          [this] { set_maximized(!maximized_); });
  connect(save, &QToolButton::clicked, this, [this] { cmdsave(); });
  connect(button("CmdConfig"), &QToolButton::clicked, this, [this] { config(); });
  connect(button("CmdSearch"), &QToolButton::clicked, this, [this] {
    // activecolumn counts from 1 and may be 0, while ctrlg counts from 0.
    const int column = std::max(0, glastcol.activecolumn - 1);
    ctrlg(column, false, search_text(column));
  });
  connect(button("CmdSearchAgain"), &QToolButton::clicked, this,
          [this] { ctrlg(search_column_, true); });
  connect(button("CmdRefresh"), &QToolButton::clicked, this, [this] { dorefresh(); });

  tba_ = new QLineEdit(this);
  tba_->setObjectName("Tba");
  tba_->setReadOnly(true);
  tba_->setText("---");
  tba_->setFocusPolicy(Qt::ClickFocus);

  grid_ = new Grid(this);
  grid_->setObjectName("Grd1");
  grid_->cell_leaving = [this](int column) {
    // Leaving a cell counts as a move, which lets dorstype run the query again on the next
    // activation.
    query_.state.moved();
    glastcol.activecolumn = column + 1;
    glastcol.seltext.clear();
  };
  grid_->header_click = [this](int column) { hclickm(column); };
  grid_->header_dblclick = [this](int column) { h1_dblclick(column); };
  grid_->header_rclick = [this](int column) { h1_rclick(column); };
  grid_->row_left = [this] {
    // Makes up for a refresh that refresh_tick put off while the row was being edited.
    if (!refresh_pending_) return;
    // The zero timer lets the grid finish leaving the row before dorefresh replaces its model. The
    // conditions are tested again because an edit may have started, or the refresh may have been
    // done, in between.
    QTimer::singleShot(0, this, [this] {
      if (!refresh_pending_ || row_in_edit()) return;
      refresh_pending_ = false;
      dorefresh();
    });
  };
  tmr1_ = new QTimer(this);
  connect(tmr1_, &QTimer::timeout, this, [this] { refresh_tick(); });
  grid_->cell_changed = [this](int column) {
    set_ich(true);
    if (members == MemberClasses::Grini1) t_interactivechange(column);
  };
  grid_->cell_key = [this](int column, int key, Qt::KeyboardModifiers mods) {
    if (members == MemberClasses::Grini1) t_keypress(column, key, mods);
  };
  connect(grid_->horizontalHeader(), &QHeaderView::sectionMoved, this,
          [this](int, int from, int to) { column_moved(from, to); });
  grid_->mark_allowed = [this](int row) {
    // Marking is free unless nomousedelete is set; then deletif decides for the row and a refusal
    // shows deletemsg.
    if (!nomousedelete || deletif(row)) return true;
    if (messages()) messages()->ww(0.8, deletemsg);
    return false;
  };
  grid_->search = [this](int column, bool again) {
    // A repeated search passes no text, since ctrlg goes on with the expression it kept.
    ctrlg(column, again, again ? std::string() : search_text(column));
  };
  grid_->rclick = [this] {
    if (!noclose_on_rclick) cmdclose();
  };
  connect(grid_, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& i) { dbclick(i.column()); });
  tba_adjust();
}

// Gives null for an unknown name. Callers here use the result unchecked, so the names must match
// those set in build_frame.
QToolButton* Frmg::button(std::string_view name) const {
  return findChild<QToolButton*>(ui::to_q(name));
}

// Lays out the bars, title box and grid by hand; it has to run after a change of the window's
// size, the buttons or the total band.
void Frmg::tba_adjust() {
  lb_->frissit(true);
  rb_->move(width() - rb_->width(), 0);
  rb_->frissit(true);
  const int left = lb_->width();
  // The extra pixel makes the box overlap the right bar's edge: a window 600 wide with bars of 44
  // and 132 gives a box at 44, 425 wide.
  tba_->setGeometry(left, 0, std::max(0, width() - lb_->width() - rb_->width() + 1), kTopHeight);
  const int top = tba_->height() + 3;
  const int band = total_band ? total_band_height : 0;
  // With a window height of 300, a title box of 20 and no band, the grid gets 278, and at least 20
  // in a very low window.
  grid_->setGeometry(0, top, width(),
                     std::max(20, height() - tba_->height() - tba_->y() - 2 - band));
}

void Frmg::set_total_band(bool on) {
  total_band = on;
  tba_adjust();
}

void Frmg::resizeEvent(QResizeEvent* e) {
  ui::Frm::resizeEvent(e);
  tba_adjust();
}

// An icon name not in the table switches no button.
void Frmg::set_icon(std::string_view icon, bool on) {
  struct Icon {
    std::string_view name;
    std::vector<const char*> buttons;
  };
  static const Icon icons[] = {{"findicon", {"CmdSearch", "CmdSearchAgain"}},
                               {"helpicon", {"Chk_help"}},
                               {"refreshicon", {"CmdRefresh"}},
                               {"saveicon", {"CmdSave"}},
                               {"configicon", {"CmdConfig"}}};
  for (const Icon& i : icons) {
    if (i.name != icon) continue;
    for (const char* b : i.buttons) button(b)->setEnabled(on);
  }
  // preview_key reads this flag too, so Ctrl+W works only while the save button is on.
  if (icon == "saveicon") saveicon = on;
  tba_adjust();
}

void Frmg::set_showtips(bool on) {
  showtips = on;
  // The tips are kept on the buttons while hidden, so that switching them on again shows them.
  for (QToolButton* b : findChildren<QToolButton*>()) {
    // Kept at the first call only: once the tips are hidden, toolTip() is empty and would
    // overwrite the kept text.
    if (!b->property("tip").isValid()) b->setProperty("tip", b->toolTip());
    b->setToolTip(on ? b->property("tip").toString() : QString());
  }
}

void Frmg::set_maximized(bool on) {
  // A second call with true would store the enlarged geometry in kept_ and lose the size to go
  // back to.
  if (on == maximized_) return;
  if (on) {
    kept_ = geometry();
    // A form inside a parent fills the parent; a top-level or parentless one is placed by
    // toleftside.
    if (QWidget* p = parentWidget(); p && kind() != Kind::TopLevel) {
      setGeometry(p->rect());
    } else {
      toleftside();
    }
  } else {
    setGeometry(kept_);
  }
  maximized_ = on;
  grid_->setFocus();
}

// Acts only for the Grini class. With nosaveifreorder the new order is not saved; otherwise, on
// the server, closing will ask first and then run main_menu. In the remaining case the order is
// simply saved with the layout.
void Frmg::column_moved(int, int) {
  if (members != MemberClasses::Grini) return;
  if (nosaveifreorder) {
    nosaveconfig = true;
  } else if (issqs) {
    close_message = std::string(kReorderedMessage);
    close_action = main_menu;
  }
}

// The set-up at the first showing; created_ keeps later showings from repeating it and undoing the
// size the user gave the window.
void Frmg::created() {
  if (created_) return;
  created_ = true;
  if (grsource_.empty()) grsource_ = grsource;
  rstype_ = rstype_now_;
  QWidget* main = parentWidget();
  if (fullwidth) {
    // Both cases leave 8 pixels: a main window 1000 wide gives a form of 992.
    const int w = main ? main->width() - 8 : screen()->availableGeometry().width() - 2 * 4;
    setGeometry(0, y(), std::max(1, w), height());
  }
  if (fullheight && main) resize(width(), std::max(10, main->height() - y() - 4));
  if (userfont) setuserfont(*grid_);
  const auto level = env().user_level;
  // Tips start hidden for levels 1 and 2 only; with no level set they are shown.
  set_showtips(!(level && (*level == 1 || *level == 2)));
  // The search buttons stay off in a window of 200 pixels or less.
  set_icon("findicon", width() > 200);
}

void Frmg::showEvent(QShowEvent* e) {
  created();
  ui::Frm::showEvent(e);
}

// Leaving the window leaves the grid's column too: the next activation comes back to it (a
// question box closing must not send the grid back to the column left before).
void Frmg::keep_column() {
  const QModelIndex cur = grid_->currentIndex();
  if (cur.isValid()) glastcol.activecolumn = cur.column() + 1;
}

void Frmg::hideEvent(QHideEvent* e) {
  keep_column();
  if (tmr1_) tmr1_->stop();
  ui::Frm::hideEvent(e);
}

// An open cell editor and changes waiting in the work area both count, so that a refresh does not
// take either away.
bool Frmg::row_in_edit() const {
  if (grid_->editing()) return true;
  rt::WorkArea* area = model_ ? model_->area() : nullptr;
  return area != nullptr && area->has_changes();
}

// While a row is in edit the refresh is only noted in refresh_pending_, and the grid's row_left
// callback carries it out later.
void Frmg::refresh_tick() {
  if (row_in_edit()) {
    refresh_pending_ = true;
    return;
  }
  refresh_pending_ = false;
  dorefresh();
}

bool Frmg::event(QEvent* e) {
  if (e->type() == QEvent::WindowDeactivate) {
    keep_column();
    // m2a starts the timer again at the next activation.
    if (tmr1_) tmr1_->stop();
  }
  return ui::Frm::event(e);
}

// --- columns -------------------------------------------------------------------------------

void Frmg::fillarray(std::string alias, std::string source, std::string caption, int width,
                     bool writable, std::string valid, std::string when) {
  if (grsource_.empty()) grsource_ = grsource;  // the source the form was loaded with
  a.fillarray({std::move(alias), std::move(source), std::move(caption), width, writable,
               std::move(valid), std::move(when)},
              grsource_, grsource);
}

// Names what the model reads for a declared row. Alias `art` with source `den` gives "art.den" in
// alias mode, and "q.den" in query mode when grsource is `q`. A calculated column keeps its own
// source, except in alias mode on the server, where it is read from grsource by its caption.
std::string Frmg::cell_source(const ColumnRow& row) const {
  const bool alias_mode = source_type_ == 1;
  if (alias_mode) {
    if (ac_cs == "hc") return grsource + "." + row.caption;
    if (row.alias.empty() || is_calculated(row.alias)) {
      if (is_calculated(row.alias) && issqs) return grsource + "." + row.caption;
      return row.source;
    }
    return row.alias + "." + row.source;
  }
  if (is_calculated(row.alias)) return row.source;
  return grsource + "." + row.source;
}

bool Frmg::ac(const ColumnRow& row, int row_number) {
  // A caption in loop_list gets no column, so column numbers can differ from row numbers in `a`;
  // that is why ColumnInfo keeps `row`.
  if (in_comma_list(loop_list, row.caption)) return false;
  if (!model_) return false;
  // Taken before add_column, the count is the new column's index.
  const int col = model_->columns();
  const std::string source = cell_source(row);
  model_->add_column(source, row.caption);
  ColumnInfo info;
  info.alias = ac_cs == "hc" && source_type_ == 1 ? grsource : row.alias;
  info.source = source;
  info.caption = row.caption;
  info.wr = row.writable;
  info.hclick = in_comma_list(hclick_list, row.caption);
  info.hfield = in_comma_list(hfieldlist(), lower_case(row.caption));
  info.valid = row.valid;
  info.when = row.when;
  info.row = row_number;
  cols_.push_back(std::move(info));
  // Called after the push, so that cols_[col] already describes the new column.
  aac(col, lower_case(row.caption));
  // A width of 0 leaves the grid's own default.
  if (row.width > 0) grid_->setColumnWidth(col, row.width);
  return true;
}

// Modes outside 1 to 5 are ignored. Only alias mode changes the tables behind the columns;
// otherwise the number is just remembered.
void Frmg::set_buffering(int mode) {
  if (mode < 1 || mode > 5) return;
  if (rstype_now_ == 1) {
    for (const std::string& alias : a.data_aliases()) {
      rt::WorkArea* area = session_.area(alias);
      if (!area) continue;
      const int type = area->source().type;
      if (type == 1 || type == 2) continue;  // a view keeps its own
      if (static_cast<int>(area->buffering()) != mode) {
        (void)area->set_buffering(static_cast<rt::Buffering>(mode));
      }
    }
  }
  buffering_ = mode;
}

int Frmg::ar(std::string_view alias) { return rows_shown(session_, alias); }

// "ini" applies the saved layout and then adds the columns, in that order, since the layout
// changes the rows being added. "ccs" keeps the columns and points them at their sources again.
// Either way buffering ends at 1.
void Frmg::grini(std::string_view mode) {
  if (mode == "ini") {
    applyconfig();
    for (size_t i = 0; i < a.size(); ++i) ac(a[i], static_cast<int>(i));
  } else if (mode == "ccs" && model_) {
    // Column i is paired with row i here, which holds as long as loop_list has left no row out.
    for (int i = 0; i < model_->columns() && i < static_cast<int>(a.size()); ++i) {
      const ColumnRow& r = a[static_cast<size_t>(i)];
      std::string src =
          r.alias.empty() || is_calculated(r.alias) ? r.source : r.alias + "." + r.source;
      model_->set_source(i, src);
      cols_[i].source = std::move(src);
    }
  }
  set_buffering(1);
}

// An alias that is not open returns false before anything is touched, so a model bound earlier
// stays.
bool Frmg::set_grid_source(std::string_view alias) {
  rt::WorkArea* area = session_.area(alias);
  if (!area) return false;
  // The view must not hold the old model when the next line destroys it.
  grid_->set_grid_model(nullptr);
  model_ = std::make_unique<GridModel>(*area);
  model_->valid = [this](int, int column, rt::Value& v, bool& tbl) {
    return cell_valid(column, v, tbl);
  };
  model_->when = [this](int, int column) { return cell_when(column); };
  // The filters are put aside before cols_ is emptied; grdrepair restores them once the new
  // columns exist.
  keep_filters();
  cols_.clear();
  grid_->set_grid_model(model_.get());
  return true;
}

// Without a model nothing is ordered and a default status comes back. After a change the current
// column is kept and the row becomes the first.
rt::Status Frmg::order_by(std::string_view tag) {
  if (!model_) return rt::Status();
  rt::Status s = model_->set_order(tag);
  // The new order starts at its first row: finding the old record in it would walk the order.
  if (s && model_->rowCount() > 0 && model_->move_to(0)) {
    const QModelIndex cur = grid_->currentIndex();
    grid_->setCurrentIndex(model_->index(0, cur.isValid() ? cur.column() : 0));
  }
  return s;
}

void Frmg::grdrepair() {
  // Painting is held back until the columns are complete, so half-built states are not drawn.
  setUpdatesEnabled(false);
  const std::string source = grsource.empty() ? grsource_ : grsource;
  if (!source.empty()) set_grid_source(source);
  if (model_) {
    // The order matters: grdcolsinit makes every column read-only with an upper-case header, and
    // only then can setwr open the writable ones.
    grini("ini");
    grdcolsinit();
    setwr();
    apply_masks();
    // A grid of one column is a list: no header, no sideways scrolling.
    const bool list = model_->columns() == 1;
    grid_->horizontalHeader()->setVisible(!list);
    grid_->setHorizontalScrollBarPolicy(list ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    restore_filters();
  }
  setUpdatesEnabled(true);
}

// Messages go to a throwaway object when the form has no channel, so the preparation can still
// run.
rt::Status Frmg::donrg() {
  if (!nrg || !nrg_enabled || !model_) return {};
  nrg->fontsize = grid_font_points();
  lib::ScriptedMessages quiet;
  rt::Status s = nrg->fill_and_prepare(session_, messages() ? *messages() : quiet, *model_);
  grid_->viewport()->update();
  return s;
}

int Frmg::grid_font_points() const {
  const int p = grid_->font().pointSize();
  // Qt gives -1 for a font sized in pixels; 9 points are assumed then.
  return p > 0 ? p : 9;
}

// Gives every column the plain look: upper-case header, read-only, blue where a header click is
// declared and grey elsewhere. With a 9-point grid font and an offset of 2 the headers get 7
// points, and at least 1.
void Frmg::grdcolsinit() {
  if (!model_) return;
  const int points = std::max(1, grid_font_points() - hfontsize_offset);
  for (int i = 0; i < model_->columns(); ++i) {
    ModelColumn& c = model_->column(i);
    c.header = rt::cp::upper(c.header, env().code_page);
    c.header_points = points;
    c.writable = false;
    c.header_color = cols_[i].hclick ? QColor(0, 0, 255) : QColor(93, 93, 93);
  }
  grid_->horizontalHeader()->setStyleSheet(
      "QHeaderView::section { background-color: rgb(214,214,214); }");
  model_->headers_changed();
}

// Opens the columns declared writable and shows it in the header: lower case and one point larger,
// so 8 points where the others have 7. It expects the headers as grdcolsinit or clearwr left them.
void Frmg::setwr() {
  if (!model_) return;
  for (int i = 0; i < model_->columns(); ++i) {
    ModelColumn& c = model_->column(i);
    c.writable = cols_[i].wr;
    if (cols_[i].wr) {
      c.header = rt::cp::lower(c.header, env().code_page);
      c.header_points = std::max(1, grid_font_points() - hfontsize_offset + 1);
    }
  }
  model_->headers_changed();
}

// Closes every column but leaves cols_[i].wr as declared, so a later setwr can open the same
// columns again.
void Frmg::clearwr() {
  if (!model_) return;
  for (int i = 0; i < model_->columns(); ++i) {
    ModelColumn& c = model_->column(i);
    c.writable = false;
    if (cols_[i].wr) {
      c.header = rt::cp::upper(c.header, env().code_page);
      c.header_points = std::max(1, grid_font_points() - hfontsize_offset);
    }
  }
  model_->headers_changed();
}

namespace {
// A missing level is not an administrator's, so setrdonly and clrdonly then take effect.
bool administrator(const std::optional<int>& level) {
  return level && (*level == 1 || *level == 2);
}
}  // namespace

// Locks one column, counted from 0, for users other than administrators. cols_[column].wr is not
// changed, so the next setwr sets the column by its declaration again.
void Frmg::setrdonly(int column) {
  if (!model_ || column < 0 || column >= model_->columns() || administrator(env().user_level))
    return;
  ModelColumn& c = model_->column(column);
  c.writable = false;
  c.header = rt::cp::upper(c.header, env().code_page);
  c.header_points = std::max(1, grid_font_points() - 3);
  model_->headers_changed();
}

// The reverse of setrdonly, with the same exemption: an administrator's columns are left as setwr
// made them.
void Frmg::clrdonly(int column) {
  if (!model_ || column < 0 || column >= model_->columns() || administrator(env().user_level))
    return;
  ModelColumn& c = model_->column(column);
  c.writable = true;
  c.header = rt::cp::lower(c.header, env().code_page);
  c.header_points = std::max(1, grid_font_points() - 2);
  model_->headers_changed();
}

// Counts columns from 1, unlike most index arguments here. cols_ takes its copy first, because the
// source is then moved into the model.
void Frmg::ccs1(int column, std::string source) {
  if (!model_ || column < 1 || column > model_->columns()) return;
  cols_[column - 1].source = source;
  model_->set_source(column - 1, std::move(source));
}

void Frmg::ccs2(std::string_view old_source, std::string new_source) {
  if (!model_) return;
  for (int i = 0; i < model_->columns(); ++i) {
    // The names must match exactly, letter case included. Only the first match is changed, as
    // new_source has been moved away by then.
    if (cols_[i].source == old_source) {
      ccs1(i + 1, std::move(new_source));
      return;
    }
  }
}

void Frmg::ccs_() {
  if (!model_) return;
  for (int i = 0; i < model_->columns(); ++i) {
    // In a form named `frmart` the field part `den` gives "_frmart.den".
    ccs1(i + 1, "_" + name_ + "." + field_part(cols_[i].source));
  }
}

void Frmg::setgrwidths() {
  if (!model_) return;
  for (int i = 0; i < model_->columns() && i < static_cast<int>(a.size()); ++i) {
    grid_->setColumnWidth(i, a[static_cast<size_t>(i)].width);
  }
}

// Finds a column by the header now shown and counts from 1, with 0 for none. Letter case, outer
// blanks and the filter lines under the caption are ignored, so a header changed by setwr is still
// found.
int Frmg::kolumn1(std::string_view caption) const {
  if (!model_) return 0;
  const std::string want = rt::cp::lower(trimmed(caption), env().code_page);
  for (int i = 0; i < model_->columns(); ++i) {
    const std::string shown = trimmed(first_line(model_->column(i).header));
    if (rt::cp::lower(shown, env().code_page) == want) return i + 1;
  }
  return 0;
}

// Unlike kolumn1 it goes by the declared rows and the dragged order in `b`, not by the headers
// shown.
int Frmg::kolumn(std::string_view caption) const {
  if (!model_ || model_->columns() == 0) return 0;
  return grid::kolumn(caption, a.rows(), b, rstype(), loop_list);
}

namespace {

// Leads from a model column, counted from 0, to its row in `a`; null when the column or the row is
// out of range.
const ColumnRow* declared_row(const ColumnArray& a, const std::vector<ColumnInfo>& cols,
                              int column) {
  if (column < 0 || column >= static_cast<int>(cols.size())) return nullptr;
  const int r = cols[column].row;  // 0 for the first row of `a`
  return r >= 0 && r < static_cast<int>(a.size()) ? &a[static_cast<size_t>(r)] : nullptr;
}

}  // namespace

std::string Frmg::fieldname(int column) const {
  const ColumnRow* r = declared_row(a, cols_, column);
  return r ? r->source : std::string();
}

// The declared alias goes first, then grsource in alias mode; in query mode it is the part before
// the dot, so "q.den" gives "q" and a source without a dot gives an empty name.
std::string Frmg::fieldalias(int column) const {
  const ColumnRow* r = declared_row(a, cols_, column);
  if (r == nullptr) return {};
  if (!r->alias.empty()) return r->alias;
  if (source_type_ == 1) return grsource;
  const std::string& cs = cols_[static_cast<size_t>(column)].source;
  const size_t dot = cs.find('.');
  return dot == std::string::npos ? std::string() : cs.substr(0, dot);
}

int Frmg::nrrows() const {
  const int row = std::max(1, grid_->verticalHeader()->defaultSectionSize());
  // One row is held back: height 300 with a title box of 20, a header of 24 and rows of 20 gives
  // 256 / 20 = 12, less 1 = 11.
  return (height() - tba_->height() - grid_->horizontalHeader()->height()) / row - 1;
}

// Fills `b` with the declared rows in the order on the screen, followed by the rows that have no
// column. With A, B, C and C dragged to the front, `b` is C, A, B. When nothing was moved `b` is
// left empty.
bool Frmg::a_reorder() {
  b.clear();
  if (!model_) return false;
  bool moved = false;
  std::vector<bool> shown(a.size(), false);
  QHeaderView* h = grid_->horizontalHeader();
  for (int visual = 0; visual < model_->columns(); ++visual) {
    const int logical = h->logicalIndex(visual);
    if (logical != visual) moved = true;
    const size_t row = static_cast<size_t>(cols_[logical].row);
    // A negative row turns into a huge size_t, so this one test rejects it as well.
    if (row < a.size()) {
      b.push_back(a[row]);
      shown[row] = true;
    }
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (!shown[i]) b.push_back(a[i]);
  }
  if (!moved) b.clear();
  return moved;
}

// --- callbacks -----------------------------------------------------------------------------

HostCall Frmg::call_for(int column) {
  // Expects a column within cols_. The old value stays unset when the grid has no current row.
  HostCall c;
  c.form = this;
  c.column = column;
  c.control_source = cols_[column].source;
  const QModelIndex cur = grid_->currentIndex();
  if (model_ && cur.isValid()) c.old_value = model_->value(cur.row(), column);
  return c;
}

// Runs the check declared for a cell: one of the form's own handlers, a host procedure or an
// expression. True accepts the value, which the handler may have changed on the way; an unknown
// column or a missing check accepts it as it is.
bool Frmg::cell_valid(int column, rt::Value& value, bool& tblupdate) {
  if (column < 0 || column >= static_cast<int>(cols_.size())) return true;
  const Callback cb = resolve_callback(cols_[column].source, cols_[column].valid, true);
  if (cb.kind == Callback::Kind::None) return true;
  const bool was = noclose;
  // While the check runs, cmdclose refuses to close a top-level form with a title bar. The earlier
  // value is put back afterwards, so nested checks do not lift the ban too soon.
  noclose = true;
  HostCall call = call_for(column);
  call.value = value;
  bool ok = true;
  const bool logical = model_ && model_->is_logical(column);
  switch (cb.kind) {
    case Callback::Kind::Container:
      if (logical) {
        ck_valid(call);
      } else {
        ok = t_valid(call);
      }
      break;
    case Callback::Kind::Host:
      // A call that gives no result accepts the value.
      ok = hosts_.call(hostproc, cb.text, call).value_or(true);
      break;
    case Callback::Kind::Expression: {
      auto v = rt::evaluate(cb.text, session_, session_.settings());
      // Only a logical false refuses. An expression that fails, gives null or gives another type
      // lets the value through.
      ok = !v || v->type() != rt::Type::Logical || v->is_null() || v->logical();
      break;
    }
    case Callback::Kind::None:
      break;
  }
  noclose = was;
  if (logical) ok = true;  // a check box's valid never refuses
  // A refused value leaves the caller's value and tblupdate untouched.
  if (ok) {
    value = call.value;
    tblupdate = call.tblupdate;
  }
  return ok;
}

// Tells whether the cell may be entered. An unknown column, no declared callback or a host call
// without a result all allow it.
bool Frmg::cell_when(int column) {
  if (column < 0 || column >= static_cast<int>(cols_.size())) return true;
  const Callback cb = resolve_callback(cols_[column].source, cols_[column].when, false);
  if (cb.kind == Callback::Kind::None) return true;
  HostCall call = call_for(column);
  if (model_) {
    const QModelIndex cur = grid_->currentIndex();
    if (cur.isValid()) call.value = model_->value(cur.row(), column);
  }
  const bool logical = model_ && model_->is_logical(column);
  if (cb.kind == Callback::Kind::Container) return logical ? ck_when(call) : t_when(call);
  const auto r = hosts_.call(hostproc, cb.text, call);
  // For a check box the routine's result is ignored; what it left in chk_when decides.
  if (logical) return call.chk_when;
  return r.value_or(true);
}

// --- protected columns ---------------------------------------------------------------------

void Frmg::apply_masks() {
  if (!model_) return;
  // The two flags are separate: `masked` follows the form's current masking, `restricted` the
  // user's entitlement, and both touch only columns with hfield.
  const bool masked = fields_masked();
  ui::Rights* rights = env().rights;
  const int level = rights ? rights->hfieldslevel() : ui::kDefaultHiddenFieldsLevel;
  const bool entitled = entitled_to_protected(showallhfields, env().user_level, level);
  for (int i = 0; i < model_->columns(); ++i) {
    model_->column(i).masked = masked && cols_[i].hfield;
    model_->column(i).restricted = !entitled && cols_[i].hfield;
  }
  // The signal needs two valid corner cells, so an empty grid sends none.
  if (model_->rowCount() > 0 && model_->columns() > 0) {
    Q_EMIT model_->dataChanged(model_->index(0, 0),
                               model_->index(model_->rowCount() - 1, model_->columns() - 1));
  }
}

void Frmg::ulevel_changed() {
  ui::Frm::ulevel_changed();
  apply_masks();
}

void Frmg::dbclick(int column) {
  // Only a protected column reacts; a double click elsewhere does nothing.
  if (column < 0 || column >= static_cast<int>(cols_.size()) || !cols_[column].hfield) return;
  ui::Rights* rights = env().rights;
  const int level = rights ? rights->hfieldslevel() : ui::kDefaultHiddenFieldsLevel;
  ui::RevealQuestions ask{
      [&] {
        // Without a rights object the values are not revealed.
        return rights && rights->passw_a(ui::kHiddenFieldsOperation, ui::kHiddenFieldsMessage);
      },
      [&] { return messages() && messages()->nuda(ui::kHideProtectedQuestion) == lib::kNuda_Da; }};
  set_ulevel(ui::toggle_protected(ulevel(), level, env().user_level, ask));
}

// --- header, marks, closing ----------------------------------------------------------------

void Frmg::hclickm(int column) {
  if (column < 0 || column >= static_cast<int>(cols_.size()) || !cols_[column].hclick) return;
  // Quick ordering looks for an index tag named like the column's field, ignoring letter case;
  // without such a tag the click does nothing.
  if (hclick_quickorder) {
    const std::string field = lower_case(field_part(cols_[column].source));
    if (rt::WorkArea* area = model_ ? model_->area() : nullptr) {
      for (const std::string& tag : area->tags()) {
        if (lower_case(tag) == field) {
          (void)order_by(tag);
          return;
        }
      }
    }
    return;
  }
  std::string word = first_line(cols_[column].caption);
  word = trimmed(word);
  // The routine is named after the caption's first word: "Den articol" calls "Dencv".
  word = word.substr(0, word.find(' '));
  HostCall call = call_for(column);
  (void)hosts_.call(hostproc, word + "cv", call);
}

// A new search stores its text and column; a repeated one takes the stored column, whatever column
// was passed.
void Frmg::ctrlg(int column, bool again, std::string text) {
  if (!model_ || !messages() || column < 0 || column >= static_cast<int>(cols_.size())) return;
  rt::WorkArea* area = model_->area();
  if (area == nullptr) return;
  if (!ctrlg1_) ctrlg1_ = std::make_unique<ui::Ctrlg>(*messages());
  if (!again) {
    ctrlg1_->expr = std::move(text);
    ctrlg1_->cautain = cols_[column].caption + ":";
    search_column_ = column;
  } else {
    column = search_column_;
  }
  auto outcome = ctrlg1_->find(*area, cols_[column].source);
  if (!outcome) {
    messages()->ww(-1, outcome.error().message);
    return;
  }
  if (*outcome == ui::Ctrlg::Outcome::Found) {
    // The search moved the work area's record, so the grid follows the pointer first and then
    // shows that row in the searched column.
    grid_->sync_to_pointer();
    const QModelIndex cur = grid_->currentIndex();
    if (cur.isValid()) grid_->show_cell(cur.row(), column);
  }
  grid_->setFocus();
}

void Frmg::ctrlt() {
  const QModelIndex cur = grid_->currentIndex();
  if (!model_ || !cur.isValid()) {
    if (messages()) messages()->ww(1, "Aici nu se permite marcarea pt stergere..");
    return;
  }
  // The mark is set on the work area's current record, so the pointer must first stand on the
  // grid's row.
  if (!model_->move_to(cur.row())) return;
  rt::WorkArea& area = *model_->area();
  (void)(area.deleted() ? area.recall() : area.delete_records());
  model_->reload();
  grid_->sync_to_pointer();
}

// False means the form stays open: a cell check is running, or the user declined the closing
// question. Without a message channel the question counts as answered yes.
bool Frmg::cmdclose() {
  if (noclose && kind() == Kind::TopLevel && istitlebar) return false;
  if (!close_message.empty()) {
    const bool yes =
        !messages() || messages()->nuda(close_message + " Procedati?") == lib::kNuda_Da;
    if (!yes) return false;
    if (close_action) {
      release();
      close_action();
      return true;
    }
  }
  // A hidden form keeps its columns and current cell for the next showing; a released one does
  // not.
  if (releaseonclose) {
    release();
  } else {
    hide();
  }
  return true;
}

// Applies to the server only. The rows are read again even after a failed update, so the grid
// shows what the work area holds.
void Frmg::cmdsave() {
  if (!issqs || !model_ || model_->area() == nullptr) return;
  auto done = model_->area()->tableupdate(1);
  if (!done && messages()) messages()->ww(-1, done.error().message);
  model_->reload();
  grid_->sync_to_pointer();
}

// Asks once about the deletions still waiting, then commits them or takes the marks back. An empty
// alias means the grid's work area or, without a model, the session's current one.
void Frmg::delonexit(std::string_view alias) {
  if (!issqs) return;
  rt::WorkArea* area =
      alias.empty() ? (model_ ? model_->area() : session_.current()) : session_.area(alias);
  if (!area) return;
  // The loop below moves the record pointer, so the selected area, the record and the end position
  // are noted for putting back.
  const int selected = session_.selected();
  const bool eof = area->eof();
  const int32_t start = area->recno();
  // The rows whose deletion mark waits in the buffer: a deletion committed before is not
  // asked about again.
  std::vector<int32_t> marked;
  for (int32_t r = area->getnextmodified(0); r != 0; r = area->getnextmodified(r)) {
    if (!area->go(r)) continue;
    auto state = area->getfldstate(0);
    if (area->deleted() && state && (*state == 2 || *state == 4)) marked.push_back(r);
  }
  bool committed = false;
  if (!marked.empty()) {
    // Three marked rows in `art` give the title "ART 3 pozitii marcate".
    const std::string title =
        fmt::format("{} {} pozitii marcate", upper_case(area->alias()), marked.size());
    // Without a message channel the answer is no, so nothing is deleted unconfirmed and the marks
    // are taken back.
    const int answer =
        messages() ? messages()->msgbox1(title, {"Confirmati stergerea?"}) : lib::kNo;
    if (answer == lib::kYes) {
      auto done = area->tableupdate(1);
      if (!done && messages()) messages()->ww(-1, done.error().message);
      committed = true;
    } else {
      for (int32_t r : marked) {
        if (area->go(r)) (void)area->recall();
      }
      if (messages()) messages()->ww(-1, fmt::format("{} pozitii reluate", marked.size()));
    }
  }
  // After the commit there may be fewer records, so the old number is used only if it still
  // exists.
  if (!eof && start > 0 && static_cast<uint32_t>(start) <= area->reccount()) {
    (void)area->go(start);
  } else if (eof) {
    (void)area->go_eof();
  }
  (void)session_.select(selected);
  if (model_ && model_->area() == area) {
    if (committed && rstype_now_ != 1) {
      dorefresh();  // the query runs again without the rows deleted
    } else {
      model_->reload();
      grid_->sync_to_pointer();
    }
  }
}

// --- life cycle and keys -------------------------------------------------------------------

void Frmg::m2a() {
  // Runs first, so that what the host changes on activation is already in force for the refresh
  // and the query below.
  host_m2a();
  if (issqs && refreshtime > 0 && tmr1_) {
    // refreshtime is in seconds. One refresh runs at once, and the timer repeats it unless
    // norefresh is set.
    tmr1_->setInterval(refreshtime * 1000);
    refresh_tick();
    if (!norefresh) tmr1_->start();
  }
  if (query_on_activate() && (rstype_now_ == 3 || rstype_now_ == 4) && !plain_activate &&
      !norefresh) {
    dorstype();
  }
  // A grid whose alias other code closed binds again to what the alias names now.
  if (source_type_ == 1 && model_ && !grsource.empty() &&
      (model_->detached() || !rt::ascii_iequal(model_->alias(), grsource))) {
    rebuild_columns();
  }
  // Covers the first activation, and a grid still without columns after the steps above.
  if (!model_ || model_->columns() == 0) grdrepair();
  if (model_ && model_->columns() > 0 && !nogridsetfocus) {
    // The remembered column is brought into range: 6 in a grid of four columns gives index 3, and
    // 0 gives index 0.
    const int col = std::clamp(glastcol.activecolumn - 1, 0, model_->columns() - 1);
    const QModelIndex cur = grid_->currentIndex();
    rt::WorkArea* area = model_->area();
    const int at = area ? model_->row_of(area->recno()) : 0;
    // The grid's own current row wins; otherwise the record's row, or the first row when the
    // record is not shown.
    const int row = cur.isValid() ? cur.row() : std::max(0, at);
    // A table left at its end (a search that found nothing) stands on the row the grid
    // shows as current, so that this row is the one Enter or a click on it hands back.
    if (!cur.isValid() && at < 0 && area && area->eof() && model_->rowCount() > 0) {
      (void)model_->move_to(row);
    }
    // Coming back to the cell is no move of the user's: the query stays as it ran.
    if (model_->rowCount() > 0) grid_->show_cell(row, col);
    // A grid form placed inside another window is activated with that window: the focus the
    // window keeps on a box of its own (given back by a lookup or a message) stays there.
    const QWidget* kept = isWindow() ? nullptr : window()->focusWidget();
    if (kept == nullptr || isAncestorOf(kept)) grid_->setFocus();
  }
}

void Frmg::readwh() {
  set_tooltips();
  set_ulevel(env().user_level);
  apply_masks();
  istitlebar = kind() == Kind::TopLevel;
  if (!fullheight) setheight();
  if (shrink && !fullwidth) doshrink();
  // Comes after the height and width changes, since the bars and the grid are placed from the
  // final size.
  tba_adjust();
  ui::Frm::readwh();
}

// True means the key is used up; false hands it on to the base class.
bool Frmg::preview_key(QKeyEvent& e) {
  const auto mods = e.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const int key = e.key();
  // While a cell is edited the keys belong to the editor, so Escape ends the edit and does not
  // close the window.
  if (grid_->editing()) return false;
  if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
    cmdclose();
    return true;
  }
  if (((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::ShiftModifier) ||
      (key == Qt::Key_Insert && mods == (Qt::ControlModifier | Qt::ShiftModifier))) {
    on_cins();
    return true;
  }
  if (key == Qt::Key_Insert && mods == Qt::NoModifier) {
    // With onins 0 the key is not used up here and takes its normal way.
    if (onins == 0) return false;
    on_ins();
    return true;
  }
  if (key == Qt::Key_F10 && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    deleconfig();
    return true;
  }
  if (key == Qt::Key_W && mods == Qt::ControlModifier) {
    if (!saveicon) return false;
    cmdsave();
    return true;
  }
  // Swallowed without any action.
  if (key == Qt::Key_Backslash && mods == Qt::ControlModifier) return true;
  return false;
}

void Frmg::keyPressEvent(QKeyEvent* e) {
  if (preview_key(*e)) return;
  ui::Frm::keyPressEvent(e);
}

// A dialog rejection takes the same way as the close button, with its question and its choice
// between hiding and releasing.
void Frmg::reject() { cmdclose(); }

}  // namespace grid

/*
 * Builds the browse windows as layers over the pick window. Wbr1::init() applies the defaults and
 * then the option text to p, works out the field list and declares the columns. At set-up each
 * readwh() runs its base class's first and then adds its own part: placement and spinners, dynamic
 * colours, buffering, or the mark column's tip. Painting goes the other way: the grid's delegate
 * asks the virtual cell_backcolor() and cell_forecolor() about each cell, so a subclass recolours
 * cells by overriding them. The layers share p, which must be filled before load_columns() reads
 * it.
 */
#include "ui/grid/windows/browse_window.h"

#include <QLineEdit>
#include <QScreen>
#include <QStyledItemDelegate>

#include "data/sql/catalogue/vztru.h"
#include "lib/browse/grid_colours.h"
#include "lib/collections/list_procs.h"
#include "lib/cursors/browse_sendupd.h"
#include "lib/cursors/cursor_info.h"
#include "runtime/remote/remote_cursor.h"
#include "runtime/value/ascii.h"
#include "ui/grid/grid_form/grid_server.h"
#include "ui/grid/grid_widget/column_lookup.h"
#include "ui/grid/grid_widget/spinner_cells.h"

namespace grid {

namespace {

// Red sits in the lowest byte, then green, then blue: 255 is pure red and 65280 pure green.
QColor to_qcolor(int64_t rgb) {
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF));
}

int64_t to_rgb(const QColor& c) { return lib::browse_rgb(c.red(), c.green(), c.blue()); }

// Paints the window's cell colours under the grid's own cells and editors, and forces
// upper-case input in the columns of upper_list.
class BrowseLook : public SpinnerCells {
 public:
  // The delegate the grid has at this moment is handed on to SpinnerCells, so this must be made
  // before setItemDelegate() replaces it.
  explicit BrowseLook(Frmgw2& w) : SpinnerCells(w.grd1(), w.grd1().itemDelegate()), w_(w) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = SpinnerCells::createEditor(parent, option, index);
    // The cast gives null for an editor that is not a line edit, and such an editor is returned
    // unchanged.
    auto* edit = qobject_cast<QLineEdit*>(editor);
    const auto& cols = w_.declared();
    const int c = index.column();
    if (edit && c >= 0 && c < static_cast<int>(cols.size()) &&
        lib::isin(cols[static_cast<size_t>(c)].caption, w_.p.upper_list)) {
      // textEdited comes only from the user's typing, so the setText() below does not call this
      // again. With the editor as context, the connection ends with it.
      QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        // setText() moves the cursor to the end; without putting it back, typing in the middle of
        // a word would jump after each letter.
        const int at = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(at);
      });
    }
    return editor;
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    // The model's own look is loaded first, so a valid window colour replaces it and an invalid
    // one leaves it as it was.
    QStyledItemDelegate::initStyleOption(option, index);
    const QColor back = w_.cell_backcolor(index.row(), index.column());
    if (back.isValid()) option->backgroundBrush = back;
    const QColor fore = w_.cell_forecolor(index.row(), index.column());
    if (fore.isValid()) option->palette.setColor(QPalette::Text, fore);
  }

 private:
  Frmgw2& w_;
};

// With no alias given and no area selected the result stays empty, which Wbr1::init() then
// refuses.
std::string browse_alias(rt::Session& session, std::string alias) {
  if (alias.empty()) {
    if (rt::WorkArea* cur = session.current()) alias = cur->alias();
  }
  return rt::ascii_lower(alias);
}

std::string browse_name(std::string_view alias, std::string name) {
  if (name.empty() || rt::ascii_iequal(name, "wbr1")) return "wbr_" + std::string(alias);
  return name;
}

}  // namespace

// --- Frmgw2 --------------------------------------------------------------------------------

Frmgw2::Frmgw2(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
               QWidget* parent)
    : Frmgw1(std::move(env), session, hosts, std::move(name), parent) {
  look_ = new BrowseLook(*this);
  grd1().setItemDelegate(look_);
}

Frmgw2::~Frmgw2() = default;

const ui::Spn* Frmgw2::spinner(int column) const { return look_->spinner(column); }

void Frmgw2::load_columns() {
  // Everything filled below is emptied first, so a repeated load does not double the columns.
  a = ColumnArray{};
  declared_ = lib::browse_columns(p);
  hlght.clear();
  valid.clear();
  spnk.clear();
  for (size_t i = 0; i < declared_.size(); ++i) {
    const lib::BrowseColumn& c = declared_[i];
    fillarray(c.alias, c.field, c.caption, c.width, c.writable, ".", ".");
    if (c.hlght) hlght.push_back(static_cast<int>(i));
    if (c.valid) valid.push_back(static_cast<int>(i));
    if (c.spinner) spnk.push_back(static_cast<int>(i));
  }
}

bool Frmgw2::in_list(int column, const std::string& list) const {
  // Lists are matched by the column's caption, not its field. A position outside the declared
  // columns, such as -1, is in no list.
  return column >= 0 && column < static_cast<int>(declared_.size()) &&
         lib::isin(declared_[static_cast<size_t>(column)].caption, list);
}

QColor Frmgw2::cell_backcolor(int /*row*/, int column) const {
  // A column in both lists gets the editable colour, because this test comes first.
  if (in_list(column, p.valid_list)) return to_qcolor(p.valid_color);
  if (in_list(column, p.hlght_list)) return to_qcolor(p.hlght_color);
  return {};
}

void Frmgw2::readwh() {
  Frmgw1::readwh();
  // Placement follows the base set-up because it works from the window's width and height.
  if (p.shrink && p.mpoz) {
    const QScreen* s = screen();
    // Without a screen to ask, a 1024 by 768 one is assumed.
    const QRect geo = s ? s->geometry() : QRect(0, 0, 1024, 768);
    const lib::WindowPlace at = lib::dompoz(static_cast<int>(p.mrow), static_cast<int>(p.mcol),
                                            width(), height(), geo.width(), geo.height());
    move(at.left, at.top);
  }
  // The spinners of the number columns of spn_list: step 1, cycling between 10^(integer
  // digits - 1) and 10^(-decimals) of the field.
  look_->clear_spinners();
  // look_ was given plain pointers to these spinners, so it is cleared before they are destroyed.
  spinners_.clear();
  for (int column : spnk) {
    const lib::BrowseColumn& c = declared_[static_cast<size_t>(column)];
    // A column declared without an alias belongs to the grid's own source.
    const rt::WorkArea* area = session().area(c.alias.empty() ? grsource : c.alias);
    const auto steps = area ? field_spinner_steps(*area, c.field, 1) : std::nullopt;
    // An area that is not open, or a field that yields no steps, leaves the column without a
    // spinner.
    if (!steps) continue;
    auto spn =
        std::make_unique<ui::Spn>(&grd1(), false, 3, steps->step, steps->maximum, steps->minimum);
    spn->setObjectName("spn1");
    spn->setStatusTip("SHIFT+SUS(JOS): spinner on/off");
    spn->setFont(grd1().font());
    spn->hide();  // the pattern of the spinners the column's cells edit with
    // The plain pointer is passed on before ownership moves into spinners_; the spinner itself
    // stays at the same address, so the pointer remains good until the next set-up.
    look_->set_spinner(column, spn.get());
    spinners_.push_back(std::move(spn));
  }
}

// --- Wbr1 ----------------------------------------------------------------------------------

Wbr1::Wbr1(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string alias,
           std::string name, QWidget* parent)
    : Frmgw2(std::move(env), session, hosts,
             browse_name(browse_alias(session, alias), std::move(name)), parent),
      alias_(browse_alias(session, std::move(alias))) {}

bool Wbr1::init(std::string_view options) {
  // The defaults go in before the options, so the option text can override what a subclass such as
  // Wbrow sets.
  defaults();
  rt::WorkArea* area = alias_.empty() ? nullptr : session().area(alias_);
  // The options are applied only when the alias is open. The status is kept as well as reported,
  // because show_modal() refuses to run on a failed one.
  init_status_ = area ? lib::apply_browse_options(options, p)
                      : rt::Status(rt::Error(rt::err::kAliasNotFound,
                                             "Nu este deschisa tabela de rasfoit: " + alias_));
  if (!init_status_) {
    if (messages()) messages()->msgbox("Eroare", {init_status_.error().message});
    return false;
  }
  p.valid_color = color_add_offset(to_rgb(grd1().palette().color(QPalette::Base)), 10);
  grsource = alias_;
  std::vector<std::string> fields;
  for (const rt::FieldInfo& f : area->afields()) fields.push_back(rt::ascii_lower(f.name));
  // This has to be settled before load_columns(), which declares the columns from p.
  p.fld_list = lib::browse_field_list(p, fields);
  // These are copies taken once. Changing p.shrink later still affects the placement in
  // Frmgw2::readwh(), which reads p, but not the window's own shrink.
  shrink = p.shrink;
  fullwidth = p.fullwidth;
  userfont = p.userfont;
  centered = p.centered;
  doshrink_autofit = p.doshrink_autofit;
  tba().setText(QString::fromStdString(rt::ascii_upper(alias_)));
  set_recc(static_cast<int>(area->reccount()));
  load_columns();
  return true;
}

bool Wbr1::show_modal() {
  if (!init_status_) return false;
  br_fgw(*this, p.title.empty() ? rt::ascii_upper(alias_) : p.title);
  return ok;
}

rt::Status Wbr1::sendupd(std::string_view table, std::string_view fields) {
  rt::WorkArea* area = session().area(alias());
  // A closed area and an area whose commit target is not a remote cursor both end as null and get
  // the same refusal.
  auto* cursor = area ? dynamic_cast<rt::remote::RemoteCursor*>(area->commit_target()) : nullptr;
  if (!cursor) {
    return rt::Error(
        rt::err::kNotATable,
        "Cursorul " + alias() + " nu este al serverului si nu poate trimite modificari");
  }
  // Missing services, a missing catalogue and an unknown table all fall through to the one refusal
  // below.
  const sql::Vztru* vztru = server_services ? server_services->vztru : nullptr;
  const sql::VZ_ACTSTRU* t = vztru ? vztru->get(table) : nullptr;
  if (!t) {
    return rt::Error(rt::err::kNotATable,
                     "Tabela " + std::string(table) + " lipseste din catalogul structurii");
  }
  std::vector<std::string> keys;
  for (const lib::DB_INDEX& ix : t->tags) {
    if (!ix.pkey) continue;
    for (const lib::DB_INDEX_FIELD& c : ix.columns) {
      // A column shared by several primary key tags is taken once, in the order first met: tags on
      // (a, b) and (b, c) give a, b, c.
      if (std::find(keys.begin(), keys.end(), c.name) == keys.end()) keys.push_back(c.name);
    }
  }
  const lib::SendUpdates u = lib::sendupd_props(table, fields, keys);
  // The changes are made on a copy, so the cursor keeps its old properties if set_properties()
  // refuses them.
  rt::remote::RemoteProperties props = cursor->properties();
  props.send_updates = true;
  props.tables = u.tables;
  props.updatable_fields = u.updatable;
  props.key_fields = u.keys;
  // The names of an earlier call are dropped, or fields no longer sent would stay mapped to their
  // old columns.
  props.update_names.clear();
  for (const auto& [field, column] : u.update_names) props.update_names[field] = column;
  return cursor->set_properties(std::move(props));
}

void Wbr1::on_ins() {
  // The grid's own area, which is the one selected while the user works in the grid.
  rt::WorkArea* area = session().area(alias());
  if (!area) return;
  if (rt::Status s = area->append_blank(); !s) {
    if (messages()) messages()->ww(1, s.error().message);
    return;
  }
  // The reload comes first so that the grid has the new row before it is moved to the record
  // pointer.
  if (model()) model()->reload();
  grd1().sync_to_pointer();
}

void Wbr1::readwh() {
  Frmgw2::readwh();
  if (GridModel* m = model()) {
    for (int i = 0; i < m->columns(); ++i) {
      // An empty option leaves the columns' own setting alone instead of clearing it.
      if (!p.dfc.empty()) m->set_forecolor(i, p.dfc);
      if (!p.dfb.empty()) m->set_fontbold(i, p.dfb);
      if (!p.dfi.empty()) m->set_fontitalic(i, p.dfi);
    }
  }
  if (!p.title.empty()) tba().setText(QString::fromStdString(p.title));
  if (rt::WorkArea* area = session().area(alias())) set_recc(static_cast<int>(area->reccount()));
  if (nrg && nrg_enabled && p.nrg_readwh) cmdnrg().click();
  // The grid form's NRG member is `nrg`: the first row of each run on a darker back colour.
  if (GridModel* m = model(); m && nrg && rt::ascii_iequal(p.nrg_dbc, "nrg")) {
    const int64_t own = to_rgb(grd1().palette().color(QPalette::Base));
    const std::string darker = lib::coladd(own, -15);
    for (int i = 0; i < m->columns(); ++i) {
      // The colour is given as an expression on the number field, with the plain back colour
      // spelled out for rows whose number is not 1.
      m->set_backcolor(i, lib::iif_text(nrg->nrg.nrf + "=1", darker, std::to_string(own)));
    }
  }
}

// --- Wbr5 ----------------------------------------------------------------------------------

void Wbr5::readwh() {
  Wbr1::readwh();
  set_buffering(5);
  rt::WorkArea* area = session().area(alias());
  // The result is checked on the area itself, and the mode set directly if the call above did not
  // bring it about; a refusal is told and the set-up goes on.
  if (area && area->buffering() != rt::Buffering::OptimisticTable) {
    if (rt::Status s = area->set_buffering(rt::Buffering::OptimisticTable); !s) {
      if (messages()) messages()->ww(-1, s.error().message);
    }
  }
  // A null cc marks the first set-up, so a repeated one keeps the list and the colour already
  // worked out.
  if (p.row_hlght && !cc) {
    cc = lib::COLL_LIST::create();
    row_color_ = {};
    if (area) {
      // The colour expression is evaluated once here, not for each row. If it fails or gives no
      // whole number, row_color_ stays invalid and cell_backcolor() falls back to the column
      // colours.
      auto colour = area->bind(p.row_hlghtcolor);
      auto v = colour ? colour->eval(session().settings()) : rt::Result<rt::Value>(colour.error());
      long long rgb = 0;
      if (v && v->is_number() && v->number().try_int64(rgb)) {
        row_color_ = to_qcolor(rgb);
      } else if (messages()) {
        messages()->ww(-1, "Culoare nepermisa pentru randurile modificate: " + p.row_hlghtcolor);
      }
    }
  }
  // The handler already in place is kept and run first, so this adds to the grid's row change work
  // instead of replacing it.
  grd1().row_left = [this, before = grd1().row_left] {
    if (before) before();
    refresh_cc();
  };
}

// Rebuilds cc for the caller and changed_ for painting together, since cell_backcolor() looks
// record numbers up in the set. When the list cannot be had, both end empty and cc is still not
// null.
void Wbr5::refresh_cc() {
  changed_.clear();
  if (auto list = lib::chrn(session(), alias())) {
    cc = *list;
    for (const auto& e : cc->entries()) {
      long long n = 0;
      if (e.item.is_number() && e.item.number().try_int64(n))
        changed_.insert(static_cast<int32_t>(n));
    }
  } else {
    cc = lib::COLL_LIST::create();
  }
  grd1().viewport()->update();
}

QColor Wbr5::cell_backcolor(int row, int column) const {
  // Once row colouring is active it replaces the editable and highlight colours altogether; until
  // then the column colours apply.
  if (!p.row_hlght || !cc || !row_color_.isValid()) return Frmgw2::cell_backcolor(row, column);
  const GridModel* m = model();
  const int32_t recno = m ? m->recno_of(row) : 0;
  // Record number 0 stands for no record, as when there is no model, and is never painted as
  // changed.
  if (recno != 0 && changed_.count(recno)) return row_color_;
  return const_cast<Wbr5*>(this)->grd1().palette().color(QPalette::Base);
}

// --- Wbrow ---------------------------------------------------------------------------------

Wbrow::Wbrow(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string alias,
             std::string name, QWidget* parent)
    : Wbr1(std::move(env), session, hosts, std::move(alias), std::move(name), parent) {
  // Noted now because another area may be selected by the time init() calls defaults(), which uses
  // it as the title.
  if (rt::WorkArea* cur = session.current()) selected_alias_ = cur->alias();
}

void Wbrow::defaults() {
  p.doshrink_autofit = true;
  p.shrink = true;
  p.centered = true;
  p.inv_warning = true;
  p.title = selected_alias_;
}

int Wbrow::mark_column() const {
  rt::WorkArea* area = const_cast<Wbrow*>(this)->session().area(alias());
  // With wr itself in hclick_list no column qualifies, whatever its caption.
  if (!area || lib::isin("wr", hclick_list)) return -1;
  const auto& cols = declared();
  for (size_t i = 0; i < cols.size(); ++i) {
    const lib::BrowseColumn& c = cols[i];
    // The caption need only begin with "wr" but the field must be exactly wr, in either case:
    // caption "Wr1" over field WR passes.
    if (!rt::ascii_lower(c.caption).starts_with("wr") || !rt::ascii_iequal(c.field, "wr")) continue;
    if (!c.alias.empty() && !rt::ascii_iequal(c.alias, alias())) continue;
    if (!lib::isin(c.field, p.valid_list) || lib::isin(c.caption, hclick_list)) continue;
    for (const rt::FieldInfo& f : area->afields()) {
      if (rt::ascii_iequal(f.name, "wr") && f.type == 'L') return static_cast<int>(i);
    }
  }
  return -1;
}

void Wbrow::readwh() {
  Wbr1::readwh();
  istitlebar = true;
  set_showtips(true);
  if (mark_column() >= 0) grd1().setToolTip("[wr][dublu click pe antet] : INVERSARE");
}

void Wbrow::h1_dblclick(int column) {
  // The test for a negative column is needed because mark_column() gives -1 for none, and a column
  // of -1 would otherwise match it.
  if (column < 0 || column != mark_column()) return Wbr1::h1_dblclick(column);
  const bool asked = p.inv_warning;
  // If the question is wanted but there are no messages to ask it through, nothing is inverted.
  if (asked && (!messages() || messages()->nuda("inversati?") != lib::kNuda_Da)) return;
  rt::WorkArea* area = session().area(alias());
  if (!area) return;
  // The position is noted because the replacement runs over the whole scope and moves the pointer.
  const int32_t recno = area->recno();
  const bool eof = area->eof();
  rt::Status s = area->replace_expr({{"wr", "!wr"}}, rt::Scope::all());
  // The pointer is put back before the status is looked at, so a failed replacement also returns
  // to the user's row.
  if (eof) {
    (void)area->go_eof();
  } else {
    (void)area->go(recno);
  }
  if (!s && messages()) messages()->ww(-1, s.error().message);
  if (model()) model()->reload();
  if (!asked) grd1().viewport()->update();
}

}  // namespace grid

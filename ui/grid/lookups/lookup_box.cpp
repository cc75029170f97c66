/*
 * Opens a lookup window from a text box and passes it the box's host, value, filter and position.
 * Leaving the box after a change, a right click and Ctrl+Enter each go through rclick(), which
 * prepares, places and normally shows the lookup, and only then activate it. The host form's
 * change flag and validkeres keep one user action from opening it twice. A surrounding container
 * adds a search mode, switched on its label or with Ctrl+Space, which becomes a quick filter on
 * the lookup's matching column.
 */
#include "ui/grid/lookups/lookup_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>

#include "runtime/value/ascii.h"
#include "ui/base/controls/small_classes.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/frms.h"
#include "ui/grid/grid_widget/grid_view.h"
#include "ui/grid/lookups/ctbk_helpform.h"
#include "ui/grid/lookups/lookup_form.h"
#include "ui/grid/lookups/lookup_place.h"

namespace grid {
namespace {

// Strips spaces only, at both ends; a text of nothing but spaces becomes empty.
std::string trimmed(std::string s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// Mode 0 seeks and modes 1 to 3 filter; a box without a container never filters.
bool filtering(const Ctbk* c) { return c && c->mode() >= 1 && c->mode() <= 3; }

}  // namespace

Tbk::Tbk(QWidget* parent) : ui::Tb(parent) {
  protectable_ = false;
  setStatusTip("cick dreapta=cautare");
  setToolTip({});
  backcolor_ = palette().color(QPalette::Base);
  valid = [this] { return valid_check(); };
}

Tbk::~Tbk() = default;

// With the lookup switched off the box returns to the background saved at construction; with it
// on, it shows the lookup colour.
void Tbk::set_nokeres(bool on) {
  nokeres_ = on;
  QPalette p = palette();
  p.setColor(QPalette::Base, on ? backcolor_ : kerescolor);
  setPalette(p);
}

// A lookup set directly wins; otherwise the host's form set is searched by name, ignoring case, on
// each call and nothing is remembered. The result is null when the box has no host form, no form
// set or no match, so callers must test it.
FrmgK* Tbk::lookup() const {
  if (lookup_) return lookup_.data();
  ui::Frm* f = ui::form_of(this);
  if (!f || !f->formset()) return nullptr;
  for (const auto& form : f->formset()->forms()) {
    auto* k = dynamic_cast<FrmgK*>(form.get());
    if (k && rt::ascii_iequal(k->name(), kform)) return k;
  }
  return nullptr;
}

Ctbk* Tbk::container() const { return dynamic_cast<Ctbk*>(parentWidget()); }

// Inside a container the name is qualified, as in "ctbkdema.Tb1", so that equally named boxes of
// several containers stay distinct.
std::string Tbk::kbri_name() const {
  const std::string own = objectName().toStdString();
  if (Ctbk* c = container()) return c->objectName().toStdString() + "." + own;
  return own;
}

// For a title box 24 high, h is 29: a half-height caption gives 29/2+7 = 21, a full one 29 and
// none 5.
int Tbk::hth(int title_box_height, int caption_kind) {
  const int h = title_box_height + 5;
  switch (caption_kind) {
    case 1:
      return h / 2 + 7;  // half-height caption
    case 2:
      return h;  // full title bar
    default:
      return 5;  // no title bar
  }
}

// Runs when the box is left, and opens the lookup if the text changed. It returns true on every
// path, so it never holds the user in the box.
bool Tbk::valid_check() {
  if (nokeres_) return true;
  ui::Frm* f = ui::form_of(this);
  // An unchanged box, or one whose lookup is just being opened by right click or Ctrl+Enter
  // (validkeres false), opens nothing; the change flag is still cleared.
  if (!validkeres || !f || !f->ich()) {
    if (f) f->set_ich(false);
    return true;
  }
  const std::string v = trimmed(text().toStdString());
  if (text().toStdString() != v) setText(QString::fromStdString(v));
  // Remembered so that Ctrl+Enter on an unchanged box can bring the same filter text back.
  if (filtering(container())) lastvalue = v;
  // Cleared only after the trimmed text is written back, so that this write cannot leave the box
  // marked as changed.
  f->set_ich(false);
  FrmgK* lk = lookup();
  if (!lk) return true;
  lk->status = "k/v.rc-";
  lk->set_nrdorstype(0);
  rclick();
  lk->status = "k/v.aa-";
  lk->activate();
  lk->status = "k/v.aa+";
  lk->plain_activate = true;
  lk->status = "k.end/v";
  lk->grd1().setFocus();
  return true;
}

void Tbk::right_click() {
  if (nokeres_) return;
  FrmgK* lk = lookup();
  if (!lk) return;
  // The change typed together with the click must not open the lookup a second time.
  if (ui::Frm* f = ui::form_of(this)) f->set_ich(false);
  // rclick() moves the focus to the lookup's grid; should that run the box's validation, this
  // makes it return early. Afterwards the flag takes its designed value validkeres_, not the one
  // it had before the call.
  validkeres = false;
  lk->status = "k/r.rc-";
  lk->set_nrdorstype(0);
  rclick();
  validkeres = validkeres_;
  skipvalidcode = true;
  // The activation runs with nogridsetfocus on, and the focus is set here explicitly; the lookup's
  // earlier setting is put back afterwards.
  const bool ngs = lk->nogridsetfocus;
  lk->nogridsetfocus = true;
  lk->status = "k/r.aa-";
  lk->activate();
  lk->status = "k/r.aa+";
  lk->plain_activate = true;
  lk->grd1().setFocus();
  lk->nogridsetfocus = ngs;
  lk->status = "k.end/r";
  // The count was zeroed before rclick(); above 1 the lookup is activated once more.
  if (lk->nrdorstype() > 1) lk->activate();
  skipvalidcode = false;
}

// Opens the lookup from the keyboard. In a filtering mode an unchanged box gets its last filter
// text back and the lookup its earlier row, while a changed text becomes the new last value.
void Tbk::ctrl_enter() {
  if (nokeres_) return;
  FrmgK* lk = lookup();
  if (!lk) return;
  bool back = false;
  ui::Frm* f = ui::form_of(this);
  if (filtering(container())) {
    if (!f || !f->ich()) {
      setText(QString::fromStdString(lastvalue));
      back = true;
    } else {
      lastvalue = trimmed(text().toStdString());
    }
  }
  if (f) f->set_ich(false);
  validkeres = false;
  lk->status = "k/k.rc-";
  lk->set_nrdorstype(0);
  rclick();
  validkeres = validkeres_;
  lk->status = "k/k.aa-";
  lk->activate();
  lk->status = "k/k.aa+";
  lk->plain_activate = true;
  // The row is restored after the activation, and the model is reloaded before the grid follows
  // the pointer. A lastrn of 0 means there is no row to return to.
  if (back && lastrn != 0) {
    if (rt::WorkArea* a = lk->session().area(lk->grsource)) {
      (void)a->go(lastrn);  // a row that went stays where the lookup opened
      if (lk->model()) {
        lk->model()->reload();
        lk->grd1().sync_to_pointer();
      }
    }
  }
  lk->grd1().setFocus();
  lk->status = "k.end/k";
  if (lk->nrdorstype() > 1) lk->activate();
}

// The preparation common to the three ways of opening. The host, the kbri hook and the filter are
// settled before the window is placed and shown; the callers activate it afterwards.
void Tbk::rclick() {
  FrmgK* lk = lookup();
  if (!lk) return;
  if (hostform.empty()) {
    lk->hostformset = lk->hostformset_;
    // The designed host form when the lookup's form set has it, else that set's first form.
    lk->hostform = lk->hostform_;
    if (ui::Frms* set = lk->formset(); set && !set->forms().empty()) {
      const auto& forms = set->forms();
      const bool there = std::any_of(forms.begin(), forms.end(), [&](const auto& f) {
        return rt::ascii_iequal(f->objectName().toStdString(), lk->hostform_);
      });
      const std::string first = forms.front()->objectName().toStdString();
      if (!there && !first.empty()) lk->hostform = first;
    }
  } else {
    lk->hostform = hostform;
    lk->hostformset = hostformset;
  }
  lk->query().state.doqpr_ok = false;
  lk->envisave();
  lk->set_host_box(this);
  // Only a lookup with either property at 1, the alias mode, needs the hook that prepares its
  // table.
  if (lk->rstype() == 1 || lk->rstyp() == 1) do_kbri();
  if (Ctbk* c = container()) c->cwhere_set();
  lk->set_hostobj(host_path());
  place(*lk);
  const int k = lk->keres_;
  // A designed mode 3 opens as 2 when the box holds only blanks; with "be" in it, 3 stays.
  lk->set_keres(k == 3 && trimmed(text().toStdString()).empty() ? 2 : k);
  // Over a modal window (the document window) the window system gives the input only to the
  // modal window on top: the list is one while it is shown there, so that it takes keys and
  // clicks and its closing gives them back.
  if (lk->isWindow() && !lk->isVisible()) {
    QWidget* modal = QApplication::activeModalWidget();
    // Qt takes up a changed modality only when the window is next shown, so it is set while the
    // lookup is hidden and before show().
    lk->setWindowModality(modal && modal != lk ? Qt::ApplicationModal : Qt::NonModal);
  }
  if (!(lk->rstype() == 1 && lk->rstyp() == 3)) lk->show();
  lk->grd1().setFocus();
}

int Tbk::caption_kind(const QWidget& host) {
  if (!host.isWindow() || (host.windowFlags() & Qt::FramelessWindowHint)) return 0;
  // Qt::Tool shares bits with Qt::Dialog, so the whole window type is compared; testing single
  // bits would take a dialog for a tool window.
  if ((host.windowFlags() & Qt::WindowType_Mask) == Qt::Tool) return 1;
  return 2;
}

// Collects every position in one coordinate space, the parent's for a child lookup and the
// screen's for a window of its own, and leaves the decision to lookup_place(). The answer may also
// change the host's height.
void Tbk::place(FrmgK& form) {
  ui::Frm* host = ui::form_of(this);
  QWidget* space = form.isWindow() ? nullptr : form.parentWidget();
  // Global positions into the coordinates the lookup moves in.
  auto to_space = [&](QPoint global) { return space ? space->mapFromGlobal(global) : global; };
  LookupPlaceInput in;
  const QScreen* scr = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect avail = scr ? scr->availableGeometry() : QRect(0, 0, 1280, 1024);
  in.screen = space ? space->rect() : avail;
  if (host) {
    const QRect frame = host->frameGeometry();
    // The frame geometry of a top-level window is already global, but that of a child is relative
    // to its parent and must be mapped first.
    const QPoint global = host->isWindow() || !host->parentWidget()
                              ? frame.topLeft()
                              : host->parentWidget()->mapToGlobal(frame.topLeft());
    in.host = QRect(to_space(global), frame.size());
    in.box = mapTo(host, QPoint(0, 0));
    in.hth = hth(form.tba().height(), caption_kind(*host));
    in.host_floats = host->kind() == ui::Frm::Kind::TopLevel;
    in.min_height = std::max(host->minimumHeight(), 40);
    if (QWidget* main = host->parentWidget() ? host->parentWidget()->window() : nullptr) {
      in.main_left = to_space(main->mapToGlobal(QPoint(0, 0))).x();
    } else {
      in.main_left = in.screen.left();
    }
  } else {
    // Without a host form the box itself serves as the host rectangle.
    in.host = QRect(to_space(mapToGlobal(QPoint(0, 0))), size());
  }
  in.box_size = size();
  in.lookup = form.size();
  in.fullwidth = form.fullwidth;
  in.fullheight = form.fullheight;
  in.in_grid = in_grid();
  in.lookup_floats = form.kind() == ui::Frm::Kind::TopLevel;
  const LookupPlace at = lookup_place(in);
  if (at.host_height && host) host->resize(host->width(), *at.host_height);
  form.setGeometry(at.lookup);
}

bool Tbk::in_grid() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (dynamic_cast<Grid*>(w)) return true;
  }
  return false;
}

// Builds the dotted path by which the lookup finds the box again from its host form.
std::string Tbk::host_path() const {
  // A box in a grid column: the grid and the column.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* g = dynamic_cast<Grid*>(w)) {
      // Columns count from 1, so current index 2 gives "grd1.column3." and the box's name; without
      // a current cell column 1 is taken.
      const int c = g->currentIndex().isValid() ? g->currentIndex().column() + 1 : 1;
      return "grd1.column" + std::to_string(c) + "." + objectName().toStdString();
    }
  }
  // Else its named parents below the host form (page frame, page, container), outermost first.
  std::string path;
  ui::Frm* f = ui::form_of(this);
  for (QWidget* w = parentWidget(); w && w != f; w = w->parentWidget()) {
    const std::string n = w->objectName().toStdString();
    // The walk goes outwards, so each name is put in front, giving for example
    // "pf1.page2.ctbk1.Tb1". Names beginning with "qt_" belong to Qt's internal widgets and are
    // left out, as are unnamed parents.
    if (!n.empty() && n.rfind("qt_", 0) != 0) path = n + "." + path;
  }
  return path + objectName().toStdString();
}

// The box's own kbri() runs only when iskbri is set; otherwise the call goes to the procedure
// registered for the host under hostproc.
void Tbk::do_kbri() {
  if (iskbri) {
    kbri();
    return;
  }
  FrmgK* lk = lookup();
  if (!lk) return;
  HostCall call;
  call.form = lk;
  call.name = kbri_name();
  // A box bound to a number or a date passes its value; any other passes its text.
  const rt::Type t = value().type();
  // A null value has nothing typed to hand over, so even a box bound to a date then passes its
  // text.
  const bool typed = !value().is_null() && (t == rt::Type::Date || t == rt::Type::Numeric ||
                                            t == rt::Type::Integer || t == rt::Type::Logical);
  call.value = typed ? value() : rt::Value::character(text().toStdString());
  call.kform = kform;
  call.mode = container() ? container()->mode() : 0;
  (void)lk->hosts().call(hostproc, "kbri", call);
}

// The counterpart of do_kbri() for the lookup passed in: here the call carries that form's name
// and its hostproc, not those of the box.
void Tbk::do_kbre(FrmgK& form) {
  if (iskbre) {
    kbre();
    return;
  }
  HostCall call;
  call.form = &form;
  call.name = form.name();
  (void)form.hosts().call(form.hostproc, "kbre", call);
}

// The default preparation makes the lookup's source table the selected work area, and does nothing
// when that table is not open.
void Tbk::kbri() {
  FrmgK* lk = lookup();
  if (lk && !lk->grsource.empty() && lk->session().used(lk->grsource)) {
    (void)lk->session().select(lk->grsource);
  }
}

// Each channel stops at its limit: 250 with an offset of 30 gives 255, so a white box stays white
// on focus.
QColor Tbk::add_offset(QColor c, int offset) {
  return QColor(std::clamp(c.red() + offset, 0, 255), std::clamp(c.green() + offset, 0, 255),
                std::clamp(c.blue() + offset, 0, 255));
}

void Tbk::focusInEvent(QFocusEvent* e) {
  // The colours follow the background the window gave the box before its first focus.
  if (!lostfocus_color.isValid()) {
    lostfocus_color = palette().color(QPalette::Base);
    gotfocus_color = add_offset(lostfocus_color, 30);
  }
  ui::Tb::focusInEvent(e);
  QPalette p = palette();
  p.setColor(QPalette::Base, gotfocus_color);
  setPalette(p);
}

void Tbk::focusOutEvent(QFocusEvent* e) {
  // A box that never had the focus has no saved colour yet, and its palette is left alone.
  if (lostfocus_color.isValid()) {
    QPalette p = palette();
    p.setColor(QPalette::Base, lostfocus_color);
    setPalette(p);
  }
  ui::Tb::focusOutEvent(e);
}

void Tbk::contextMenuEvent(QContextMenuEvent* e) {
  // The base class is not called, so the text box's standard edit menu does not appear.
  e->accept();
  right_click();
}

void Tbk::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  // The modifier is tested as a bit because the keypad's Enter carries a keypad modifier as well;
  // Space below wants Ctrl alone.
  if (enter && (e->modifiers() & Qt::ControlModifier)) {
    e->accept();
    ctrl_enter();
    return;
  }
  if (e->key() == Qt::Key_Space && e->modifiers() == Qt::ControlModifier) {
    e->accept();
    if (Ctbk* c = container()) c->set_mode((c->mode() + 1) % 4);
    return;
  }
  ui::Tb::keyPressEvent(e);
}

void Tbk::mouseDoubleClickEvent(QMouseEvent* e) {
  // In a container its setting decides and the box's own is ignored.
  const bool clear = container() ? container()->dblclick_clear : dblclick_clear;
  if (!clear) {
    ui::Tb::mouseDoubleClickEvent(e);
    return;
  }
  // A blank of the box's own type: an empty date stays a date.
  if (value().type() == rt::Type::Date) {
    set_value(rt::Value::date(rt::Date{}));
  } else if (value().is_text() || value().is_null()) {
    set_value(rt::Value::character(""));
  } else {
    set_value(rt::Value::numeric(rt::Decimal{}));
  }
  // Clearing counts as a change, so leaving the box afterwards opens the lookup as typing would.
  if (ui::Frm* f = ui::form_of(this)) f->set_ich(true);
}

Ctbk::Ctbk(QWidget* parent) : ui::Cntn(parent) {
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lbl1 = new ui::Lbl("Lbl1", this);
  lbl1->setObjectName("Lbl1");
  tb1 = new Tbk(this);
  tb1->setObjectName("Tb1");
  lay->addWidget(lbl1);
  lay->addWidget(tb1, 1);
  lbl1->installEventFilter(this);
  // Comes last because it writes to the label and asks the box for its lookup.
  set_mode(0);
}

// Closes the lookup's cursor, named "_" plus kform, if asked to. The box can still be used here,
// since Qt deletes child widgets only later, in the base destructor.
Ctbk::~Ctbk() {
  if (kcursor_close && tb1) {
    if (FrmgK* lk = tb1->lookup()) {
      const std::string cursor = "_" + tb1->kform;
      if (lk->session().used(cursor)) (void)lk->session().close(cursor);
    }
  }
}

// Shows the mode on the label by colour and by underline, or by its sign when there is no caption,
// and switches the lookup's refresh on again. The mode is stored unchecked, so callers must keep
// to 0 to 3.
void Ctbk::set_mode(int mode) {
  std::string tip =
      mode == 0 ? "dublu click: Schimba mod de cautare" : "click: Schimba mod de cautare";
  tip += "\nclick dreapta: Help";
  lbl1->setToolTip(QString::fromStdString(tip));
  if (nolabel) {
    lbl1->setText(mode == 0 ? QString::fromUtf8("\u00bb") : QStringLiteral("%"));
    lbl1->setAlignment(mode == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
  } else {
    QFont f = lbl1->font();
    f.setUnderline(mode >= 1 && mode <= 3);
    lbl1->setFont(f);
  }
  QPalette lp = lbl1->palette();
  lp.setColor(QPalette::WindowText, CtbkHelpform::mode_color(mode));
  lbl1->setPalette(lp);
  if (FrmgK* lk = tb1 ? tb1->lookup() : nullptr) {
    lk->set_norefresh(false);
  }
  mode_ = mode;
}

CtbkHelpform& Ctbk::helpform() {
  if (!helpform_) helpform_ = std::make_unique<CtbkHelpform>(*this);
  return *helpform_;
}

void Ctbk::label_click() {
  // A single click leaves mode 0 alone, so filtering starts only with a double click. Since Qt
  // sends a press before the double click, double-clicking in mode 1 goes to 2 and then to 3.
  if (mode_ > 0) set_mode((mode_ + 1) % 4);
}

void Ctbk::label_dblclick() { set_mode((mode_ + 1) % 4); }

// Turns the container's mode and text into a quick filter on one column of the lookup; filters on
// its other columns stay.
void Ctbk::cwhere_set(std::string field) {
  FrmgK* lk = tb1->lookup();
  if (!lk || !lk->takes_filter()) return;
  lk->hobjmode = mode_;
  lk->hobjvalue = trimmed(tb1->text().toStdString());
  if (field.empty()) {
    const std::string& cs = tb1->control_source();
    const auto dot = cs.find('.');
    // The part after the first dot names the field: "fmdc.cath" gives "cath".
    field = dot == std::string::npos ? cs : cs.substr(dot + 1);
  }
  // The columns must exist before a filter can be attached to one of them.
  if (lk->columns().empty()) lk->grdrepair();
  for (int i = 0; i < static_cast<int>(lk->columns().size()); ++i) {
    if (!rt::ascii_iequal(lk->fieldname(i), field)) continue;
    // Seeking needs all rows, so mode 0 removes a filter left by an earlier mode; hobjs_check does
    // so in every mode.
    if (mode_ == 0 || hobjs_check) {
      lk->flt_reset(i);
    } else {
      // Indexed by mode: contains, begins with, ends with. The empty entry only fills the place of
      // mode 0, which never gets here.
      static constexpr const char* kOps[] = {"", "%%", "_%", "%_"};
      (void)lk->flt_set(i, kOps[mode_], rt::Value::character(lk->hobjvalue));
    }
    break;
  }
  fld = field;
}

bool Ctbk::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lbl1) {
    if (e->type() == QEvent::MouseButtonDblClick) {
      label_dblclick();
      return true;
    }
    // Only the left button switches the mode; a right press passes on, and the context menu event
    // opens the chooser instead.
    if (e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
      label_click();
      return true;
    }
    if (e->type() == QEvent::ContextMenu) {
      helpform().show_at(static_cast<QContextMenuEvent*>(e)->globalPos());
      return true;
    }
  }
  return ui::Cntn::eventFilter(watched, e);
}

}  // namespace grid

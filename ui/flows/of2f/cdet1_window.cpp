/*
 * Binds a grid over the proposed lines to the chains that keep a row's linked values consistent.
 * load declares the columns and must succeed before the window is shown; readwh then turns
 * captions into column indexes and sets the starting quantity mode. Edits arrive through t_valid
 * or valutav, and both follow one path: read the row into a LinkedRow, let chains_ recompute a
 * copy, write back the differences and ask for a repaint.
 */
#include "ui/flows/of2f/cdet1_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"
#include "ui/grid/grid_widget/column_lookup.h"
#include "ui/grid/query/grid_filter.h"

namespace ui {
namespace {

using flows::of2f::Linked;
using flows::of2f::LinkedRow;

// Ties a field's name to its chain identifier and its LinkedRow member, so one loop can read,
// compare or write them all. palet is not listed because it is read but not written back here, and
// valuta because it is text.
struct LinkedField {
  const char* name;
  Linked what;
  rt::Decimal LinkedRow::*slot;
};
constexpr LinkedField kLinked[] = {
    {"pftva", Linked::Pftva, &LinkedRow::pftva},
    {"cantit", Linked::Cantit, &LinkedRow::cantit},
    {"cpalet", Linked::Cpalet, &LinkedRow::cpalet},
    {"pretlei", Linked::Pretlei, &LinkedRow::pretlei},
    {"prva", Linked::Prva, &LinkedRow::prva},
    {"adaos", Linked::Adaos, &LinkedRow::adaos},
};

// A missing field, a null and a value that is no number all read as 0, so callers cannot tell them
// from a stored 0.
rt::Decimal number_in(rt::WorkArea& w, std::string_view name) {
  if (!w.field_index(name)) return rt::Decimal(0);
  auto v = w.value(name);
  return v && !v->is_null() && v->is_number() ? v->number() : rt::Decimal(0);
}

LinkedRow read_row(rt::WorkArea& w) {
  LinkedRow r;
  for (const LinkedField& f : kLinked) r.*f.slot = number_in(w, f.name);
  r.palet = number_in(w, "palet");
  if (w.field_index("valuta")) {
    auto v = w.value("valuta");
    if (v && v->is_text()) r.valuta = lib::trimmed(v->text());
  }
  return r;
}

// The row's linked values that changed, written into its fields.
rt::Status write_row(rt::WorkArea& w, const LinkedRow& was, const LinkedRow& now) {
  rt::NameValues changed;
  for (const LinkedField& f : kLinked) {
    if (!w.field_index(f.name) || was.*f.slot == now.*f.slot) continue;
    changed.emplace_back(f.name, rt::Value::numeric(now.*f.slot));
  }
  if (w.field_index("valuta") && was.valuta != now.valuta)
    changed.emplace_back("valuta", rt::Value::character(now.valuta));
  // With no difference the row is not touched at all.
  if (changed.empty()) return rt::Status::ok();
  return w.replace(changed);
}

}  // namespace

// chains_ is built from form_, not from the parameter, which has been moved from by then. This
// relies on form_ being declared before chains_ in the class.
Cdet1Window::Cdet1Window(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                         flows::of2f::Of2f& program, std::string form, std::string title,
                         QWidget* parent)
    : Fgw1(env, session, hosts, "dtform_fc", parent),
      session_(session),
      program_(program),
      form_(std::move(form)),
      chains_(form_ == "OC",
              [&program](const std::string& code) { return program.row_rate(code); }) {
  setObjectName("dtform_fc");
  setWindowTitle(to_q(title));
  const flows::DetailConfig c = flows::cdet1(form_);
  valid_list = grid::isin_list(c.valid_list);
  hlght_list = grid::isin_list(c.hlght_list);
  spn_list = grid::isin_list(c.spn_list);
  int width = 900;
  if (QScreen* s = QGuiApplication::primaryScreen()) width = s->availableGeometry().width();
  resize(width, 420);
}

// When traut is not open, family_ stays empty, and family() must not be called.
bool Cdet1Window::load() {
  const std::string& traut = program_.services().traut;
  rt::WorkArea* w = session_.area(traut);
  if (w == nullptr) return false;
  family_.emplace(flows::cdet1(form_), w->afields());
  grsource = traut;
  std::string hclick;
  for (const flows::DetailColumn& c : family_->columns()) {
    fillarray("", c.field, c.caption, c.width, c.editable, c.editable ? "." : "", {});
    if (c.caption != "palet") hclick += "," + c.caption;
  }
  // Commas surround every name: columns a, palet and b give ",a,b,". palet is left out because a
  // double click on its header switches the quantity mode.
  hclick_list = hclick + ",";
  return true;
}

rt::Decimal Cdet1Window::spinner_start(std::string_view caption) const {
  // The arguments are units and decimals: 2 units at two decimals is 0.02, 1 unit at one decimal
  // is 0.1.
  return rt::ascii_lower(caption) == "prva" ? rt::Decimal::from_units(2, 2)
                                            : rt::Decimal::from_units(1, 1);
}

void Cdet1Window::aac(int column, std::string_view caption) {
  // The base class runs first, so that the column's combo can be looked up afterwards.
  Fgw1::aac(column, caption);
  // The currency combo's valid runs in this program.
  if (grid::CmbValuta* cmb = currency_combo(column))
    cmb->hostproc = std::string(flows::of2f::kOf2fName);
}

int Cdet1Window::kcolumn(std::string_view name) const {
  const auto it = kcols_.find(rt::ascii_lower(name));
  return it == kcols_.end() ? -1 : it->second;
}

int Cdet1Window::column_of(std::string_view caption) const {
  const int k = kolumn1(caption);
  // kolumn1 counts from 1, so its 3 becomes index 2, and a result of 0 becomes -1.
  return k > 0 ? k - 1 : -1;
}

void Cdet1Window::readwh() {
  Fgw1::readwh();
  if (!family_) return;
  if (const int col = column_of("palet"); col >= 0) set_header_tip(col, std::string(kPaletTip));
  // The columns of gfld stay at the left when the grid scrolls.
  int last = 0;
  // The grid locks a count of columns from the left, so the last match decides: matches at indexes
  // 0 and 2 lock three columns, including the one between.
  for (size_t i = 0; i < columns().size(); ++i) {
    if (flows::in_list(rt::ascii_lower(columns()[i].caption), family_->config().gfld_list))
      last = static_cast<int>(i) + 1;
  }
  grd1().set_lockcolumns(last);
  // Rebuilt on each run, since the indexes belong to the current columns. Keys are lower case, as
  // kcolumn lowers the name it looks up.
  kcols_.clear();
  for (size_t i = 0; i < columns().size(); ++i) {
    const std::string caption = rt::ascii_lower(columns()[i].caption);
    if (flows::in_list(caption, family_->config().valid_list))
      kcols_["k" + caption] = static_cast<int>(i);
  }
  set_cant_free(false);
}

// The flag is held twice, here and in chains_, and both must agree or the row would be computed in
// the other mode from the one drawn. Without a model only the flags are set.
void Cdet1Window::set_cant_free(bool v) {
  cant_free_ = v;
  chains_.cant_free = v;
  grid::GridModel* m = model();
  if (m == nullptr) return;
  if (const int col = column_of("palet"); col >= 0) {
    const QColor b = grd1().palette().color(QPalette::Base);
    // The colour is packed with red in the low byte: 240, 240, 240 gives 240 + 61440 + 15728640 =
    // 15790320.
    const int64_t rgb = b.red() + (int64_t{b.green()} << 8) + (int64_t{b.blue()} << 16);
    m->set_backcolor(col, v ? std::string() : std::to_string(grid::color_add_offset(rgb, 20)));
  }
  if (const int col = column_of("cpalet"); col >= 0) {
    m->column(col).writable = !v;
    m->column(col).header = v ? "CPALET" : "cpalet";
    m->headers_changed();
  }
  grd1().viewport()->update();
}

void Cdet1Window::h1_dblclick(int column) {
  // The test for a negative column matters when palet is absent: column_of then gives -1, which
  // would equal a click reported as -1.
  if (column < 0 || column != column_of("palet")) return;
  set_cant_free(!cant_free_);
}

rt::WorkArea* Cdet1Window::current_row() { return on_current_row(program_.services().traut); }

// Always accepts the cell. Columns outside kLinked, nulls and values that are not numbers pass
// through unchanged.
bool Cdet1Window::t_valid(grid::HostCall& call) {
  const std::string field = rt::ascii_lower(fieldname(call.column));
  rt::WorkArea* w = current_row();
  if (w == nullptr) return true;
  const LinkedField* typed = nullptr;
  for (const LinkedField& f : kLinked)
    if (field == f.name) typed = &f;
  if (typed == nullptr || call.value.is_null() || !call.value.is_number()) return true;
  const LinkedRow was = read_row(*w);
  LinkedRow now = was;
  chains_.typed(now, typed->what, call.value.number());
  // The typed cell takes the chain's last word; the model writes it when the check passes.
  call.value = rt::Value::numeric(now.*typed->slot);
  // The typed field gets its old value back in this copy, so write_row sees no difference there
  // and leaves it to the model. If typing prva also changes adaos, only adaos is replaced here.
  LinkedRow rest = now;
  rest.*typed->slot = was.*typed->slot;
  if (auto st = write_row(*w, was, rest); !st.is_ok() && messages())
    messages()->ww(-1, st.error().message);
  show_row();
  return true;
}

void Cdet1Window::valutav(const std::string& code) {
  rt::WorkArea* w = current_row();
  if (w == nullptr) return;
  const LinkedRow was = read_row(*w);
  LinkedRow now = was;
  chains_.change_currency(now, code);
  if (auto st = write_row(*w, was, now); !st.is_ok() && messages())
    messages()->ww(-1, st.error().message);
  show_row();
}

// The code is read back from the row, not taken from the host call. A valuta that is not text
// counts as an empty code.
void Cdet1Window::valutav() {
  rt::WorkArea* w = current_row();
  if (w == nullptr || !w->field_index("valuta")) return;
  auto v = w->value("valuta");
  valutav(v && v->is_text() ? lib::trimmed(v->text()) : std::string());
}

void register_of2f_host(grid::HostRegistry& hosts) {
  hosts.add(flows::of2f::kOf2fName, "valutav", [](grid::HostCall& call) {
    // A call from a form of another class is accepted and ignored.
    if (auto* w = dynamic_cast<Cdet1Window*>(call.form)) w->valutav();
    return true;
  });
}

void Cdet1Window::show_row() {
  // The repaint waits for the event loop, because the model writes the typed cell only after
  // t_valid returns. Having the window as context drops the call if the window is destroyed first.
  QTimer::singleShot(0, this, [this] { grd1().viewport()->update(); });
}

void Cdet1WindowsQt::show(flows::of2f::Of2f& program, const std::string& title) {
  // Declared before the window, so it is destroyed after it and covers the window's whole life.
  rt::KeepSelected keep(session_);
  Cdet1Window w(env_, session_, hosts_, program, form ? lib::trimmed(form()) : std::string(),
                title);
  if (!w.load()) return;
  (void)grid::br_fgw(w, title);
}

}  // namespace ui

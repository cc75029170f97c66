/*
 * Builds the six pages from the control tables and keeps, for each page, a map from control name
 * to widget through which later updates find their target. The lookup boxes call back into the
 * frame: box_kbri fills and positions a lookup's cursor, and box_kbre later reads the row under
 * that cursor and hands it to the model, to the drafts or to page 6's host. Picks end up in the
 * model's key objects, and refresh copies the active page's key object into the displays. Rules
 * about levels, filters and enabling are asked of the flows functions, so the code here carries
 * values between them, the session's cursors and the widgets.
 */
#include "ui/transactions/flow_frame/pgdflow.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "flows/drafts/drafts_page.h"
#include "flows/flow_lookup_rows.h"
#include "flows/page6_rows.h"
#include "lib/values/text_helpers.h"
#include "transactions/lookups/flow_lookups.h"
#include "ui/grid/lookups/lookup_form.h"
#include "ui/transactions/lookups/flow_lookup_forms.h"

namespace ui_tr {
namespace {

using K = flows::FlowControlKind;

// "\<Manual" marks the access key of the next letter.
QString caption(std::string_view text) {
  // The first marker becomes Qt's own: "\<Manual" turns into "&Manual". A text without the marker
  // passes unchanged, and a second marker would stay in the text as it is.
  std::string out(text);
  if (auto at = out.find("\\<"); at != std::string::npos) out.replace(at, 2, "&");
  return QString::fromStdString(out);
}

}  // namespace

// The box keeps a reference to the frame. It is created under one of the frame's pages, so Qt
// deletes it together with the frame.
FlowBox::FlowBox(Pgdflow& frame, int page, int level, QWidget* parent)
    : grid::Tbk(parent), frame_(frame), page_(page), level_(level) {
  iskbri = true;
  iskbre = true;
}

// The frame's part runs first, so the cursor is filled and positioned by the time the base handler
// goes on.
void FlowBox::kbri() {
  frame_.box_kbri(*this);
  grid::Tbk::kbri();
}

// Unlike kbri this does not call the base handler: the frame deals with the chosen row alone.
void FlowBox::kbre() { frame_.box_kbre(*this); }

Pgdflow::Pgdflow(PgdflowContext ctx, QWidget* parent)
    : QStackedWidget(parent), ctx_(std::move(ctx)) {
  setObjectName("pgdflow1");
  // All pages are built up front, so control() finds widgets of pages not shown yet. The stack's
  // index is then set directly rather than through set_activepage, which leaves page 1 still
  // waiting for its first activation.
  for (int page = 1; page <= 6; ++page) build(page);
  setCurrentIndex(0);
}

void Pgdflow::build(int page) {
  auto* w = new QWidget(this);
  w->setObjectName(QString("Page%1").arg(page));
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(2, 2, 2, 2);
  // Pages count from 1 and the arrays from 0, so page 4 lives in slot 3.
  auto& named = controls_[static_cast<size_t>(page - 1)];
  for (const flows::FlowControl& c : flows::flow_controls(page)) {
    QWidget* made = nullptr;
    switch (c.kind) {
      case K::Frame: {
        auto* f = new QFrame(w);
        f->setFrameShape(QFrame::Box);
        f->setFixedWidth(4);
        // The filter goes on page 4's Shp11 alone. Other pages have a control of the same name,
        // and theirs must stay without effect on a double click.
        if (page == 4 && c.name == "Shp11") f->installEventFilter(this);
        made = f;
        break;
      }
      case K::Label:
        made = new QLabel(QString::fromStdString(std::string(c.text)), w);
        if (page == 4 && c.name == "lbl1") made->installEventFilter(this);
        break;
      case K::LookupBox: {
        // The level is derived from the control's name: nr2 on page 1 gets level 2.
        auto* box = new FlowBox(*this, page, flows::control_level(c.name), w);
        box->kform = std::string(c.lookup);
        if (page <= 3 && ctx_.lookup) box->set_lookup(ctx_.lookup(box->kform));
        made = box;
        break;
      }
      case K::Display:
      case K::ReadOnly:
      case K::LabelBox: {
        auto* tb = new ui::Tb(w);
        tb->setReadOnly(true);
        made = tb;
        break;
      }
      case K::Button: {
        auto* b = new QPushButton(caption(c.text), w);
        // The name is copied into the closure, so a later click does not depend on the table
        // entry.
        const std::string name(c.name);
        connect(b, &QPushButton::clicked, this, [this, page, name] {
          if (ctx_.command) ctx_.command(page, name);
        });
        made = b;
        break;
      }
      case K::PictureButton: {
        auto* b = new QToolButton(w);
        // The direction comes from the status text: one containing "urmatoare" gives a right
        // arrow, and anything else, an empty status included, gives a left one.
        b->setArrowType(std::string_view(c.status).find("urmatoare") != std::string_view::npos
                            ? Qt::RightArrow
                            : Qt::LeftArrow);
        // Arrows start disabled and wait for a ControlStates entry passed to apply to switch them
        // on.
        b->setEnabled(false);
        const std::string name(c.name);
        connect(b, &QToolButton::clicked, this, [this, page, name] { arrow(page, name); });
        made = b;
        break;
      }
    }
    made->setObjectName(QString::fromStdString(std::string(c.name)));
    // The frame is reached by the mouse: the header's Tab route goes past it.
    if (made->focusPolicy() != Qt::NoFocus) made->setFocusPolicy(Qt::ClickFocus);
    if (!c.status.empty()) {
      made->setStatusTip(QString::fromStdString(std::string(c.status)));
      made->setToolTip(made->statusTip());
    }
    row->addWidget(made);
    // With two controls of one name on a page, emplace keeps the first; the second would be laid
    // out but not found by control().
    named.emplace(std::string(c.name), made);
  }
  row->addStretch(1);
  addWidget(w);
}

QWidget* Pgdflow::control(int page, std::string_view name) const {
  if (page < 1 || page > 6) return nullptr;
  const auto& named = controls_[static_cast<size_t>(page - 1)];
  auto it = named.find(name);
  return it == named.end() ? nullptr : it->second;
}

flows::Entering Pgdflow::entering() const {
  const trans::Document& d = ctx_.state.doc;
  // Zero is the starting value, and whether the conversion succeeded is not checked here.
  long long nd = 0;
  (void)d.nd.try_int64(nd);
  return {lib::trimmed(d.fetr), lib::trimmed(d.fldo), {lib::trimmed(d.ft), lib::trimmed(d.fd), nd}};
}

// The stack and the model are switched before anything else, because refresh reads the active page
// back from the stack. A page outside 1 to 6 changes nothing.
void Pgdflow::set_activepage(int page) {
  if (page < 1 || page > 6) return;
  setCurrentIndex(page - 1);
  ctx_.model.activepage = page;
  // Becomes true once the page has been activated, so the parts under !first run on the first
  // visit and are skipped afterwards.
  bool& first = activated_[static_cast<size_t>(page - 1)];
  if (!first && ctx_.lookup) {
    std::vector<std::string> names;
    if (page == 4) names = {"frmgkdf4nr1"};
    if (page == 5 && ctx_.model.settings().mobilscan) names = {"frmgkdf5nr1"};
    if (page == 6) names = {"frmgkdf6nr1", "frmgkdf6nr2", "frmgkdf6nr3"};
    for (const std::string& n : names) {
      grid::FrmgK* form = ctx_.lookup(n);
      if (auto* drafts = dynamic_cast<ui::FlowLookupForm*>(form);
          drafts && page == 4 && ctx_.drafts) {
        // entering() is evaluated when the lookup asks for its rows again, so the filter goes with
        // the document as it stands then, not as it was when the page was activated.
        drafts->requery = [this](const std::vector<std::pair<std::string, rt::Value>>& f) {
          std::vector<flows::drafts::QuickFilter> filters;
          for (const auto& [column, value] : f) filters.push_back({column, value});
          (void)ctx_.drafts->refilter(entering(), std::move(filters));
        };
      }
      // One form serves as many boxes of the page as carry its name in kform.
      for (const auto& [name, w] : controls_[static_cast<size_t>(page - 1)])
        if (auto* box = dynamic_cast<FlowBox*>(w); box && box->kform == n) box->set_lookup(form);
    }
  }
  if (!first && page == 4 && ctx_.drafts) ctx_.drafts->init();
  // The mark is set even when no lookup function was given, so a later visit does not try again.
  first = true;
  if (page == 5) apply(5, flows::page5_activation(ctx_.model.settings()));
  refresh();
}

void Pgdflow::chtran() {
  set_activepage(flows::frame_page(ctx_.state.doc.fetr, activepage(), ctx_.model.settings()));
}

// An optional left empty keeps that property as it is, and a name the page does not have is
// skipped. Captions go to push buttons only.
void Pgdflow::apply(int page, const flows::ControlStates& states) {
  for (const auto& [name, st] : states) {
    QWidget* w = control(page, name);
    if (!w) continue;
    if (st.enabled) w->setEnabled(*st.enabled);
    if (st.caption) {
      if (auto* b = dynamic_cast<QPushButton*>(w)) b->setText(caption(*st.caption));
    }
    if (st.tooltip) w->setToolTip(QString::fromStdString(*st.tooltip));
  }
}

void Pgdflow::setenabled(int trand) {
  const flows::Entering e = entering();
  flows::FrameDocument doc;
  doc.fetr = e.fetr;
  doc.fldo = e.fldo;
  doc.first = ctx_.state.doc.first;
  doc.trand = trand;
  for (int page = 1; page <= 6; ++page) {
    // The level depends on the page's own key object, so it is worked out again for each page; the
    // other fields of doc stay the same through the loop.
    doc.level = ctx_.model.key(page).level(e.fetr, e.fldo, e);
    apply(page, flows::setenabled(page, doc, ctx_.model.settings()));
  }
  // Applied after the page states, so a button named in both ends up with the value given here.
  for (const auto& [page, states] : flows::button_states(doc, ctx_.model.settings()))
    apply(page, states);
  refresh();
}

void Pgdflow::refresh() {
  const int page = activepage();
  const flows::Dflow& key = ctx_.model.key(page);
  const rt::Settings& s = ctx_.session.settings();
  // A name the active page lacks, or one that is not a text box, is passed over, so one list of
  // names serves all pages.
  auto set = [&](std::string_view name, const std::string& text) {
    if (auto* tb = dynamic_cast<ui::Tb*>(control(page, name)))
      tb->setText(QString::fromStdString(text));
  };
  // A number of 0 and an empty date show as an empty box, not as "0" or a blank date pattern.
  for (int l = 1; l <= 4; ++l) {
    const auto i = static_cast<size_t>(l);
    set("nr" + std::to_string(l), key.nr[i] ? std::to_string(key.nr[i]) : std::string());
    set("dt" + std::to_string(l), key.dt[i].is_empty() ? std::string() : key.dt[i].dtoc(s));
  }
  set("Tblb4", key.lb[4]);
  set("Tbft", key.kft);
  set("us1", key.us1);
  set("tm1", key.tm1);
}

void Pgdflow::arrow(int page, std::string_view button) {
  const int to = flows::arrow_target(page, button, lib::trimmed(ctx_.state.doc.fetr));
  if (to) set_activepage(to);
}

// Page 4 with drafts and page 6 have their own routes, and pages 1 to 3 take the general one
// below. Page 5, or page 4 without drafts, returns with nothing done.
void Pgdflow::box_kbri(FlowBox& box) {
  const int page = box.page(), level = box.level();
  if (page == 4 && ctx_.drafts) {
    (void)ctx_.drafts->fill(entering());
    return;
  }
  if (page == 6) return page6_kbri(box);
  if (page > 3 || !ctx_.rows) return;
  flows::Dflow& key = ctx_.model.key(page);
  const flows::Entering e = entering();
  const int D = key.level(e.fetr, e.fldo, e);
  flows::FilterInput in;
  in.fetr = e.fetr;
  long long code = 0;
  if (ctx_.state.doc.dest.try_int64(code)) in.ccod = code;
  if (ctx_.state.doc.surs.try_int64(code)) in.fucod = code;
  in.key = &key;
  // When setcwhere gives no filter, an empty one is passed, and the row source still runs.
  const flows::FlowFilter filter =
      flows::setcwhere(page, level, in, ctx_.model.settings()).value_or(flows::FlowFilter{});
  auto rows = ctx_.rows(page, filter);
  if (!rows) {
    ctx_.messages.warn(rows.error().message);
    return;
  }
  // For the box nr1 of page 1 this is "_frmgkdfnr1". box_kbre builds the same name to read the row
  // back, so the two must stay alike.
  const std::string cursor = "_" + box.kform;
  if (rt::Status st = flows::write_flow_cursor(ctx_.session, cursor, *rows); !st.is_ok()) {
    ctx_.messages.warn(st.error().message);
    return;
  }
  std::optional<size_t> at;
  const int64_t held = key.nr[static_cast<size_t>(level)];
  // A box that has a number goes to the row with that number; if no row has it, the cursor is not
  // moved. An empty box takes kbri_row's choice, except level 3 of page 1, which gets no position
  // here.
  if (held != 0) {
    for (size_t i = 0; i < rows->size(); ++i)
      if ((*rows)[i].nrdo == held) at = i;
  } else if (!(page == 1 && level == 3)) {
    at = flows::kbri_row(*rows, D);
  }
  // The index counts from 0 and records from 1, so index 0 goes to record 1.
  if (auto w = ctx_.session.find(cursor); w && at) (void)(*w)->go(static_cast<int32_t>(*at + 1));
}

void Pgdflow::box_kbre(FlowBox& box) {
  const int page = box.page(), level = box.level();
  if (page == 4 && ctx_.drafts) {
    ctx_.drafts->pick(entering());
    refresh();
    return;
  }
  if (page == 6) return page6_kbre(box);
  if (page > 3) return;
  // Depends on box_kbri having filled this cursor. A failure is warned about, while a success may
  // still hold no row, and that is passed on to kbrex.
  auto row = flows::flow_cursor_row(ctx_.session, "_" + box.kform);
  if (!row) {
    ctx_.messages.warn(row.error().message);
    return;
  }
  const flows::Entering e = entering();
  // Taken before kbrex, which changes the key object, so D describes the chain as it was before
  // the pick.
  const int D = ctx_.model.key(page).level(e.fetr, e.fldo, e);
  auto outcome = ctx_.model.kbrex(page, level, *row, e, ctx_.host, ctx_.session.settings());
  if (!outcome) {
    ctx_.messages.warn(outcome.error().message);
    return;
  }
  // A box of the document's own level opens another document of that step.
  const trans::FlowNumberLookup* lookup = trans::flow_number_lookup(box.kform);
  // With an order CD being entered, picking order 9 in nr2 ends here and opens "CD" 9.
  if (*outcome != flows::PickOutcome::Open && *row && lookup &&
      trans::flow_close_loads(*lookup, D, true))
    ctx_.host.open_document((*row)->fldo, (*row)->nrdo);
  refresh();
}

bool Pgdflow::reopen_pick() {
  if (ctx_.model.key(4).kft.empty()) return false;
  // The result is ignored: the box is enabled and the window told even if the drafts could not be
  // read.
  if (ctx_.drafts) (void)ctx_.drafts->fill(entering());
  if (QWidget* box = control(4, "nr1")) box->setEnabled(true);
  if (ctx_.reopen) ctx_.reopen();
  refresh();
  return true;
}

bool Pgdflow::eventFilter(QObject* watched, QEvent* event) {
  // If delete_drafts returns false, the event goes on to the base filter like any other.
  if (event->type() == QEvent::MouseButtonDblClick && ctx_.drafts &&
      watched == control(4, "lbl1")) {
    if (ctx_.drafts->delete_drafts()) return true;
  }
  if (event->type() == QEvent::MouseButtonDblClick && watched == control(4, "Shp11")) {
    (void)reopen_pick();
    return true;
  }
  return QStackedWidget::eventFilter(watched, event);
}

// The lookup of a page-6 box lists the server's documents of its step; it opens on the box's
// number or, empty, on the first order not used that far.
void Pgdflow::page6_kbri(FlowBox& box) {
  // Both page 6's host and a connection are needed; lacking either gives the same message and
  // leaves the cursor alone.
  rt::odbc::Connection* cn = ctx_.page6 && ctx_.connection ? ctx_.connection() : nullptr;
  if (cn == nullptr) {
    ctx_.messages.warn(std::string(flows::Dflowpg6::kServerOnly));
    return;
  }
  long long surs = 0;
  (void)ctx_.state.doc.surs.try_int64(surs);
  if (rt::Status st = flows::page6_cursor(ctx_.session, *cn, box.kform, surs, false); !st.is_ok()) {
    ctx_.messages.warn(st.error().message);
    return;
  }
  flows::Dflow& key = ctx_.model.key(6);
  const flows::Entering e = entering();
  const int64_t held = key.nr[static_cast<size_t>(box.level())];
  // Searched after page6_cursor has filled the cursor; without a match the lookup opens on record
  // 1.
  const auto at =
      flows::page6_kbri_row(ctx_.session, box.kform, held, key.level(e.fetr, e.fldo, e));
  if (auto w = ctx_.session.find("_" + box.kform)) (void)(*w)->go(at.value_or(1));
}

void Pgdflow::page6_kbre(FlowBox& box) {
  // With no cursor in use there is nothing to pick from, so the call ends without a message.
  if (ctx_.page6 == nullptr || !ctx_.session.used("_" + box.kform)) return;
  auto row = flows::page6_cursor_row(ctx_.session, box.kform);
  if (!row) {
    ctx_.messages.warn(row.error().message);
    return;
  }
  // A failed pick is reported, yet the displays are still refreshed, unlike in box_kbre, which
  // returns at once.
  if (auto outcome = ctx_.page6->KBRE(box.kform, *row, entering()); !outcome)
    ctx_.messages.warn(outcome.error().message);
  refresh();
}

}  // namespace ui_tr

/*
 * Builds the document-entry window and connects its boxes to the entry rules. Leaving the kind,
 * form or number box runs its check, which returns early for an unchanged value, otherwise asks
 * the rules or their numbering, warns on an error and, on success, refreshes totals and line
 * boxes. A new kind also reloads the kind's object and rebuilds the line pages, while a new form
 * switches pages when its automatic flag changes. The window and the rules work on one shared
 * state. The form set keeps the rules by reference and calls them from its destructor, so the
 * rules must outlive it.
 */
#include "ui/transactions/entry_window/form_set.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "lib/values/text_helpers.h"
#include "shell/helpers/main_helpers.h"
#include "ui/base/display/qt_text.h"

namespace ui_tr {

namespace {

// Takes the environment by value, so the caller's copy keeps its own context.
ui::FormEnv with_context(ui::FormEnv env, ui::DataContext* context) {
  env.context = context;
  return env;
}

}  // namespace

std::string mkshgw(std::string_view caption) { return "wtr" + lib::trimmed(caption); }

ComtranzForm::ComtranzForm(ui::FormEnv env, trans::EntryForm& form) : ui::Frm(std::move(env)) {
  setObjectName("form1");
  setWindowTitle(ui::caption(kComtranzCaption));
  auto* top = new QVBoxLayout(this);
  auto* keys = new QWidget(this);
  // The layout has to be on the widget before the first labelled call, because labelled adds to
  // parent->layout().
  auto* row = new QHBoxLayout(keys);
  row->setContentsMargins(0, 0, 0, 0);
  detr_ = labelled(keys, "Tip:", "fetr");
  dotr_ = labelled(keys, "Forma:", "fldo");
  nrdo_ = labelled(keys, "Numar:", "nrdo");
  data_ = labelled(keys, "Data:", "data");
  row->addStretch();
  top->addWidget(keys);

  pgftr1_ = new QFrame(this);
  pgftr1_->setObjectName("pgftr1");
  pgftr1_->setFrameShape(QFrame::StyledPanel);
  pgftr1_->setMinimumHeight(40);
  top->addWidget(pgftr1_);

  auto* sums = new QWidget(this);
  auto* srow = new QHBoxLayout(sums);
  srow->setContentsMargins(0, 0, 0, 0);
  for (const TotalBox& box : kTotalBoxes) {
    ui::Tb* t = labelled(sums, box.caption, box.source);
    // The totals are display only: no typing, and no stop in the tab order.
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    totals_.emplace_back(box.source, t);
  }
  pw_ = new QPushButton("pw", sums);
  pw_->setObjectName("pw");
  pw_->setVisible(false);
  srow->addWidget(pw_);
  srow->addStretch();
  top->addWidget(sums);

  pgtrand1_ = new Pgtrand(form, this);
  top->addWidget(pgtrand1_);
  pgdflow1_ = new QFrame(this);
  pgdflow1_->setObjectName("pgdflow1");
  top->addWidget(pgdflow1_);
}

// The base class handles the event first and its result is returned as it is; growing is an extra
// step that never consumes the event.
bool ComtranzForm::event(QEvent* e) {
  const bool done = ui::Frm::event(e);
  if (e->type() == QEvent::LayoutRequest && isVisible()) grow_to_contents();
  return done;
}

// Only ever enlarges. With a 900x400 window, boxes asking 700x1000 and 1280x800 available, the
// wish is cut to 700x800 and the window becomes 900x800. A window already large enough returns
// before the resize, so repeated layout requests settle.
void ComtranzForm::grow_to_contents() {
  // The width the boxes need, not the width the lines grid would like: it scrolls.
  QSize want(minimumSizeHint().width(), sizeHint().height());
  const QScreen* s = screen();
  // Without a screen the rectangle has the wished size itself, so the bound below changes nothing.
  const QRect avail = s ? s->availableGeometry() : QRect(pos(), want);
  want = want.boundedTo(avail.size());
  const QSize grown = size().expandedTo(want);
  if (grown == size()) return;
  // The maximum is raised first, as Qt would clamp the resize to it.
  setMaximumSize(maximumSize().expandedTo(grown));
  resize(grown);
  // A window grown past the screen's bottom moves up as far as the screen lets it.
  const int below = frameGeometry().bottom() - avail.bottom();
  // With the frame's bottom at 850, the screen's at 799 and y at 100, the window moves up 51 to y
  // 49; a small y stops at the screen's top instead.
  if (below > 0) move(x(), std::max(avail.top(), y() - below));
}

ui::Tb* ComtranzForm::labelled(QWidget* parent, const char* caption, const char* source) {
  auto* label = new QLabel(ui::caption(caption), parent);
  auto* tb = new ui::Tb(parent);
  tb->setObjectName(source);
  tb->set_control_source(source);
  parent->layout()->addWidget(label);
  parent->layout()->addWidget(tb);
  return tb;
}

// An unknown name gives the first box. The list is never empty, since the constructor fills it
// from kTotalBoxes.
ui::Tb& ComtranzForm::total(std::string_view name) {
  for (auto& [n, t] : totals_)
    if (n == name) return *t;
  return *totals_.front().second;
}

ComtranzContext::ComtranzContext(trans::State& state, ui::DataContext* outer) {
  // own_settings_ is declared before context_, so it is already built here and is destroyed after
  // the context.
  const rt::Settings& s = outer ? outer->settings() : own_settings_;
  context_ = std::make_unique<StateContext>(state, s, outer);
}

Comtranz::Comtranz(ui::FormEnv env, trans::EntryForm& form, ComtranzParts parts)
    : ComtranzContext(form.state(), env.context),
      ui::Frms(with_context(env, context_.get())),
      form_(form),
      parts_(std::move(parts)) {
  // this->env() is the environment stored in the base, with the state's context in it; the
  // parameter env still carries the outer context.
  form1_ = &add(std::make_unique<ComtranzForm>(this->env(), form_));
  form1_->detr().valid = [this] { return detrv(); };
  form1_->dotr().valid = [this] { return dotrv(); };
  form1_->nrdo().valid = [this] { return nrdov(); };
  // Keeps the date held before the edit, which datav later passes to the date rule.
  form1_->data().when = [this] {
    previous_date_ = form_.state().doc.data;
    return true;
  };
  form1_->data().valid = [this] { return datav(); };
  form1_->pgtrand1().on_recorded = [this](const trans::LineResult&) { after_document(); };
  form1_->may_leave = [this] { return form_.may_close(form1_->pgtrand1().line_typed()); };
}

bool Comtranz::load(const std::string& kind) {
  // An empty list means "not read yet", so a table that gives no rows is tried again at the next
  // load. A failed read warns and the kind is still loaded.
  if (parts_.ainkeys && parts_.ainkeys->empty() && !parts_.program_root.empty()) {
    auto rows = trans::load_ainkeys(form_.session(), parts_.program_root);
    if (!rows) {
      if (lib::Messages* m = env().messages) m->warn(rows.error().message);
    } else {
      *parts_.ainkeys = std::move(*rows);
    }
  }
  // On failure the pages and frmgtr_ stay those of the kind before.
  if (!form_.load(kind)) return false;
  frmgtr_assign();
  return true;
}

bool Comtranz::detrv() {
  // leaving the box without changing the kind keeps the document being typed
  if (started_ && lib::trimmed(form_.state().doc.fetr) == started_kind_) return true;
  // Comes before the numbering, which starts the next document in the same state.
  drop_unlined_headers();
  auto ok = form_.engine().numbering().detrv(parts_.frames);
  if (!ok) {
    if (lib::Messages* m = env().messages) m->warn(ok.error().message);
    return false;
  }
  // A plain refusal, unlike an error, is not reported from here.
  if (!*ok) return false;
  if (!load(form_.state().doc.fetr)) return false;
  // Taken after the numbering has filled form and number, so passing through those two boxes
  // unchanged starts nothing. A failed load skips it, and the next leave tries the kind again.
  remember_start();
  after_document();
  // The kind starts on a form as dotrv would take it: a first form that fills its lines
  // automatically runs its selection step here, as leaving the form box unchanged starts
  // nothing.
  if (parts_.form_taken) parts_.form_taken();
  return true;
}

void Comtranz::remember_start() {
  started_ = true;
  started_kind_ = lib::trimmed(form_.state().doc.fetr);
  started_form_ = lib::trimmed(form_.state().doc.fldo);
  started_number_ = form_.state().doc.nrdo;
}

bool Comtranz::dotrv() {
  if (started_ && lib::trimmed(form_.state().doc.fldo) == started_form_) return true;
  drop_unlined_headers();
  // Copied before the numbering call, which can change the flag.
  const bool automatic = form_.state().flags.fetraut;
  auto ok = form_.engine().numbering().dotrv(parts_.frames);
  if (!ok) {
    if (lib::Messages* m = env().messages) m->warn(ok.error().message);
    return false;
  }
  if (*ok) {
    // A form of the kind that numbers and fills its lines automatically (or back from one)
    // changes the lines page and its automatic program.
    if (form_.state().flags.fetraut != automatic) {
      // Calls the rules directly, not this class's frmgtr_assign: the kind is the same, so neither
      // the pages nor the lines grid are made again.
      form_.frmgtr_assign();
      form1_->pgtrand1().show_trand();
    }
    remember_start();
    after_document();
    if (parts_.form_taken) parts_.form_taken();
  }
  return *ok;
}

bool Comtranz::nrdov() {
  if (started_ && form_.state().doc.nrdo == started_number_) return true;
  auto ok = form_.donrdov();
  if (!ok) {
    if (lib::Messages* m = env().messages) m->warn(ok.error().message);
    return false;
  }
  // A refused number is not remembered, so leaving the box again repeats the check; the refresh
  // below runs in both cases.
  if (*ok) started_number_ = form_.state().doc.nrdo;
  after_document();
  return *ok;
}

bool Comtranz::datav() {
  if (!parts_.date_rules) return true;
  lib::Messages* m = env().messages;
  if (!m) return true;
  const bool ok = trans::datav(form_.state(), *m, parts_.date_rules(), previous_date_);
  // Redraws the box from the state after a refusal.
  if (!ok) form1_->data().refresh();
  return ok;
}

void Comtranz::frmgtr_assign() {
  // The rules go first, as the pages are then built and shown from what they hold; the hook comes
  // last and gets the finished name, "frmgtrva" for kind "va".
  form_.frmgtr_assign();
  frmgtr_ = shell::frmgtr_name(form_.state().doc.fetr);
  form1_->pgtrand1().build();
  form1_->pgtrand1().show_trand();
  if (parts_.makefrmgtr) parts_.makefrmgtr(frmgtr_);
}

void Comtranz::set_trand(int page) {
  form_.set_trand(page);
  form1_->pgtrand1().show_trand();
}

void Comtranz::set_first(bool first) {
  form_.set_first(first);
  if (parts_.setenabled) parts_.setenabled();
}

void Comtranz::ReadShow() {
  for (const TotalBox& box : kTotalBoxes) form1_->total(box.source).refresh();
  form1_->pw().setVisible(form_.pw_visible());
  if (parts_.read_show) parts_.read_show();
}

// A failure can only be warned about here, since the window is already going.
Comtranz::~Comtranz() {
  if (auto st = form_.leave_document(); !st) {
    if (lib::Messages* m = env().messages) m->warn(st.error().message);
  }
}

void Comtranz::kor_assign(bool kor) {
  form_.state().doc.kor = kor;
  form1_->pgtrand1().refresh_boxes();
  if (parts_.header_activate) parts_.header_activate();
}

void Comtranz::fldo_assign(const std::string& fldo) {
  // Stored before the totals are asked, so the hook's value is worked out with the new form in the
  // state.
  form_.state().doc.fldo = fldo;
  if (parts_.set_nrbonuri) parts_.set_nrbonuri(form_.engine().totals().nrbonuri());
}

void Comtranz::setdatas(int target) {
  const std::vector<trans::SetdatasMember> members =
      parts_.setdatas_members ? parts_.setdatas_members() : std::vector<trans::SetdatasMember>{};
  const trans::SetdatasPlan plan = trans::setdatas(members, target);
  if (parts_.apply_setdatas) parts_.apply_setdatas(plan);
  // Takes the number from the plan rather than from target.
  cdsid_ = plan.cdsid;
}

void Comtranz::drop_unlined_headers() {
  if (auto st = form_.drop_unlined_headers(); !st) {
    if (lib::Messages* m = env().messages) m->warn(st.error().message);
  }
}

void Comtranz::after_document() {
  if (parts_.setenabled) parts_.setenabled();
  form1_->refresh_controls();
  form1_->pgtrand1().refresh_boxes();
  ReadShow();
}

}  // namespace ui_tr

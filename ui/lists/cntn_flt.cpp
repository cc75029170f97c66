/*
 * Shows a filter object on screen and passes the user's changes back to it. Each of the three rows
 * edits one text of the object: a typed text is marked, stored when the box is left and then
 * handed to ctbkx, while a tick goes there at once. In advanced mode the whole condition is edited
 * as one text, which the object may refuse. The other direction is refresh_bound, which copies
 * texts, ticks, condition and place option from the object to the controls. The object keeps a
 * pointer to the container, so the destructor has to take it back.
 */
#include "ui/lists/cntn_flt.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "lists/flt/flt_module.h"
#include "ui/base/display/qt_text.h"

namespace ui {

namespace {

struct Row {
  const char* name;
  const char* status;
  const char* tip;
  const char* kform;
};

// The order is fixed: row i fills boxes_[i], and text_of, disable_places and the header's
// accessors rely on 0 being the place, 1 the group and 2 the article.
constexpr Row kRows[] = {
    {"Ctbklopa", "LOC PASTRARE -- cick dreapta=cautare", "loc pastrare", "frmgkCl"},
    {"CtbkGrupa", "GRUPA -- cick dreapta=cautare", "grupa", "frmgkGr"},
    {"CtbkDema", "DENUMIRE ARICOL -- cick dreapta=cautare", "denumire articol", "frmgkdc"},
};

}  // namespace

FltCtbk1::FltCtbk1(const char* name, QWidget* parent) : Ctbk1(parent) {
  setObjectName(name);
  set_mode(1);
  lbl1->setText("%");
  dblclick_clear = true;
  tb1->validkeres = tb1->validkeres_ = false;
  tb1->hostproc = "flt";
}

// The name is kept even while no lookups are set; set_lookups later passes it through here again
// to get its window.
void FltCtbk1::set_kform(std::string name) {
  tb1->kform = std::move(name);
  if (lookups) tb1->set_lookup(lookups(tb1->kform));
}

void FltCtbk1::set_check_enabled(bool on) { chk1->setEnabled(on); }

bool FltCtbk1::check_enabled() const { return chk1->isEnabled(); }

CntnFlt::CntnFlt(lists::Flt& o, int user_level, lib::Messages& messages, QWidget* parent)
    : Cntn(parent), o_(o), messages_(messages) {
  setObjectName("cntn_flt");
  auto* lay = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* title = new Lbl("FILTRE", this);
  title->setObjectName("Lbl1");
  top->addWidget(title);
  chkmode_ = new QCheckBox("{}", this);
  chkmode_->setObjectName("Chkmode");
  chkmode_->setToolTip("mod normal/avansat{}");
  // The box takes focus by a click but not by Tab. A click thus takes the focus from edb1 first,
  // and its FocusOut hands over the typed condition before the mode changes.
  chkmode_->setFocusPolicy(Qt::ClickFocus);
  chkmode_->installEventFilter(this);
  top->addWidget(chkmode_);
  top->addStretch();
  lay->addLayout(top);
  for (size_t i = 0; i < boxes_.size(); ++i) {
    const Row& r = kRows[i];
    auto* b = new FltCtbk1(r.name, this);
    b->tb1->setStatusTip(r.status);
    b->tb1->setToolTip(r.tip);
    b->tb1->kform = r.kform;
    b->tb1->installEventFilter(this);
    // Qt emits textEdited for the user's edits but not for setText, so a text set by the program
    // does not count as typed.
    connect(b->tb1, &QLineEdit::textEdited, this, [b] { b->typed = true; });
    // The box's earlier check is kept and runs first. box_valid follows whatever it answers, and
    // the caller still gets the earlier check's answer.
    auto kit = b->tb1->valid;
    b->tb1->valid = [this, b, kit] {
      const bool ok = !kit || kit();
      box_valid(*b);
      return ok;
    };
    connect(b->chk1, &QCheckBox::clicked, this, [this, b](bool on) {
      if (!o_.ctbkx) return;
      // The new tick is stored before chk_click, which is given just the box and not the new
      // state.
      o_.ctbkx->tick(*b) = on ? 1 : 0;
      o_.ctbkx->chk_click(*b);
    });
    boxes_[i] = b;
    lay->addWidget(b);
  }
  edb1_ = new QPlainTextEdit(this);
  edb1_->setObjectName("edb1");
  edb1_->installEventFilter(this);
  edb1_->hide();
  lay->addWidget(edb1_);
  optg1_ = new Optg({"propriu", "terti", "custodie", "global"}, this);
  optg1_->setObjectName("Optg1");
  optg1_->option(lists::kCtlCustodie)->setEnabled(user_level >= 1 && user_level < 4);
  for (int n = lists::kCtlPropriu; n <= lists::kCtlGlobal; ++n)
    connect(optg1_->option(n), &QRadioButton::clicked, this, [this, n] { o_.set_ctl(n); });
  lay->addWidget(optg1_);
  connect(chkmode_, &QCheckBox::toggled, this, [this](bool on) { set_avansat(on); });
  // This comes after all controls are made, because the object may call back into the container,
  // and refresh_bound uses boxes_, edb1_ and optg1_ without a null check.
  lists::afterinit(o_, *this);
  refresh_bound();
}

// The links are cut only if the object still points to this container; one attached later keeps
// its own.
CntnFlt::~CntnFlt() {
  if (o_.c_flt == this) {
    o_.c_flt = nullptr;
    o_.ctbkx.reset();
  }
}

void CntnFlt::disable_places() {
  for (int n = lists::kCtlPropriu; n <= lists::kCtlGlobal; ++n)
    optg1_->option(n)->setEnabled(false);
  boxes_[0]->tb1->setEnabled(false);
}

void CntnFlt::set_lookups(std::function<grid::FrmgK*(std::string_view)> find) {
  for (FltCtbk1* b : boxes_) {
    // The function has to be in place before set_kform, which calls it to find the window for the
    // box's current name.
    b->lookups = find;
    b->set_kform(b->tb1->kform);
  }
}

std::vector<lists::FltBox*> CntnFlt::filter_boxes() { return {boxes_[0], boxes_[1], boxes_[2]}; }

// Gives a reference into the filter object, so callers both read and write through it. Whatever is
// not the group or article box counts as the place box.
std::string& CntnFlt::text_of(const FltCtbk1& box) {
  if (&box == boxes_[1]) return o_.den;
  if (&box == boxes_[2]) return o_.dema;
  return o_.lopa;
}

void CntnFlt::box_valid(FltCtbk1& box) {
  // Without this test, merely passing through a box would hand its text over again and could bring
  // back a tick the user had removed.
  if (!box.typed || !o_.ctbkx) return;
  box.typed = false;
  text_of(box) = from_q(box.tb1->text());
  o_.ctbkx->tb_valid(box);
}

void CntnFlt::set_avansat(bool on) {
  avansat_ = on;
  if (chkmode_->isChecked() != on) {
    // The method is also the slot of the box's toggled signal; without the blocker, setChecked
    // would call it a second time.
    const QSignalBlocker block(chkmode_);
    chkmode_->setChecked(on);
  }
  chkmode_->setToolTip(on ? "click pt NORMAL" : "click pt AVANSAT");
  for (FltCtbk1* b : boxes_) b->setVisible(!on);
  optg1_->setVisible(!on);
  edb1_->setVisible(on);
  if (on) edb1_->setPlainText(to_q(o_.flt()));
}

bool CntnFlt::edb1_valid() {
  const std::string text = from_q(edb1_->toPlainText());
  // An unchanged text ends here, so losing focus alone neither sets the condition again nor
  // refreshes the container.
  if (text == o_.flt()) return true;
  const rt::Status st = o_.set_flt_typed(text);
  if (!st.is_ok()) {
    messages_.msgbox("FILTRE", {st.error().message});
    edb1_->setPlainText(to_q(o_.flt()));
    return false;
  }
  refresh_bound();
  return true;
}

void CntnFlt::refresh_bound() {
  for (FltCtbk1* b : boxes_) {
    const QString shown = to_q(text_of(*b));
    if (b->tb1->text() != shown) b->tb1->set_value(rt::Value::character(text_of(*b)));
    QFont f = b->tb1->font();
    // Ctbk1's own mark follows the filter object's: typed texts in italics, picked upright.
    b->Ctbk1::exact = b->lists::FltBox::exact;
    f.setItalic(!b->Ctbk1::exact);
    b->tb1->setFont(f);
    if (o_.ctbkx) b->set_sel(o_.ctbkx->tick(*b) != 0);
  }
  // While the user is in the condition box its text is left alone, or a refresh would wipe out
  // what is being typed.
  if (!edb1_->hasFocus()) edb1_->setPlainText(to_q(o_.flt()));
  if (optg1_->value() != o_.ctl()) optg1_->set_value(o_.ctl());
}

// Leaving the mode box sends the focus on to the first control of the current mode. The right
// click is not swallowed, so after the text is stored the event goes on to the box itself.
bool CntnFlt::eventFilter(QObject* watched, QEvent* e) {
  if (watched == chkmode_ && e->type() == QEvent::FocusOut) {
    if (avansat_)
      edb1_->setFocus();
    else
      boxes_[0]->tb1->setFocus();
  } else if (watched == edb1_ && e->type() == QEvent::FocusOut) {
    edb1_valid();
  } else {
    for (FltCtbk1* b : boxes_) {
      if (watched != b->tb1) continue;
      if (e->type() == QEvent::ContextMenu) {
        // The lookup starts from what the box shows, and leaving the box later must not take
        // the text as typed.
        text_of(*b) = from_q(b->tb1->text());
        b->typed = false;
      } else if (e->type() == QEvent::MouseButtonDblClick) {
        b->tb1->set_value(rt::Value::character(""));
        // set_value is not an edit by the user, so the mark is set by hand; otherwise leaving the
        // emptied box would not store the empty text. Returning true keeps the line edit's own
        // double click, which selects a word, from running.
        b->typed = true;
        return true;
      }
    }
  }
  return Cntn::eventFilter(watched, e);
}

// The factory holds o and messages by reference, so both must outlive it and each container it
// makes. The container belongs to the parent it is given.
ListareWindow::Factory cntn_flt_factory(lists::Flt& o, int user_level, lib::Messages& messages) {
  return [&o, user_level, &messages](QWidget* parent) -> QWidget* {
    return new CntnFlt(o, user_level, messages, parent);
  };
}

}  // namespace ui

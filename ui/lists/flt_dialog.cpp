/*
 * Shows the variables of a lists::TextFilter in a dialog and passes the user's actions back to it.
 * Clicks on the options, check boxes and buttons call the filter's own methods, and refresh()
 * copies the variables into the widgets, with refreshing_ keeping that copy from being taken for
 * user input. An event filter on the three text fields opens the pickers on a right click or
 * Ctrl+Enter. For the article field this depends on the keys held in de_, which is also updated
 * when the field gains or loses the focus.
 */
#include "ui/lists/flt_dialog.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

#include "ui/base/display/qt_text.h"

namespace ui {

namespace {

// Read-only from the start, since the place and the group are filled by pickers; the constructor
// lifts this for the article.
QLineEdit* field(const char* name, QWidget* parent) {
  auto* e = child<QLineEdit>(parent);
  e->setObjectName(name);
  e->setReadOnly(true);
  e->setMinimumWidth(260);
  return e;
}

// All three boxes carry the same caption, so the object name is what tells them apart.
QCheckBox* toti(const char* name, QWidget* parent) {
  auto* c = child<QCheckBox>("toti", parent);
  c->setObjectName(name);
  return c;
}

}  // namespace

FltDialog::FltDialog(FormEnv env, lists::TextFilter& filter, QWidget* parent)
    : Frm(std::move(env), parent), f_(filter) {
  setObjectName("flt");
  setWindowTitle("Filtre");
  auto* grid = child<QGridLayout>(this);
  place_ = field("lopa", this);
  group_ = field("dengrup", this);
  article_ = field("dema", this);
  article_->setReadOnly(false);
  totl_ = toti("totl", this);
  totg_ = toti("totg", this);
  totd_ = toti("totd", this);
  std::vector<std::string> captions;
  for (std::string_view c : lists::TextFilter::option_captions()) {
    std::string text(c);
    // The mark \< before a letter makes it the access key, as in the button captions below; "prop"
    // becomes "\<prop".
    if (c == "prop" || c == "fur") text = "\\<" + text;
    captions.push_back(text);
  }
  ctl_ = child<Optg>(captions, this);
  ctl_->setObjectName("ctl");
  // Options count from 1 and messages from 0, so option 1 takes message 0 and option 4 message 3.
  for (int n = 1; n <= 4; ++n) {
    QRadioButton* o = ctl_->option(n);
    o->setStatusTip(to_q(lists::TextFilter::option_messages()[n - 1]));
    connect(o, &QRadioButton::clicked, this, [this, n] {
      if (!refreshing_) f_.ctlv(n);
    });
  }
  grid->addWidget(child<QLabel>("Loc Pastr:", this), 0, 0);
  grid->addWidget(place_, 0, 1);
  grid->addWidget(totl_, 0, 2);
  grid->addWidget(child<QLabel>("Tip:", this), 1, 0);
  grid->addWidget(ctl_, 1, 1);
  grid->addWidget(child<QLabel>("Grupa:", this), 2, 0);
  grid->addWidget(group_, 2, 1);
  grid->addWidget(totg_, 2, 2);
  grid->addWidget(child<QLabel>("Produs:", this), 3, 0);
  grid->addWidget(article_, 3, 1);
  grid->addWidget(totd_, 3, 2);
  auto* buttons = child<QHBoxLayout>();
  ok_ = child<QPushButton>(caption("\\<Ok"), this);
  ok_->setObjectName("ok");
  renunta_ = child<QPushButton>(caption("\\<Renunta"), this);
  renunta_->setObjectName("renunta");
  // Qt lets Enter press an auto-default button in a dialog; with this off, Enter in a field does
  // not close the dialog by way of Ok.
  ok_->setAutoDefault(false);
  renunta_->setAutoDefault(false);
  buttons->addWidget(ok_);
  buttons->addWidget(renunta_);
  grid->addLayout(buttons, 4, 0, 1, 3);
  set_cancel_button(renunta_);
  connect(ok_, &QPushButton::clicked, this, [this] { f_.flpbv(1); });
  connect(renunta_, &QPushButton::clicked, this, [this] { f_.flpbv(2); });
  // The handlers below keep a reference to these variables, so they must exist for as long as the
  // dialog does.
  lists::TextFilterVars& v = f_.vars();
  connect(totl_, &QCheckBox::clicked, this, [this, &v] { box_changed(totl_, v.totl, 'l'); });
  connect(totg_, &QCheckBox::clicked, this, [this, &v] { box_changed(totg_, v.totg, 'g'); });
  connect(totd_, &QCheckBox::clicked, this, [this, &v] { box_changed(totd_, v.totd, 'd'); });
  for (QLineEdit* e : {place_, group_, article_}) e->installEventFilter(this);
  de_.program = "tarvelw";
  de_.top_window = "wflt";
}

// Stores the new state as 1 or 0 before calling totiv(), so that the filter works with the value
// just clicked.
void FltDialog::box_changed(QCheckBox* box, int& var, char which) {
  if (refreshing_) return;
  var = box->isChecked() ? 1 : 0;
  f_.totiv(which);
}

// The widgets are filled before exec(), which returns only when the dialog is done.
void FltDialog::show_modal() {
  refresh();
  set_kind(Kind::Modal);
  exec();
}

// The refresh comes last so that whatever the filter changes in rdwh() is shown.
void FltDialog::readwh() {
  Frm::readwh();
  f_.rdwh();
  refresh();
}

void FltDialog::refresh() {
  refreshing_ = true;
  const lists::TextFilterVars& v = f_.vars();
  place_->setText(to_q(v.lopa));
  group_->setText(to_q(v.den));
  // Text being typed is left alone: with the focus in the field and "SUR" in it, "SUR" stays. An
  // empty or unfocused field takes the filter's name.
  if (!article_->hasFocus() || article_->text().isEmpty()) article_->setText(to_q(v.dema));
  totl_->setChecked(v.totl == 1);
  totg_->setChecked(v.totg == 1);
  totd_->setChecked(v.totd == 1);
  ctl_->set_value(v.ctl);
  refreshing_ = false;
}

void FltDialog::set_place_all_enabled(bool on) { totl_->setEnabled(on); }

// The dialog's result is the filter's flpb.
void FltDialog::close() { done(f_.flpb); }

void FltDialog::pick(QObject* field) {
  if (field == place_) {
    f_.place_picker();
  } else if (field == group_) {
    f_.grksoabl();
  } else if (field == article_) {
    // The article picker lets the keys go first; entering the field binds them again.
    de_.keys.erase("RIGHTMOUSE");
    de_.keys.erase("CTRL+ENTER");
    f_.ksoabl();
    // The current and the stored value both take the picked name, so the two agree after a pick.
    de_.fields["dema"] = rt::Value::character(f_.vars().dema);
    de_.stored["_dema"] = de_.fields["dema"];
  }
  refresh();
}

// Returning true consumes the event, so the editor shows no menu of its own and gets no key. A
// break hands the event on to the base class.
bool FltDialog::eventFilter(QObject* watched, QEvent* e) {
  const bool is_field = watched == place_ || watched == group_ || watched == article_;
  if (!is_field) return Frm::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::ContextMenu:
      // The article field's right button stays the editor's in this program (code "de").
      if (watched == article_ && !de_.keys.count("RIGHTMOUSE")) break;
      pick(watched);
      return true;
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      // Return and the keypad's Enter both count, but only together with Ctrl.
      const bool ctrl_enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                              (k->modifiers() & Qt::ControlModifier);
      if (!ctrl_enter) break;
      // Without this binding the key goes on to the editor, as it does after a pick until the
      // field is entered again.
      if (watched == article_ && !de_.keys.count("CTRL+ENTER")) break;
      pick(watched);
      return true;
    }
    case QEvent::FocusIn:
      if (watched == article_) {
        // The text on screen is copied in first, so that the entry step works on what the user
        // sees.
        de_.fields["dema"] = rt::Value::character(from_q(article_->text()));
        (void)data::kfwh(de_, "de");
      }
      break;
    case QEvent::FocusOut:
      if (watched == article_) {
        de_.fields["dema"] = rt::Value::character(from_q(article_->text()));
        // demav() works on the filter's variables, so the typed text has to be there before kfv()
        // can call it.
        f_.vars().dema = from_q(article_->text());
        (void)data::kfv(de_, "de", [this](const data::PickerCall&) {
          f_.demav();
          refresh();
          return true;
        });
      }
      break;
    default:
      break;
  }
  return Frm::eventFilter(watched, e);
}

}  // namespace ui

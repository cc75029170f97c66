/*
 * Lets the user choose what a structure update does, in a window of choice boxes that owns a
 * second, modeless window of settings. A click on a box goes to choices_ and all boxes are then
 * redrawn from it, so the boxes only mirror that object. The settings window edits a settings
 * object of its own, built from ppath. Its fields reach the run's settings when the choice window
 * closes, through close_with, which both buttons and reject() use.
 */
#include "ui/structure/actstru_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "runtime/value/ascii.h"

namespace ui {

namespace {

// A value that is not logical counts as unticked.
bool on(const Chk* c) {
  const rt::Value& v = c->value();
  return v.type() == rt::Type::Logical && v.logical();
}

// Turns "path" into "Path:"; an empty name gives just the colon.
std::string label_text(std::string_view name) {
  std::string s(name);
  if (!s.empty()) s[0] = static_cast<char>(rt::ascii_upper(std::string(1, s[0]))[0]);
  return s + ":";
}

}  // namespace

AstrucfgWindow::AstrucfgWindow(FormEnv env, const std::string& ppath, QWidget* parent)
    : Frm(std::move(env), parent), settings_(ppath) {
  setObjectName("astrucfg");
  setWindowTitle(QString::fromStdString(rt::ascii_upper("configurare actualizare structuri")));
  set_kind(Kind::Modeless);
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  outer->addLayout(form);
  for (const lib::AstrucfgSetting& s : lib::ASTRUCFG::table()) {
    auto* l = new QLabel(QString::fromStdString(label_text(s.name)), this);
    QWidget* f = nullptr;
    // The type of the initial value picks the control: a check box for a logical, a text box for
    // the rest. show_values() and collect() tell them apart again by the control's class.
    if (s.initial.type() == rt::Type::Logical) {
      auto* c = new Chk(this);
      c->setText("");
      c->hidecaption = false;
      c->nopchange = true;
      f = c;
    } else {
      f = new Tb(this);
    }
    f->setObjectName(s.name);
    f->setToolTip(QString::fromStdString(s.descr));
    form->addRow(l, f);
    fields_[s.name] = f;
    labels_[s.name] = l;
  }
  auto* buttons = new QHBoxLayout();
  save_ = new Cmd(this);
  save_->setText("Salvare");
  ok_ = new Cmd(this);
  ok_->setText("Ok");
  buttons->addWidget(save_);
  buttons->addWidget(ok_);
  outer->addLayout(buttons);
  // Collects first, so that the save sees what is in the fields. Without a message object nothing
  // is saved, but the collected values stay in settings_.
  QObject::connect(save_, &QAbstractButton::clicked, this, [this] {
    collect();
    if (messages()) (void)settings_.osettings().save(*messages());
    hide();
  });
  // Only hides: the edits stay in the fields, and the choice window collects them when it closes.
  QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { hide(); });
  // Runs before show_values(), so the fields show the settings as the check leaves them.
  settings_.osettings().check();
  show_values();
}

QWidget* AstrucfgWindow::field(std::string_view name) const {
  auto it = fields_.find(std::string(name));
  return it == fields_.end() ? nullptr : it->second;
}

QLabel* AstrucfgWindow::label(std::string_view name) const {
  auto it = labels_.find(std::string(name));
  return it == labels_.end() ? nullptr : it->second;
}

void AstrucfgWindow::show_values() {
  for (const lib::AstrucfgSetting& s : lib::ASTRUCFG::table()) {
    QWidget* f = fields_[s.name];
    if (auto* c = dynamic_cast<Chk*>(f))
      c->set_value(rt::Value::logical(settings_.props().logical(s.name)));
    else if (auto* t = dynamic_cast<Tb*>(f))
      t->setText(QString::fromStdString(settings_.text(s.name)));
  }
}

// Text fields go back as character values, whatever type the setting started with.
void AstrucfgWindow::collect() {
  for (const lib::AstrucfgSetting& s : lib::ASTRUCFG::table()) {
    QWidget* f = fields_[s.name];
    if (auto* c = dynamic_cast<Chk*>(f))
      (void)settings_.props().set(s.name, rt::Value::logical(on(c)));
    else if (auto* t = dynamic_cast<Tb*>(f))
      (void)settings_.props().set(s.name, rt::Value::character(t->text().toStdString()));
  }
}

// The switches, the catalogue and the run settings are held by reference, so they must outlive the
// window.
ActstruWindow::ActstruWindow(FormEnv env, sql::ActstruWSwitches& switches, sql::Vztru& catalogue,
                             lib::ASTRUCFG& run_settings, std::string dpath, std::string ppath,
                             QWidget* parent)
    : Frm(std::move(env), parent),
      choices_(switches),
      catalogue_(catalogue),
      run_settings_(run_settings),
      dpath_(std::move(dpath)),
      ppath_(std::move(ppath)) {
  setObjectName("actstru_w");
  setWindowTitle("ACTUALIZARE STRUCTURI");
  auto* outer = new QVBoxLayout(this);
  for (const sql::ChoiceBox& b : sql::choice_boxes()) {
    auto* c = new Chk(this);
    std::string caption = b.caption;
    if (b.access_key) {
      // The first match, case included, gets the "&": caption "Tabele" with key "b" becomes
      // "Ta&bele". A key that is not in the caption leaves it unchanged.
      const size_t at = caption.find(b.access_key);
      if (at != std::string::npos) caption = caption.substr(0, at) + "&" + caption.substr(at);
    }
    c->setText(QString::fromStdString(caption));
    c->hidecaption = false;
    c->nopchange = true;
    outer->addWidget(c);
    boxes_.emplace_back(b.choice, c);
    const sql::Choice choice = b.choice;
    // One choice may alter others, so every box is redrawn. Qt does not emit clicked when code
    // calls setChecked, which is why this signal suits a box that is also set from code.
    QObject::connect(c, &QAbstractButton::clicked, this, [this, c, choice] {
      choices_.user_set(choice, on(c));
      show_boxes();
    });
  }
  auto* buttons = new QHBoxLayout();
  pick_ = new Cmd(this);
  config_ = new Cmd(this);
  config_->setText("Config");
  ok_ = new Cmd(this);
  ok_->setText("Ok");
  cancel_ = new Cmd(this);
  cancel_->setText("Renunta");
  for (Cmd* b : {pick_, config_, ok_, cancel_}) buttons->addWidget(b);
  outer->addLayout(buttons);
  set_cancel_button(cancel_);
  // Uses this->env() because the parameter env was moved into the base class.
  settings_window_ = new AstrucfgWindow(this->env(), ppath_, this);
  // Does nothing until browse is set. A cancelled pick passes an empty set with false, which keeps
  // it distinct from a confirmed pick of nothing.
  QObject::connect(pick_, &QAbstractButton::clicked, this, [this] {
    if (!browse) return;
    auto kept = browse(sql::pick_rows(catalogue_, dpath_, ppath_));
    sql::pick_tables(catalogue_, kept ? *kept : std::set<std::string>{}, kept.has_value());
    pick_->setText(QString::number(catalogue_.count()));
  });
  QObject::connect(config_, &QAbstractButton::clicked, this,
                   [this] { settings_window_->setVisible(!settings_window_->isVisible()); });
  QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { close_with(true); });
  QObject::connect(cancel_, &QAbstractButton::clicked, this, [this] { close_with(false); });
}

// Gives null for a choice that has no box.
Chk* ActstruWindow::box(sql::Choice c) const {
  for (const auto& [choice, chk] : boxes_)
    if (choice == c) return chk;
  return nullptr;
}

// The activation step comes before the count and the boxes are shown, so both reflect it.
void ActstruWindow::readwh() {
  Frm::readwh();
  choices_.first_activation();
  pick_->setText(QString::number(catalogue_.count()));
  show_boxes();
}

void ActstruWindow::show_boxes() {
  for (const auto& [choice, chk] : boxes_)
    chk->set_value(rt::Value::logical(choices_.value(choice)));
}

// Only the first call acts, so an Ok cannot be followed by a cancel when the window is closed
// again.
void ActstruWindow::close_with(bool keep) {
  if (closed_) return;
  closed_ = true;
  if (keep)
    choices_.ok();
  else
    choices_.cancel();
  show_boxes();
  // Done on Renunta as well as Ok, and before take(), so that edits never saved in the settings
  // window still reach the run's settings.
  settings_window_->collect();
  run_settings_.take(settings_window_->settings().props());
  settings_window_->hide();
  release();
}

// Sends a rejection such as Escape down the Renunta path, so choices_.cancel() runs too.
void ActstruWindow::reject() { close_with(false); }

}  // namespace ui

/*
 * Builds the offer settings dialog and keeps two copies of its state in step: the options o_ with
 * the text ofptxt_, and the controls, which are found by object name. A click on an option that
 * affects others runs take() to pull the controls in, applies the rule for that option, then runs
 * refresh() to push the result back and work out the enabling anew. That order matters, since
 * refresh() overwrites whatever was typed but not yet taken. Writing happens in confirm(), after
 * the price group and the number format have passed their checks.
 */
#include "ui/stockreports/stock_list/offer_config_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "lib/values/text_helpers.h"
#include "ui/base/display/qt_text.h"

namespace stockui {

namespace {

using ui::child;
using ui::from_q;
using ui::to_q;

// The object name is the key at() looks up, so it has to be unique in the dialog. The ids run from
// 1 in the same order as the values take() stores: optStoc is 2 in its group and 2 in o_.tip.
QRadioButton* radio(const char* name, const char* text, QWidget* parent, QButtonGroup* group,
                    int id) {
  auto* r = child<QRadioButton>(to_q(text), parent);
  r->setObjectName(name);
  group->addButton(r, id);
  return r;
}

QCheckBox* check(const char* name, const char* text, QWidget* parent) {
  auto* c = child<QCheckBox>(to_q(text), parent);
  c->setObjectName(name);
  return c;
}

// A null pattern leaves the box without a validator, and a width of 0 leaves it without a maximum
// width. The validator is a child of the box and is deleted with it.
QLineEdit* box(const char* name, QWidget* parent, const char* pattern, int width) {
  auto* b = child<QLineEdit>(parent);
  b->setObjectName(name);
  if (pattern) b->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), b));
  if (width) b->setMaximumWidth(width);
  return b;
}

// Accepts either decimal mark: "12,5" becomes 12.5. Blank text, a lone mark and text that does not
// parse all give zero, so callers have no error to handle.
rt::Decimal number_in(const QLineEdit* b) {
  std::string t = lib::trimmed(from_q(b->text()));
  for (char& c : t)
    if (c == ',') c = '.';
  // The patterns of txtSroun and txtProc let a lone mark through, and the loop above has turned a
  // comma into a dot by here.
  if (t.empty() || t == ".") return rt::Decimal();
  return rt::Decimal::parse(t).value_or(rt::Decimal());
}

QString shown(const rt::Decimal& d) { return to_q(d.is_zero() ? "0" : d.to_string()); }

}  // namespace

OfferConfigDialog::OfferConfigDialog(OfferConfigDeps deps, QWidget* parent)
    : QDialog(parent), deps_(std::move(deps)) {
  setObjectName("ofpcfg");
  setWindowTitle(to_q(stock::offer_text::kCaption));
  // A failed read does not stop the dialog: o_ keeps its defaults, or ofptxt_ stays empty, and the
  // user is warned if there is a messages object. The parameter deps was moved from, so only deps_
  // is used in the body.
  if (auto loaded = stock::load_offer_options(deps_.ppath); loaded)
    o_ = *loaded;
  else if (deps_.messages)
    deps_.messages->warn(loaded.error().message);
  if (auto text = stock::read_offer_text(deps_.dpath, deps_.server); text)
    ofptxt_ = *text;
  else if (deps_.messages)
    deps_.messages->warn(text.error().message);

  auto* root = child<QVBoxLayout>(this);
  auto* top = child<QHBoxLayout>();
  root->addLayout(top);

  auto* tip = child<QGroupBox>(this);
  auto* tip_lay = child<QVBoxLayout>(tip);
  auto* tip_group = new QButtonGroup(this);
  tip_lay->addWidget(radio("optNmncl", "NMNCL", tip, tip_group, 1));
  tip_lay->addWidget(radio("optStoc", "STOC", tip, tip_group, 2));
  top->addWidget(tip);

  // The sale prices.
  auto* sale = child<QGroupBox>(this);
  auto* sale_lay = child<QGridLayout>(sale);
  sale_lay->addWidget(check("chkPretV", "pretV", sale), 0, 0);
  // p_cuam/gr_pret and lei/valuta are two separate choices on one parent. Qt makes radios of one
  // parent exclusive together by default, so without the groups picking lei would clear gr_pret.
  auto* np_group = new QButtonGroup(this);
  sale_lay->addWidget(radio("optPcuam", "p_cuam", sale, np_group, 1), 1, 0);
  sale_lay->addWidget(radio("optGrPret", "gr_pret", sale, np_group, 2), 2, 0);
  QLineEdit* gpr = box("txtGpr", sale, "^[0-9]?$", 40);
  sale_lay->addWidget(gpr, 2, 1);
  auto* nv_group = new QButtonGroup(this);
  sale_lay->addWidget(radio("optLei", "lei", sale, nv_group, 1), 3, 0);
  sale_lay->addWidget(radio("optValuta", "valuta", sale, nv_group, 2), 3, 1);
  top->addWidget(sale);

  // The management price plus markup.
  auto* mgmt = child<QGroupBox>(this);
  auto* mgmt_lay = child<QGridLayout>(mgmt);
  mgmt_lay->addWidget(check("chkPretG", "pretG", mgmt), 0, 0);
  auto* sv_group = new QButtonGroup(this);
  mgmt_lay->addWidget(radio("optMax", "max", mgmt, sv_group, 1), 1, 0);
  mgmt_lay->addWidget(radio("optMin", "min", mgmt, sv_group, 2), 1, 1);
  mgmt_lay->addWidget(radio("optMed", "med", mgmt, sv_group, 3), 1, 2);
  mgmt_lay->addWidget(child<QLabel>(to_q("Rotunj:"), mgmt), 2, 0);
  mgmt_lay->addWidget(box("txtSroun", mgmt, "^[0-9]{0,6}([.,][0-9]{0,4})?$", 80), 2, 1);
  mgmt_lay->addWidget(child<QLabel>(to_q("adaos:"), mgmt), 3, 0);
  mgmt_lay->addWidget(box("txtProc", mgmt, "^[0-9]{0,4}([.,][0-9]{0,2})?$", 80), 3, 1);
  mgmt_lay->addWidget(child<QLabel>(to_q("%"), mgmt), 3, 2);
  top->addWidget(mgmt);

  auto* text_row = child<QHBoxLayout>();
  text_row->addWidget(check("chkText", "text", this));
  QLineEdit* ofptxt = box("txtOfptxt", this, nullptr, 0);
  ofptxt->setMaxLength(static_cast<int>(stock::kOfferTextWidth));
  text_row->addWidget(ofptxt, 1);
  root->addLayout(text_row);

  auto* opts = child<QHBoxLayout>();
  opts->addWidget(check("chkRoun1", "rotunjire la pret ctva", this));
  opts->addWidget(check("chkTabel", "Tabel", this));
  opts->addWidget(child<QLabel>(to_q("Formatul nr-lor:"), this));
  // There is no pattern here, so any character can be typed; check_box() judges the format when
  // the box is left and again on Confirm.
  QLineEdit* fmat = box("txtFmat", this, nullptr, 120);
  fmat->setStatusTip(to_q(stock::offer_text::kFormatChars));
  opts->addWidget(fmat);
  root->addLayout(opts);

  auto* buttons = child<QHBoxLayout>();
  buttons->addStretch(1);
  auto* ok = child<QPushButton>(to_q("Confirm"), this);
  ok->setObjectName("cmdConfirm");
  ok->setDefault(true);
  ok->setAutoDefault(true);
  auto* cancel = child<QPushButton>(to_q("Renunta"), this);
  cancel->setObjectName("cmdRenunta");
  // Without this the button would take over the Enter key whenever it had the focus.
  cancel->setAutoDefault(false);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  root->addLayout(buttons);

  // The file may hold a combination the list type does not allow, so the rule runs before the
  // first display. With tip 1, pv 0 and pg 1 on file, the dialog opens with pretV ticked and pretG
  // clear.
  stock::apply_list_type(o_);
  refresh();

  auto changed = [this] {
    if (refreshing_) return;
    take();
    refresh();
  };
  for (QButtonGroup* g : {np_group, nv_group, sv_group})
    connect(g, &QButtonGroup::idClicked, this, [changed](int) { changed(); });
  connect(tip_group, &QButtonGroup::idClicked, this, [this](int) {
    take();
    stock::apply_list_type(o_);
    refresh();
  });
  connect(at<QCheckBox>("chkPretV"), &QCheckBox::clicked, this, [this](bool on) {
    take();
    stock::set_pv(o_, on);
    refresh();
  });
  // take() has already stored the tick; set_pg() then settles what depends on it. With STOC
  // chosen, ticking pretG clears pretV.
  connect(at<QCheckBox>("chkPretG"), &QCheckBox::clicked, this, [this](bool on) {
    take();
    stock::set_pg(o_, on);
    refresh();
  });
  connect(at<QCheckBox>("chkText"), &QCheckBox::clicked, this, changed);
  connect(gpr, &QLineEdit::editingFinished, this, [this] { check_box("txtGpr"); });
  connect(fmat, &QLineEdit::editingFinished, this, [this] { check_box("txtFmat"); });
  connect(ok, &QPushButton::clicked, this, &OfferConfigDialog::confirm);
  connect(cancel, &QPushButton::clicked, this, &OfferConfigDialog::renunta);
  at<QLineEdit>("txtProc")->setFocus();
}

// Disabled controls are read too, so the value of an option that is switched off for now is kept.
void OfferConfigDialog::take() {
  auto id = [this](const char* first, const char* second, const char* third) {
    if (at<QRadioButton>(first)->isChecked()) return 1;
    if (at<QRadioButton>(second)->isChecked()) return 2;
    if (third && at<QRadioButton>(third)->isChecked()) return 3;
    // With no radio of the group checked, the first choice counts.
    return 1;
  };
  o_.tip = id("optNmncl", "optStoc", nullptr);
  o_.npret = id("optPcuam", "optGrPret", nullptr);
  o_.nvar = id("optLei", "optValuta", nullptr);
  o_.svar = id("optMax", "optMin", "optMed");
  o_.pv = at<QCheckBox>("chkPretV")->isChecked() ? 1 : 0;
  o_.pg = at<QCheckBox>("chkPretG")->isChecked() ? 1 : 0;
  const rt::Decimal group = number_in(at<QLineEdit>("txtGpr"));
  // A refused group such as 2 is not stored: o_.gpr keeps its last accepted value, and the next
  // refresh() puts that value back in the box.
  if (!stock::price_group_refusal(group)) o_.gpr = static_cast<int>(group.to_int64());
  o_.sroun = number_in(at<QLineEdit>("txtSroun"));
  o_.proc = number_in(at<QLineEdit>("txtProc"));
  o_.txt = at<QCheckBox>("chkText")->isChecked() ? 1 : 0;
  o_.roun1 = at<QCheckBox>("chkRoun1")->isChecked() ? 1 : 0;
  o_.brw = at<QCheckBox>("chkTabel")->isChecked() ? 1 : 0;
  o_.fmat = from_q(at<QLineEdit>("txtFmat")->text());
  ofptxt_ = from_q(at<QLineEdit>("txtOfptxt")->text());
}

void OfferConfigDialog::refresh() {
  refreshing_ = true;
  // Checking one radio is enough, since its group clears the others. A stored number outside the
  // choices still lands on one: tip, nvar and svar on their first radio, npret on gr_pret.
  auto set = [this](const char* name, bool on) { at<QRadioButton>(name)->setChecked(on); };
  set(o_.tip == 2 ? "optStoc" : "optNmncl", true);
  set(o_.npret == 1 ? "optPcuam" : "optGrPret", true);
  set(o_.nvar == 2 ? "optValuta" : "optLei", true);
  set(o_.svar == 3 ? "optMed" : o_.svar == 2 ? "optMin" : "optMax", true);
  at<QCheckBox>("chkPretV")->setChecked(o_.pv != 0);
  at<QCheckBox>("chkPretG")->setChecked(o_.pg != 0);
  at<QCheckBox>("chkText")->setChecked(o_.txt != 0);
  at<QCheckBox>("chkRoun1")->setChecked(o_.roun1 != 0);
  at<QCheckBox>("chkTabel")->setChecked(o_.brw != 0);
  auto text = [this](const char* name, const QString& t) {
    QLineEdit* b = at<QLineEdit>(name);
    // setText() moves the cursor to the end and drops the undo history, so a box that already
    // shows the value is left alone.
    if (b->text() != t) b->setText(t);
  };
  text("txtGpr", QString::number(o_.gpr));
  text("txtSroun", shown(o_.sroun));
  text("txtProc", shown(o_.proc));
  text("txtFmat", to_q(o_.fmat));
  text("txtOfptxt", to_q(ofptxt_));
  const stock::OfferEnabled e = stock::offer_enabled(o_);
  at<QLineEdit>("txtSroun")->setEnabled(e.sroun);
  at<QLineEdit>("txtProc")->setEnabled(e.proc);
  for (const char* r : {"optMax", "optMin", "optMed"}) at<QRadioButton>(r)->setEnabled(e.svar);
  at<QCheckBox>("chkPretG")->setEnabled(e.pg);
  at<QCheckBox>("chkPretV")->setEnabled(e.pv);
  for (const char* r : {"optPcuam", "optGrPret"}) at<QRadioButton>(r)->setEnabled(e.npret);
  for (const char* r : {"optLei", "optValuta"}) at<QRadioButton>(r)->setEnabled(e.nvar);
  at<QLineEdit>("txtGpr")->setEnabled(e.gpr);
  at<QLineEdit>("txtOfptxt")->setEnabled(e.text);
  refreshing_ = false;
}

// A refusal is remembered as name and text, for example "txtGpr:2". Leaving the box and then
// pressing Confirm with the same text therefore warns once, while a different refused text warns
// again.
bool OfferConfigDialog::check_box(const char* name) {
  QLineEdit* b = at<QLineEdit>(name);
  const std::string t = from_q(b->text());
  const std::optional<std::string> refusal = std::string_view(name) == "txtGpr"
                                                 ? stock::price_group_refusal(number_in(b))
                                                 : stock::number_format_refusal(t);
  if (!refusal) return true;
  const std::string shown_for = std::string(name) + ":" + t;
  if (deps_.messages && refused_ != shown_for) deps_.messages->warn(*refusal);
  refused_ = shown_for;
  // The focus may be on its way to another control while this runs, so the move back waits for the
  // event loop. With the box as context, the call is dropped if the box is destroyed first.
  QTimer::singleShot(0, b, [b] { b->setFocus(); });
  return false;
}

// The writes stop at the first failure and nothing already written is undone, so a failing text
// write leaves the new options and pictures in place. A refused group ends the check before the
// format is looked at.
void OfferConfigDialog::confirm() {
  if (!check_box("txtGpr") || !check_box("txtFmat")) return;
  // Picks up the controls that have no handler storing them, such as txtSroun, txtProc, txtOfptxt,
  // chkRoun1 and chkTabel.
  take();
  auto fail = [this](const rt::Status& st) {
    if (deps_.messages) deps_.messages->warn(st.error().message);
  };
  if (rt::Status st = stock::save_offer_options(deps_.ppath, o_); !st) return fail(st);
  if (rt::Status st = stock::write_offer_pictures(deps_.report_folder, o_.fmat); !st)
    return fail(st);
  if (rt::Status st = stock::write_offer_text(deps_.dpath, deps_.server, ofptxt_); !st)
    return fail(st);
  accept();
}

void OfferConfigDialog::renunta() {
  // If the stored text cannot be read, ofptxt_ keeps the value it had, and the dialog closes as
  // rejected all the same.
  if (auto text = stock::read_offer_text(deps_.dpath, deps_.server); text) ofptxt_ = *text;
  reject();
}

void ofpcfg(OfferConfigDeps deps, QWidget* parent) {
  // exec() returns when the dialog closes, so the topic is set for just that time. The dialog is
  // local and its options go with it; what lasts is what confirm() wrote.
  OfferConfigDialog d(std::move(deps), parent);
  d.help_topic = std::string(stock::offer_text::kHelpTopic);
  d.exec();
  d.help_topic.clear();
}

}  // namespace stockui

/*
 * Builds the modal windows that define an article or set a stock place, and runs them on behalf of
 * the article service. The service keeps the data: controls read and write it through the bindings
 * RecordContext hands out, while clicks, key presses and lookup hooks call service methods or rule
 * functions and then have the controls read again. ArticleWindows::run shows one form set at a
 * time, and the first window's readwh prepares the service before its controls are filled. A
 * window ends through done() once the service reports that it is closing or the article has been
 * deleted. The caller then gets the last key noted by that window, not the dialog's result.
 */
#include "ui/nomenclatures/articles/article_forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "ui/base/controls/cmg.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/frms.h"
#include "ui/base/forms/tb.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/grid/lookups/lookup_form.h"
#include "ui/nomenclatures/articles/article_form_set.h"
#include "ui/nomenclatures/articles/bar_code_window.h"

namespace ui {

namespace {

// Joins two sides that must agree: the boxes and lookup forms carry this name in hostproc, and
// register_hooks files its callbacks under it. A different name on either side would leave the
// service's lookup steps uncalled.
constexpr std::string_view kModule = "qmatnou";
constexpr std::string_view kLopaTip =
    "Loc de pastrare unde PROBABIL articolul va intra la urmatoarele receptii";
constexpr std::string_view kLpprobTip =
    "bifat: urmatoarea receptie intra in  loc pastrare PROBABIL\n"
    "nebifat: se pastreaza loc.pas ANTERIOR";
constexpr std::string_view kDema1Tip = "DUBLU CLICK: preluare denumire\nCLICK DREAPTA: stergere";

// Turns a pair of closures into a Binding, so that a control can be tied to a service value that
// is not a plain record field. Both closures run at each access and nothing is cached here; write
// reports success whatever the closure did with the value.
class FnBinding : public Binding {
 public:
  FnBinding(std::function<rt::Value()> r, std::function<void(const rt::Value&)> w)
      : r_(std::move(r)), w_(std::move(w)) {}
  rt::Result<rt::Value> read() override { return r_(); }
  rt::Status write(const rt::Value& v) override {
    w_(v);
    return {};
  }

 private:
  std::function<rt::Value()> r_;
  std::function<void(const rt::Value&)> w_;
};

// A value that is not text becomes an empty string, so callers can store or compare the result
// without testing the type first.
std::string text_of(const rt::Value& v) { return v.is_text() ? v.text() : std::string(); }

}  // namespace

// The article record, the group name and the line's place and cost, as the controls see them.
rt::Result<std::unique_ptr<Binding>> RecordContext::bind(std::string_view control_source) {
  // Names are matched in lower case and without the "m." prefix, so "M.Den" and "den" reach the
  // same binding. The error below still quotes the name as the control gave it.
  std::string name = rt::ascii_lower(control_source);
  if (name.starts_with("m.")) name.erase(0, 2);
  nom::ArticleService& s = service_;
  std::unique_ptr<Binding> b;
  // The three names kept outside the article record are tested first, so they win over a record
  // field of the same name. The closures hold a reference to the service, which therefore has to
  // outlive the bindings.
  if (name == "den") {
    b = std::make_unique<FnBinding>([&s] { return rt::Value::character(s.den()); },
                                    [&s](const rt::Value& v) { s.set_den(text_of(v)); });
  } else if (name == "lopa") {
    b = std::make_unique<FnBinding>([&s] { return rt::Value::character(s.line().lopa); },
                                    [&s](const rt::Value& v) { s.line().lopa = text_of(v); });
  } else if (name == "prun") {
    b = std::make_unique<FnBinding>([&s] { return rt::Value::numeric(s.line().prun); },
                                    [&s](const rt::Value& v) { s.line().prun = v.number(); });
  } else if (s.article().has(name)) {
    // The name is captured by copy because the closure outlives this call; the field is looked up
    // again at each read and write.
    b = std::make_unique<FnBinding>([&s, name] { return s.article().get(name); },
                                    [&s, name](const rt::Value& v) { s.article().set(name, v); });
  } else {
    return rt::Error(rt::err::kVariableNotFound,
                     std::string("Variable '") + std::string(control_source) + "' is not found");
  }
  return b;
}

namespace {

Tb* text_box(QWidget* parent, const char* name, const char* source) {
  auto* t = new Tb(parent);
  t->setObjectName(QString::fromLatin1(name));
  t->set_control_source(source);
  return t;
}

// Makes a box that opens the lookup form named by kform. That string must match the name given to
// the lookup in the ArticleFormSet constructor, since the forms are found by name.
grid::Tbk* lookup_box(QWidget* parent, const char* name, const char* source, const char* kform) {
  auto* t = new grid::Tbk(parent);
  t->setObjectName(QString::fromLatin1(name));
  t->set_control_source(source);
  t->kform = kform;
  t->hostproc = std::string(kModule);
  return t;
}

// A read-only box that Tab skips.
void shown_only(Tb* t) {
  t->setReadOnly(true);
  t->setFocusPolicy(Qt::NoFocus);
}

// The currency boxes: before the lookup `valuta` is positioned on the typed currency (or the
// next one); a chosen row gives the box's variable its code.
class CurrencyBox : public grid::Tbk {
 public:
  CurrencyBox(QWidget* parent, rt::Session& session, nom::ArticleService& service, std::string var)
      : grid::Tbk(parent), session_(session), service_(service), var_(std::move(var)) {
    iskbri = iskbre = iskbrs = true;
    kform = "Frmgkqvl";
  }
  void kbri() override {
    // With the currency table not open there is nothing to position, and the lookup step is left
    // without touching the session.
    rt::WorkArea* a = session_.area("valuta");
    if (!a) return;
    (void)session_.select("valuta");
    // The near setting belongs to the whole session, so it is switched on for this one seek and
    // put back at once. The typed text is trimmed and upper-cased first: "eur" seeks "EUR", and if
    // that code is missing the row after its place becomes current.
    rt::Settings& st = session_.settings();
    const bool was = st.near;
    st.near = true;
    (void)a->seek(rt::Value::character(rt::ascii_upper(lib::trimmed(text().toStdString()))));
    st.near = was;
  }
  void kbre() override {
    rt::WorkArea* a = session_.area("valuta");
    // At the end of the file there is no row to take a code from, so the record keeps the currency
    // it had. The value goes to the record rather than to the box, which shows it at its next
    // refresh.
    if (a && !a->eof()) service_.article().set(var_, *a->value("vta"));
  }

 private:
  rt::Session& session_;
  nom::ArticleService& service_;
  std::string var_;
};

// The label of the alternative name in qmatfm1.
class Dema1Label : public QLabel {
 public:
  // The callback gets true for taking the name and false for clearing it. The left press that
  // begins a double click also reaches mousePressEvent, which ignores it because it reacts to the
  // right button alone.
  Dema1Label(QWidget* parent, std::function<void(bool take)> act)
      : QLabel("Den.alternat:", parent), act_(std::move(act)) {
    setObjectName("lblDema1");
    setToolTip(to_q(kDema1Tip));
  }

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) act_(true);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::RightButton) act_(false);
  }

 private:
  std::function<void(bool)> act_;
};

// The "LocPas:" box: a click or the space bar recomputes the place; Enter only moves on.
class LpprobBox : public QCheckBox {
 public:
  LpprobBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}
  std::function<void(bool)> toggled_by_user;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      // Enter is handled here and not passed to the base class, so it moves the focus without
      // changing the tick.
      focusNextChild();
      return;
    }
    QCheckBox::keyPressEvent(e);
  }
  // Qt calls this for a user's click or space bar but not for setChecked. show_state can therefore
  // set the tick from the service without starting another recomputation of the place. The base
  // call comes first so that isChecked already gives the new state.
  void nextCheckState() override {
    QCheckBox::nextCheckState();
    if (toggled_by_user) toggled_by_user(isChecked());
  }
};

// The bar-code box of qmatfm1: the list opens on a right click or Ctrl+Enter only when
// `opens` says so; otherwise both do nothing.
class BarCodeBox : public Tb {
 public:
  using Tb::Tb;
  // The two callbacks have to be set as a pair: open_list is called without a test as soon as
  // opens answers true, and calling an empty std::function throws.
  std::function<bool()> opens;
  std::function<void()> open_list;

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override {
    // The event is accepted and not passed on, so the edit box's standard context menu does not
    // appear, even when the list may not open.
    e->accept();
    if (opens && opens()) open_list();
  }
  void keyPressEvent(QKeyEvent* e) override {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Ctrl+Enter is consumed whether or not the list opens; a plain Enter goes on to Tb and keeps
    // its usual effect there.
    if (enter && (e->modifiers() & Qt::ControlModifier)) {
      if (opens && opens()) open_list();
      return;
    }
    Tb::keyPressEvent(e);
  }
};

// The label "CodBar:": a right click offers the compaction of the bar-code table.
class CodbarLabel : public QLabel {
 public:
  CodbarLabel(QWidget* parent, std::function<void()> compact)
      : QLabel("CodBar:", parent), compact_(std::move(compact)) {
    setObjectName("lblCodbar");
    setToolTip("click dreapta: compactare [codbars]");
    setStatusTip("[click dreapta]: compactare codbars (admin)");
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::RightButton) compact_();
  }

 private:
  std::function<void()> compact_;
};

}  // namespace

// --- the lookups --------------------------------------------------------------------------

class ArticleLookup : public grid::FrmgK {
 public:
  ArticleLookup(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                const char* name, const char* source, const char* title, QWidget* parent)
      : grid::FrmgK(std::move(env), session, hosts, name, parent) {
    grsource = source;
    hostproc = std::string(kModule);
    keres_ = 1;
    upperk = true;
    tba().setText(QString::fromLatin1(title));
  }
};

// The place lookups: the lines' relation to the places is off while one is used.
class PlaceLookup : public ArticleLookup {
 public:
  using ArticleLookup::ArticleLookup;
  void rela_break() override {
    grid::FrmgK::rela_break();
    rt::WorkArea* tran = session().area("tran");
    if (!tran) return;
    // Only a relation that is really there is removed and remembered, so rela_restore does not add
    // one to lines that had none. The loop ends at the match and does not go on through the
    // relations after one has been cleared.
    for (const auto& r : tran->relations()) {
      if (rt::ascii_iequal(r.target, "lopa")) {
        removed_ = true;
        (void)tran->clear_relation("lopa");
        return;
      }
    }
  }
  void rela_restore() override {
    grid::FrmgK::rela_restore();
    // The flag makes repeated calls harmless: the closing hook and the form set's destructor may
    // both come here, and the second finds removed_ false and leaves `tran` alone. The base step
    // runs on each call.
    if (!removed_) return;
    removed_ = false;
    if (rt::WorkArea* tran = session().area("tran"))
      (void)tran->set_relation("tl+str(lp,5)", "lopa");
  }
  bool removed() const { return removed_; }

 private:
  bool removed_ = false;
};

// --- the form set -------------------------------------------------------------------------

ArticleForm1::ArticleForm1(ArticleFormSet& set, FormKind kind, FormEnv env, QWidget* parent)
    : Frm(std::move(env), parent), set_(set), kind_(kind) {
  // Keys have to pass through preview_key before the focused control gets them, because that is
  // where Esc is noted for the caller.
  set_key_preview(true);
  nom::ArticleService& s = set_.service();
  const ArticleWindowsEnv& we = set_.windows_env();
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  // The current grid line. A call that passes ++row starts a new line and later calls with row
  // fill its other columns, so moving one of these statements shifts the controls after it.
  int row = 0;
  auto label = [&](const char* caption, int r, int c) {
    auto* l = new QLabel(QString::fromLatin1(caption), this);
    grid->addWidget(l, r, c);
    return l;
  };
  // The stock-place form is built here in full and left by the early return. The members for the
  // box caption, place check box, bar code and extra buttons stay null, which is why show_state
  // tests them before use.
  if (kind_ == FormKind::Qmatst) {
    setObjectName("qmatst");
    setWindowTitle("IESIRE FARA INTRARE");
    Tb* d = text_box(this, "txtM_dema2", "dema");
    Tb* c = text_box(this, "txtM_cath3", "cath");
    shown_only(d);
    shown_only(c);
    grid->addWidget(d, row, 0, 1, 2);
    grid->addWidget(c, ++row, 0, 1, 2);
    label("LocPastr:", ++row, 0);
    lopa_ = lookup_box(this, "txtLopa4", "lopa", "Frmgkqslp");
    grid->addWidget(lopa_, row, 1);
    label("PretGest:", ++row, 0);
    Tb* prun = text_box(this, "txtPrun5", "prun");
    prun->set_input_mask("9999999999.9999");
    grid->addWidget(prun, row, 1);
    Cmg* ir = new Cmg({"\\<Inregistr", "\\<Renunta"}, this);
    ir->setObjectName("cmgIr6");
    // The service acts on the button first and then says whether the window may go. If it refuses,
    // closing() stays false and the form remains open for a correction.
    ir->on_click = [this](int n) {
      set_.service().qmstpbv(n);
      if (set_.service().closing()) done(QDialog::Accepted);
    };
    outer->addWidget(ir);
    lopa_->setFocus();
    return;
  }
  const bool codes = kind_ == FormKind::Qmatfm1;
  setObjectName(codes ? "qmatfm1" : "qmatfm");
  setWindowTitle("DEFINIRE ARTICOL");
  label("Denumire:", row, 0);
  Tb* dema = text_box(this, "txtDema22", "dema");
  grid->addWidget(dema, row, 1, 1, 3);
  label("Caract:", ++row, 0);
  Tb* cath = text_box(this, "txtCath23", "cath");
  grid->addWidget(cath, row, 1, 1, 3);
  label("TVA:", ++row, 0);
  Tb* tva = text_box(this, "txtTva24", "tva");
  auto* tvarow = new QHBoxLayout;
  tvarow->addWidget(tva);
  tvarow->addWidget(new QLabel("%", this));
  grid->addLayout(tvarow, row, 1);
  // The check reads the rate from the record and not from the box, so it relies on the typed value
  // having been written before valid runs. Returning false refuses the field after the message
  // with the allowed rates.
  tva->valid = [this] {
    const ArticleWindowsEnv& e = set_.windows_env();
    if (nom::vat_allowed(set_.service().article().number("tva"), e.rates)) return true;
    e.messages.ww(-1, nom::vat_refusal(e.rates));
    return false;
  };
  label("Grupa:", row, 2);
  grid->addWidget(lookup_box(this, "txtDen25", "den", "Frmgkqgr"), row, 3);
  label("UM:", ++row, 0);
  grid->addWidget(lookup_box(this, "txtUnma26", "unma", "Frmgkqum"), row, 1);
  lpprob_ = new LpprobBox(codes ? "LocP" : "LocPas:", this);
  lpprob_->setObjectName("chkLpprob27");
  lpprob_->setToolTip(to_q(kLpprobTip));
  // The service may change the place as well as the tick, so the whole window is read again and
  // the place box is enabled or disabled to suit.
  static_cast<LpprobBox*>(lpprob_)->toggled_by_user = [this](bool on) {
    set_.service().lpprobv(on);
    set_.refresh();
  };
  grid->addWidget(lpprob_, row, 2);
  lopa_ = lookup_box(this, "txtLopa28", "lopa", "Frmgkqlp");
  lopa_->setToolTip(to_q(kLopaTip));
  grid->addWidget(lopa_, row, 3);
  if (codes) {
    grid->addWidget(new Dema1Label(this,
                                   [this](bool take) {
                                     if (take) {
                                       nom::dema1_from_name(set_.service().article());
                                     } else {
                                       nom::dema1_clear(set_.service().article());
                                     }
                                     set_.refresh();
                                   }),
                    ++row, 0);
  } else {
    label("Den.alternat:", ++row, 0);
  }
  grid->addWidget(text_box(this, "txtDema129", "dema1"), row, 1, 1, 3);
  label("CantMinim:", ++row, 0);
  grid->addWidget(text_box(this, "txtCmin30", "cmin"), row, 1);
  label("TVerde:", row, 2);
  grid->addWidget(text_box(this, "txtTverde31", "tverde"), row, 3);
  label("Gr1:", ++row, 0);
  grid->addWidget(text_box(this, "txtGr132", "gr1"), row, 1);
  label("Gr2:", row, 2);
  grid->addWidget(text_box(this, "txtGr235", "gr2"), row, 3);
  label("Masa[kg]:", ++row, 0);
  grid->addWidget(text_box(this, "txtMasa33", "masa"), row, 1);
  label("Volum[mc]:", row, 2);
  grid->addWidget(text_box(this, "txtVolum34", "volum"), row, 3);
  grid->addWidget(text_box(this, "txtCutie36", "cutie"), ++row, 1);
  cutie_ = new QLabel(this);
  cutie_->setObjectName("lblCutie");
  cutie_->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(cutie_, row, 0);
  // These two fields are shown when the article record has them, since binding a missing field
  // would end in an error. `palet` does not start a line of its own: it takes the two right-hand
  // columns of the `bax` line or, without `bax`, those of the `cutie` line.
  if (s.article().has("bax")) {
    grid->addWidget(text_box(this, "txtBax37", "bax"), ++row, 1);
    grid->addWidget(new QLabel("/bax", this), row, 0);
  }
  if (s.article().has("palet")) {
    grid->addWidget(text_box(this, "txtPalet38", "palet"), row, 3);
    grid->addWidget(new QLabel("/palet", this), row, 2);
  }
  struct Price {
    const char* caption;
    const char* box;
    const char* source;
    const char* cbox;
    const char* currency;
  };
  // One line per price: caption, amount box, currency box. The currency name serves twice, as the
  // box's control source and as the field that CurrencyBox fills from the chosen row. For
  // "PretVanz:" the amount is in `prva`, and a row chosen in the lookup puts its `vta` into
  // `vvta`.
  for (const Price& p : {Price{"PretVanz:", "txtPrva39", "prva", "txtVvta40", "vvta"},
                         Price{"PretV1:", "txtPrv141", "prv1", "txtV1vta42", "v1vta"},
                         Price{"PretCuAm:", "txtPcua43", "pcua", "txtAvta44", "avta"}}) {
    label(p.caption, ++row, 0);
    grid->addWidget(text_box(this, p.box, p.source), row, 1);
    auto* cb = new CurrencyBox(this, we.session, s, p.currency);
    cb->setObjectName(QString::fromLatin1(p.cbox));
    cb->set_control_source(p.currency);
    grid->addWidget(cb, row, 2);
  }
  if (codes) {
    label("CodArt:", ++row, 0);
    Tb* codart = text_box(this, "ctbCodart", "codart");
    codart->valid = [this, codart] {
      // The service is given the value the box remembers, to compare with or to put back. After a
      // refusal the box is read again from the record, yet valid still returns true, so a refused
      // article code does not hold the user in the field.
      const std::string remembered = text_of(codart->value_);
      if (!set_.service().codart_check(remembered)) codart->refresh();
      return true;
    };
    grid->addWidget(codart, row, 1);
    grid->addWidget(new CodbarLabel(this,
                                    [this] {
                                      // The table object is fetched at the time of the click; it
                                      // is null when the bar-code table is off, and the click then
                                      // does nothing.
                                      if (nom::BarCodes* c = set_.codes())
                                        (void)c->compact(set_.windows_env().ulevel, true);
                                    }),
                    row, 2);
    auto* codbar = new BarCodeBox(this);
    codbar->setObjectName("ctbkCodbar");
    codbar->set_control_source("codbar");
    codbar->opens = [this] { return set_.bar_codes() && set_.service().updatemode(); };
    codbar->open_list = [this] { set_.open_bar_codes(); };
    codbar->valid = [this, codbar] {
      nom::BarCodeList* list = set_.bar_codes();
      if (!list) return true;
      // The old value, the count and the mode are taken before box_valid, which may write the code
      // and so alter them. A first code typed with nrcb() at 0 gives listed false, and the list
      // stays closed even though a code now exists. With two codes listed, replacing "A1" by "B2"
      // in update mode opens it.
      const std::string was = text_of(codbar->value_);
      // Blanks are trimmed on both sides because a stored value may be padded: "A1   " and "A1"
      // count as unchanged.
      const bool changed = rt::trim_blanks(was) != rt::trim_blanks(codbar->text().toStdString());
      const bool listed = list->nrcb() > 0;
      const bool update = set_.service().updatemode();
      if (!list->box_valid(was, update)) {
        codbar->refresh();
        return false;
      }
      // The number of codes may have changed in box_valid, and the text colour depends on it.
      show_state();
      // With codes listed a changed value opens the list, as a lookup box does.
      if (listed && changed && update) set_.open_bar_codes();
      return true;
    };
    codbar_ = codbar;
    grid->addWidget(codbar, row, 3);
    if (s.article().has("cvamal")) {
      label("CodVamal:", ++row, 0);
      grid->addWidget(text_box(this, "CtbCvamal", "cvamal"), row, 1);
    }
    Tb* artnr = text_box(this, "Tbartnr", "artnr");
    shown_only(artnr);
    artnr->setToolTip("cod (artnr)");
    grid->addWidget(artnr, row, 3);
  } else {
    label("Cod_bar:", ++row, 0);
    grid->addWidget(text_box(this, "txtCodbar45", "codbar"), row, 1);
  }
  esimplu_ = new QCheckBox("ecran simplu", this);
  esimplu_->setObjectName("chkTran_esimplu21");
  esimplu_->setEnabled(false);
  // The flag is read once, while the window is being built; with no flag supplied the box is shown
  // unticked.
  esimplu_->setChecked(we.tran_esimplu && *we.tran_esimplu);
  grid->addWidget(esimplu_, ++row, 0, 1, 2);

  auto* buttons = new QHBoxLayout;
  Cmg* mnpb = new Cmg({"\\<Inregistr", "\\<Renunta"}, this);
  mnpb->setObjectName("cmgMnpb20");
  mnpb->on_click = [this](int n) { set_.button(n); };
  buttons->addWidget(mnpb);
  if (codes) {
    ster_ = new QPushButton("&Stergere", this);
    ster_->setObjectName("CmgSter");
    docs_ = new QPushButton("&Documente", this);
    docs_->setObjectName("CmgDocs");
    for (QPushButton* b : {ster_, docs_}) {
      // In a Qt dialog Enter can press an auto-default button. Switching that off keeps Enter in a
      // field from starting a deletion or opening the documents.
      b->setAutoDefault(false);
      buttons->addWidget(b);
    }
    connect(ster_, &QPushButton::clicked, this, [this] { set_.stergere(); });
    connect(docs_, &QPushButton::clicked, this, [this] { set_.documente(); });
  }
  outer->addLayout(buttons);
  dema->setFocus();
  // These rules change other fields of the record behind the controls, so each is followed by a
  // refresh. Both return true, so neither holds the focus.
  if (!codes) {
    dema->valid = [this] {
      nom::demav(set_.service().article());
      set_.refresh();
      return true;
    };
    cath->valid = [this] {
      nom::caractv(set_.service().article());
      set_.refresh();
      return true;
    };
  }
}

// Runs the service's opening steps before the base class and the controls read anything, because
// those steps set up the record and the mode that the rest depends on. Caption, button states and
// code count follow, and the controls are filled last.
void ArticleForm1::readwh() {
  nom::ArticleService& s = set_.service();
  if (kind_ == FormKind::Qmatst) {
    s.rdwh(0);
    s.qmststp();
  } else {
    s.rdwh(1);
    s.qmfmstp();
  }
  Frm::readwh();
  if (kind_ == FormKind::Qmatfm1) {
    const bool update = s.updatemode();
    setWindowTitle(to_q(nom::article_form_caption(update)));
    const bool on = nom::documents_enabled(set_.windows_env().issqs, update);
    ster_->setEnabled(on);
    docs_->setEnabled(on);
    // On the server the codes are counted at once; locally when the list is first built.
    if (nom::BarCodeList* list = set_.bar_codes(); list && set_.windows_env().issqs)
      list->dorefresh(update ? s.article().number("artnr").to_int64() : -1);
  }
  show_state();
  refresh_controls();
}

// Brings the parts of the window that are not bound to a field into line with the service. It can
// be called at any time and for each kind of form, since controls the form lacks are null and
// skipped.
void ArticleForm1::show_state() {
  nom::ArticleService& s = set_.service();
  if (cutie_) cutie_->setText(to_q(nom::box_caption(s.article().text("unma"))));
  if (lpprob_) lpprob_->setChecked(s.lpprob());
  // The stock-place form is left out: its place box stays enabled whatever the service answers for
  // the article forms.
  if (lopa_ && kind_ != FormKind::Qmatst) lopa_->setEnabled(s.place_enabled());
  if (codbar_) {
    const nom::BarCodeList* list = set_.bar_codes();
    // The normal colour comes from the application's palette and not from the box, whose own
    // palette may still hold the colour set by an earlier call. With no list the box gets that
    // normal colour back.
    const QColor normal = QApplication::palette(codbar_).color(QPalette::Text);
    const nom::Rgb n{normal.red(), normal.green(), normal.blue()};
    const nom::Rgb c = list ? nom::BarCodeList::box_colour(list->nrcb(), n) : n;
    QPalette p = codbar_->palette();
    p.setColor(QPalette::Text, QColor(c.r, c.g, c.b));
    codbar_->setPalette(p);
  }
}

// Notes Esc before the base class handles it, as that may close the window. last_key_ starts at 0,
// so run returns 0 when Esc was not pressed here.
bool ArticleForm1::preview_key(QKeyEvent& e) {
  if (e.key() == Qt::Key_Escape) last_key_ = lib::kKeyEsc;
  return Frm::preview_key(e);
}

// Relies on the order of construction: ContextHolder is the first base, so the context exists when
// Frms receives its address, and env_ and service_ are set before the first window's constructor
// asks for them. form1_ stays null until that window is complete, and the lookups come after it
// because it is their parent.
ArticleFormSet::ArticleFormSet(ArticleWindowsEnv& env, nom::ArticleService& service, FormKind kind)
    : ContextHolder(service, env.session.settings()),
      Frms(with_context(env.form, context_)),
      env_(env),
      service_(service) {
  FormEnv fe = with_context(env.form, context_);
  // The list refers to the code table object, so codes_ is filled first. It is also declared first
  // in the class and is therefore destroyed last.
  if (kind == FormKind::Qmatfm1 && service.env().settings.codbarsdb) {
    codes_.emplace(nom::BarCodesEnv{env.session, env.messages, service.env().server});
    list_.emplace(*codes_, service.article());
  }
  form1_ = &add(std::make_unique<ArticleForm1>(*this, kind, fe, env.parent));
  if (kind == FormKind::Qmatst) {
    add(std::make_unique<PlaceLookup>(fe, env.session, hosts_, "Frmgkqslp", "lopa", "LOC PASTRARE",
                                      form1_))
        .fillarray("", "lopa", "Denumire", 180);
    lookup("Frmgkqslp")->fillarray("", "lp", "Cod", 25);
  } else {
    auto& gr = add(std::make_unique<ArticleLookup>(fe, env.session, hosts_, "Frmgkqgr", "grdic",
                                                   "GRUPA", form1_));
    gr.fillarray("", "den", "Denumire", 180, true);
    gr.fillarray("", "cod", "Cod", 25);
    add(std::make_unique<ArticleLookup>(fe, env.session, hosts_, "Frmgkqum", "unma", "UN.MASURA",
                                        form1_))
        .fillarray("", "unma", "Denumire", 180, true);
    auto& lp = add(std::make_unique<PlaceLookup>(fe, env.session, hosts_, "Frmgkqlp", "lopa",
                                                 "LOC PASTRARE", form1_));
    lp.fillarray("", "lopa", "Denumire", 180);
    lp.fillarray("", "lp", "Cod", 25);
    // One currency lookup serves the three currency boxes. The hooks have no service call for it,
    // because CurrencyBox positions the table and takes the code itself.
    auto& vl = add(std::make_unique<ArticleLookup>(fe, env.session, hosts_, "Frmgkqvl", "valuta",
                                                   "VALUTE", form1_));
    vl.fillarray("", "vta", "Valuta", 50);
    vl.fillarray("", "curs", "Curs", 70);
    vl.keres1nrch = 0;
  }
  register_hooks();
}

ArticleFormSet::~ArticleFormSet() {
  // Puts the lines' relation back if the form set goes while a place lookup still has it removed.
  // The windows belong to the Frms base and still exist at this point. A form set holds one of the
  // two names; the other gives null, which dynamic_cast passes through.
  for (const char* name : {"Frmgkqlp", "Frmgkqslp"})
    if (auto* p = dynamic_cast<PlaceLookup*>(lookup(name))) p->rela_restore();
}

FormEnv ArticleFormSet::with_context(FormEnv env, DataContext& context) {
  env.context = &context;
  return env;
}

// Searches the set's windows by name without regard to case. The cast skips the first window,
// which is not a lookup, and an unknown name gives null.
grid::FrmgK* ArticleFormSet::lookup(std::string_view name) const {
  for (const auto& f : forms()) {
    auto* k = dynamic_cast<grid::FrmgK*>(f.get());
    if (k && rt::ascii_iequal(k->name(), name)) return k;
  }
  return nullptr;
}

// Connects the lookups to the service in three steps: before opening, on a chosen row and after
// closing. Names are lowered before the comparison, so the literals here must be in lower case.
void ArticleFormSet::register_hooks() {
  using nom::LookupMode;
  hosts_.add(kModule, "kbri", [this](grid::HostCall& c) {
    // In this first hook the name is that of the box, while the two later hooks compare the name
    // of the lookup form. "txtLopa28" leads to lksoabl(Before), and "Frmgkqlp" later to
    // lksoabl(Chosen).
    const std::string box = rt::ascii_lower(c.name);
    if (box == "txtden25") service_.grksoabl(LookupMode::Before);
    if (box == "txtunma26") service_.umksoabl(LookupMode::Before);
    if (box == "txtlopa28" || box == "txtlopa4") service_.lksoabl(LookupMode::Before);
    return true;
  });
  hosts_.add(kModule, "kbre", [this](grid::HostCall& c) {
    const std::string form = rt::ascii_lower(c.name);
    if (form == "frmgkqgr") service_.grksoabl(LookupMode::Chosen);
    if (form == "frmgkqum") service_.umksoabl(LookupMode::Chosen);
    if (form == "frmgkqlp" || form == "frmgkqslp") service_.lksoabl(LookupMode::Chosen);
    return true;
  });
  hosts_.add(kModule, "kbrs", [this](grid::HostCall& c) {
    const std::string form = rt::ascii_lower(c.name);
    if (form == "frmgkqum") service_.umksoabl(LookupMode::After);
    // The relation is put back before the refresh, so the controls are read with the lines linked
    // to their places again.
    if (auto* p = dynamic_cast<PlaceLookup*>(lookup(c.name))) p->rela_restore();
    refresh();
    return true;
  });
}

void ArticleFormSet::refresh() {
  form1_->refresh_controls();
  form1_->show_state();
}

void ArticleFormSet::refresh_display() {
  // form1_ is null while the first window is still being built, and a display refresh asked for at
  // that time is simply skipped.
  if (form1_) form1_->show_state();
}

void ArticleFormSet::button(int n) {
  // The service acts first and the window is read again even if it stays open: after a save that
  // does not close the form, the controls show the record as the service left it, ready for the
  // next article.
  service_.qmfmpbv(n);
  refresh();
  if (service_.closing()) form1_->done(QDialog::Accepted);
}

void ArticleFormSet::stergere() {
  const long long artnr = service_.article().number("artnr").to_int64();
  // nom::stergere decides from the messages and the user's level whether to run the callback. With
  // no nm_ster supplied the callback gives false; when the result is false the form stays open and
  // the service is not closed.
  const bool gone = nom::stergere(env_.messages, env_.ulevel, [&] {
    return env_.nm_ster && env_.nm_ster(artnr, false, service_.hali());
  });
  if (!gone) return;
  service_.closeqms();
  form1_->done(QDialog::Accepted);
}

void ArticleFormSet::open_bar_codes() {
  if (!list_ || !service_.updatemode()) return;
  // The rows are read again at each opening, unless changes wait to be saved.
  if (!list_->changed()) list_->dorefresh();
  // The window is modal and works on the same list object, so on return the list already holds the
  // changes. The final refresh brings the bar-code box and its colour up to date.
  list_->position_on_main();
  BarCodeWindow w(*list_, form1_);
  w.show_rows();
  (void)w.exec();
  refresh();
}

void ArticleFormSet::documente() {
  if (!env_.nm_ster) return;
  (void)env_.nm_ster(service_.article().number("artnr").to_int64(), true, service_.hali());
}

// --- the windows the service opens ---------------------------------------------------------

ArticleWindows::ArticleWindows(ArticleWindowsEnv env) : env_(std::move(env)) {}
ArticleWindows::~ArticleWindows() = default;

// open_ points to the set during the modal loop, so that a refresh asked for by the service
// reaches the window. It is cleared before returning because the set is a local variable of the
// caller and is about to go.
int ArticleWindows::run(ArticleFormSet& set) {
  open_ = &set;
  if (on_shown) {
    Frm& f = *set.form1();
    // The hook is copied so that replacing on_shown meanwhile does not affect the queued call.
    // Queued before exec, the call waits for the event loop that exec starts; Qt drops it if the
    // window is destroyed first.
    auto hook = on_shown;
    QMetaObject::invokeMethod(
        &f, [&f, hook] { hook(f); }, Qt::QueuedConnection);
  }
  (void)set.exec();
  open_ = nullptr;
  return set.form1_window().last_key();
}

// The form set lives on the stack for one opening. The key is taken before it is destroyed, and
// its destructor then restores the place relation if needed.
int ArticleWindows::article_form(nom::ArticleService& service, bool codes) {
  ArticleFormSet set(env_, service, codes ? FormKind::Qmatfm1 : FormKind::Qmatfm);
  return run(set);
}

int ArticleWindows::stock_form(nom::ArticleService& service) {
  ArticleFormSet set(env_, service, FormKind::Qmatst);
  return run(set);
}

void ArticleWindows::refresh() {
  // The service may ask for a refresh when no window is open; the request is then ignored.
  if (open_) open_->refresh();
}

}  // namespace ui

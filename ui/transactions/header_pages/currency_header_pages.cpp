/*
 * Lets the user choose a currency, type its rate and fill the other fields of the two pages, with
 * rules_ standing between the controls and the buffers. An edit runs a box's valid handler or a
 * list signal, which passes the value to rules_; the show and refresh methods then paint back what
 * rules_ holds. The primary document's number and date bypass rules_ and go straight to
 * state_.doc. The derived constructors build their boxes first and call refresh last, because
 * refresh dereferences those boxes.
 */
#include "ui/transactions/header_pages/currency_header_pages.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "lib/values/text_helpers.h"
#include "transactions/header/header_pages_supplier.h"
#include "ui/base/controls/cntn.h"
#include "ui/base/display/qt_text.h"
#include "ui/grid/grid_widget/cmb_valuta.h"

namespace ui_tr {
namespace {

rt::Decimal number_of(const rt::Value& v) {
  return !v.is_null() && v.is_number() ? v.number() : rt::Decimal();
}

// caption and tooltip must not be null, since their first character is read. An empty caption
// hides the label; an empty tooltip sets no tips.
ui::Ctb* labelled(QWidget* parent, QHBoxLayout* row, const char* name, const char* caption,
                  const char* tooltip, int width = 80) {
  auto* box = new ui::Ctb(caption, {}, parent);
  box->setObjectName(name);
  if (caption[0] == '\0') box->lbl1->hide();
  if (tooltip[0] != '\0') {
    box->tb1->setToolTip(ui::to_q(tooltip));
    box->tb1->setStatusTip(ui::to_q(tooltip));
  }
  box->tb1->setMinimumWidth(width);
  row->addWidget(box);
  return box;
}

void read_only(ui::Tb* tb) {
  tb->setReadOnly(true);
  tb->setFocusPolicy(Qt::NoFocus);  // skipped by Tab
}

}  // namespace

// State, session and messages are kept as references and must outlive the section.
CurrencyHeaderSection::CurrencyHeaderSection(std::string kind, trans::State& state,
                                             trans::CurrencyLinePages& pages, rt::Session& session,
                                             lib::Messages& messages,
                                             CurrencyHeaderSettings settings, QWidget* parent)
    : QWidget(parent),
      state_(state),
      session_(session),
      messages_(messages),
      settings_(std::move(settings)),
      rules_(std::move(kind), pages, messages) {
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 0, 0, 0);
  row_ = add_row();
  QHBoxLayout* row = row_;
  cmb_valuta_ = new QComboBox(this);
  cmb_valuta_->setObjectName("CmbValuta");
  cmb_valuta_->setEditable(false);
  cmb_valuta_->setFocusPolicy(Qt::ClickFocus);  // skipped by Tab
  // QComboBox has no signal for gaining or losing focus, so eventFilter watches for both.
  cmb_valuta_->installEventFilter(this);
  row->addWidget(cmb_valuta_);
  // Asked of rules_ because the kind parameter has been moved from by now.
  const bool fc = rules_.kind() == "fc";
  ctb_curs_ = labelled(this, row, "ctbCurs", fc ? "Curs:" : "", "curs");
  ctb_curs_->tb1->set_value(rt::Value::numeric(rt::Decimal::from_units(0, 4)));
  // A change made by code shows the selected row's rate as the tooltip too.
  connect(cmb_valuta_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
    // Index -1 becomes nullopt instead of wrapping to a huge size_t. show_currency blocks this
    // signal and therefore sets the tooltip itself.
    cmb_valuta_->setToolTip(ui::to_q(rules_.tooltip(
        index >= 0 ? std::optional<size_t>(static_cast<size_t>(index)) : std::nullopt)));
  });
  // activated fires for a choice by the user and not for setCurrentIndex, so showing the buffer's
  // currency is not taken for a new choice.
  connect(cmb_valuta_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (index >= 0) rules_.choose(static_cast<size_t>(index));
    show_currency();
    show_rate();
  });
  // Both paths show the rate that rules_ holds and return true: with 5.2000 in force, a typed 0 is
  // refused and 5.2000 comes back, while a typed 4.8 shows as 4.8000.
  ctb_curs_->tb1->valid = [this] {
    const rt::Decimal typed = number_of(ctb_curs_->tb1->value());
    if (!rules_.type_rate(typed)) {
      show_rate();  // the previous rate stays
      return true;
    }
    show_rate();
    // to_article may be unset, and calling an empty std::function would throw.
    if (rules_.rate_enter_to_article(ctb_curs_->tb1->lastenter(), settings_.trandd_new) &&
        to_article) {
      to_article();
    }
    return true;
  };
  (void)load_currencies();
}

QHBoxLayout* CurrencyHeaderSection::add_row() {
  auto* row = new QHBoxLayout;
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  return row;
}

bool CurrencyHeaderSection::load_currencies() {
  auto rows = trans::currency_rows(session_, settings_.currency_alias);
  if (!rows) return false;
  rules_.set_rows(*rows);
  const QSignalBlocker quiet(cmb_valuta_);
  cmb_valuta_->clear();
  // Items follow the order of rules_.rows(), so a list index is also a row index; choose, tooltip
  // and shown_row depend on that.
  for (const trans::CurrencyRow& r : rules_.rows())
    cmb_valuta_->addItem(ui::to_q(grid::valuta_item_text({r.vta, r.curs})));
  show_currency();
  return true;
}

// Opening the drop-down also takes the focus from the list, with PopupFocusReason, and is not
// treated as leaving it. The check of the current index keeps -1 out of the cast to size_t. The
// base call returns false, so the list still handles the event itself.
bool CurrencyHeaderSection::eventFilter(QObject* watched, QEvent* e) {
  if (watched == cmb_valuta_) {
    if (e->type() == QEvent::FocusIn) {
      (void)rules_.entered();
      show_currency();
      show_rate();
    } else if (e->type() == QEvent::FocusOut && cmb_valuta_->currentIndex() >= 0 &&
               static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
      // Leaving the list repeats the choice of the row it shows.
      rules_.choose(static_cast<size_t>(cmb_valuta_->currentIndex()));
      show_rate();
    }
  }
  return QWidget::eventFilter(watched, e);
}

// Without a row for the buffer's currency the list stays where it is, and the tooltip describes
// that item. The blocker keeps the currentIndexChanged handler from running as well.
void CurrencyHeaderSection::show_currency() {
  const std::optional<size_t> row = rules_.shown_row();
  const QSignalBlocker quiet(cmb_valuta_);
  if (row) cmb_valuta_->setCurrentIndex(static_cast<int>(*row));
  const int at = cmb_valuta_->currentIndex();
  cmb_valuta_->setToolTip(ui::to_q(
      rules_.tooltip(at >= 0 ? std::optional<size_t>(static_cast<size_t>(at)) : std::nullopt)));
}

void CurrencyHeaderSection::show_rate() {
  ctb_curs_->tb1->set_value(rt::Value::numeric(rules_.rate().rescale(4)));
}

void CurrencyHeaderSection::refresh() {
  show_currency();
  show_rate();
}

CurrencyHeaderFcFields::CurrencyHeaderFcFields(trans::State& state, trans::CurrencyLinePages& pages,
                                               rt::Session& session, lib::Messages& messages,
                                               CurrencyHeaderSettings settings, QWidget* parent)
    : CurrencyHeaderSection("fc", state, pages, session, messages, std::move(settings), parent) {
  clivr_ = delivery_box("ctbkClivr", "Clivr:", "Conditii de livrare", "clivr", 30, 160);
  cert_ = delivery_box("ctbkCert", "Cert:", "certificat", "cert", 15, 100);
  refresh();
}

ui::DeliveryBox* CurrencyHeaderFcFields::delivery_box(const char* name, const char* caption,
                                                      const char* tooltip, const char* column,
                                                      size_t width_of_field, int width) {
  auto* box = new QWidget(this);
  box->setObjectName(name);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new ui::Lbl(ui::to_q(caption), box));
  auto* tb = new ui::DeliveryBox(box);
  tb->setObjectName("Tb1");
  tb->setToolTip(ui::to_q(tooltip));
  tb->setMinimumWidth(width);
  tb->width = width_of_field;
  tb->set_value(rt::Value::character(std::string(width_of_field, ' ')));
  tb->picked = [this, col = std::string(column)](const std::string& v) { rules_.set_text(col, v); };
  // The typed text goes to the buffer; then the box's own check, which opens the lookup
  // after a change.
  tb->valid = [this, tb, col = std::string(column), lookup_check = tb->valid] {
    // Null or non-text input is stored as an empty string, and text without its padding. The
    // buffer is written before lookup_check runs, so a value then picked in the lookup replaces
    // the typed text and not the reverse. lookup_check is the handler the box had before this one.
    const rt::Value& v = tb->value();
    rules_.set_text(col, !v.is_null() && v.is_text() ? lib::trimmed(v.text()) : std::string());
    return lookup_check ? lookup_check() : true;
  };
  row->addWidget(tb);
  row_->addWidget(box);
  return tb;
}

void CurrencyHeaderFcFields::bind_lookups(ui::DeliveryLookup& conditions,
                                          ui::DeliveryLookup& certificates) {
  clivr_->afterinit(conditions);
  cert_->afterinit(certificates);
}

void CurrencyHeaderFcFields::refresh() {
  CurrencyHeaderSection::refresh();
  for (ui::DeliveryBox* box : {clivr_, cert_}) {
    std::string text = rules_.text(box == clivr_ ? "clivr" : "cert");
    // Short text is padded to the field width: EUR1 in the 15-character cert box gets 11 spaces.
    // Longer text is not cut.
    if (text.size() < box->width) text.resize(box->width, ' ');
    box->set_value(rt::Value::character(text));
  }
}

CurrencyHeaderRxFields::CurrencyHeaderRxFields(trans::State& state, trans::CurrencyLinePages& pages,
                                               rt::Session& session, lib::Messages& messages,
                                               CurrencyHeaderSettings settings, QWidget* parent)
    : CurrencyHeaderSection("rx", state, pages, session, messages, std::move(settings), parent) {
  QHBoxLayout* row = row_;
  auto* lbl = new ui::Lbl("DocPr:", this);
  lbl->setObjectName("lblNrdpri_14");
  row->insertWidget(0, lbl);
  nrdp_ = new ui::Tb(this);
  nrdp_->setObjectName("txtNrdp17");
  nrdp_->setStatusTip("documentul primar ");
  nrdp_->set_input_mask(std::string(trans::kNrdpMask));
  nrdp_->set_value(rt::Value::numeric(rt::Decimal::from_units(0, 0)));
  nrdp_->valid = [this] {
    state_.doc.nrdp = number_of(nrdp_->value());
    return true;
  };
  row->insertWidget(1, nrdp_);
  dtdp_ = new ui::Tb(this);
  dtdp_->setObjectName("txtDtdp18");
  dtdp_->set_value(rt::Value::date(rt::Date()));
  dtdp_->valid = [this] {
    const rt::Value& v = dtdp_->value();
    state_.doc.dtdp = !v.is_null() && v.type() == rt::Type::Date ? v.date() : rt::Date();
    return true;
  };
  row->insertWidget(2, dtdp_);
  struct Cost {
    const char* name;
    const char* caption;
    const char* tooltip;
  };
  // Entry i is paired with trans::kImportCosts[i] in the loop below; reordering one without the
  // other would store a cost in the wrong column.
  const Cost costs[] = {{"CtbVam", "vam:", "taxa vamala"},
                        {"CtbTrsp", "trsp:", "transport"},
                        {"CtbServ", "serv:", "taxa servicii"},
                        {"CtbOrta", "orta:", ""}};
  // The costs and the totals stand on a row of their own: one row would be wider than a page.
  row = add_row();
  for (size_t i = 0; i < 4; ++i) {
    costs_[i] = labelled(this, row, costs[i].name, costs[i].caption, costs[i].tooltip, 70);
    ui::Tb* tb = costs_[i]->tb1;
    tb->set_value(rt::Value::numeric(rt::Decimal::from_units(0, 2)));
    // tchelt_ is still null here; the handler reads it through this when it runs. tb and column
    // are copied because they end with the loop pass.
    tb->valid = [this, tb, column = trans::kImportCosts[i]] {
      rules_.set_cost(column, number_of(tb->value()));
      tchelt_->set_value(rt::Value::numeric(rules_.tchelt()));
      return true;
    };
  }
  tchelt_ = new ui::Tb(this);
  tchelt_->setObjectName("tchelt");
  tchelt_->setToolTip("total cheltuieli");
  tchelt_->setStatusTip("total cheltuieli");
  tchelt_->set_picture("999,999.99");
  tchelt_->setMinimumWidth(80);
  read_only(tchelt_);
  row->addWidget(tchelt_);
  total_ = labelled(this, row, "CtbTotal", "total:", "total factura (faptic)");
  total_->tb1->set_value(rt::Value::numeric(rt::Decimal::from_units(0, 2)));
  // A full refresh follows because the difference is computed there: lines of 1000.00 against a
  // stated 999.99 show 0.01.
  total_->tb1->valid = [this] {
    rules_.set_stated_total(number_of(total_->tb1->value()));
    refresh();
    return true;
  };
  dif_ = labelled(this, row, "Ctbdif", "dif:", "");
  read_only(dif_->tb1);
  dif_->tb1->set_value(rt::Value::character(""));
  // Tab follows the page's order, not the order the boxes were made in.
  std::vector<QWidget*> chain = {nrdp_, dtdp_, ctb_curs_->tb1};
  for (ui::Ctb* cost : costs_) chain.push_back(cost->tb1);
  chain.push_back(total_->tb1);
  // Links neighbours in pairs, eight boxes by seven calls. tchelt_ and dif_ are left out since
  // they take no focus.
  for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
  // lines_total is not set yet, so this first pass hands rules_ a default Decimal; a later refresh
  // uses the callback.
  refresh();
}

// An unknown column gives nullptr, so callers must check unless the name is certain.
ui::Ctb* CurrencyHeaderRxFields::cost_box(std::string_view column) const {
  for (size_t i = 0; i < 4; ++i)
    if (trans::kImportCosts[i] == column) return costs_[i];
  return nullptr;
}

void CurrencyHeaderRxFields::refresh() {
  CurrencyHeaderSection::refresh();
  nrdp_->set_value(rt::Value::numeric(state_.doc.nrdp));
  dtdp_->set_value(rt::Value::date(state_.doc.dtdp));
  for (size_t i = 0; i < 4; ++i)
    costs_[i]->tb1->set_value(rt::Value::numeric(rules_.cost(trans::kImportCosts[i]).rescale(2)));
  rules_.costs_read();
  tchelt_->set_value(rt::Value::numeric(rules_.tchelt()));
  const rt::Value stated = rules_.stated_total();
  if (!stated.is_null() && stated.is_number())
    total_->tb1->set_value(rt::Value::numeric(stated.number().rescale(2)));
  // When rules_ has no difference to give, for example because the stated total is not a number,
  // the box keeps its earlier content.
  rules_.refresh(lines_total ? lines_total() : rt::Decimal());
  if (rules_.difference()) dif_->tb1->set_value(rt::Value::numeric(*rules_.difference()));
}

}  // namespace ui_tr

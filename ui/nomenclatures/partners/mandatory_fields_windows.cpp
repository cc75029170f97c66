/*
 * Shows two dialogs about the client fields an invoice may require. The first edits the options:
 * its choices go back into the caller's options and to disk in done(), whichever way it closes,
 * while callbacks switch the invoice option and refresh the calling window. The second is laid out
 * from a computed layout, reads the client's row through a getter, and on its button converts what
 * was typed by the type of the present value and hands it to the setter. Nothing reaches the row
 * until the last box has been read.
 */
#include "ui/nomenclatures/partners/mandatory_fields_windows.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "lib/values/text_helpers.h"
#include "ui/base/display/qt_text.h"

namespace ui {

namespace {

// No maximise or minimise hint is among them, while the close button stays.
constexpr Qt::WindowFlags kNoMaxMin =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// "dd.mm.yyyy", or blank for the empty date.
std::optional<rt::Date> read_date(const std::string& text) {
  // A blank text, or just the dots of an unfilled date, gives the empty date; nullopt is kept for
  // text that is no date.
  const std::string t = lib::trimmed(text);
  if (t.empty() || t == ".  ." || t == "  .  .") return rt::Date();
  int d = 0, m = 0, y = 0;
  char tail = 0;
  // The extra %c catches trailing text: "31.01.2026x" converts four items and "31.01" two, and
  // both are refused. Whether the day exists is left to from_ymd().
  if (std::sscanf(t.c_str(), "%d.%d.%d%c", &d, &m, &y, &tail) != 3) return std::nullopt;
  return rt::Date::from_ymd(y, m, d);
}

// The digits 20260131 become "31.01.2026".
std::string show_date(const rt::Date& d) {
  if (d.is_empty()) return {};
  const std::string s = d.dtos();  // yyyymmdd
  return s.substr(6, 2) + "." + s.substr(4, 2) + "." + s.substr(0, 4);
}

}  // namespace

// Keeps a reference to the options, which must outlive the window.
InfocliWindow::InfocliWindow(nom::IclOptions& options, InfocliDeps deps, QWidget* parent)
    : QDialog(parent, kNoMaxMin), options_(options), deps_(std::move(deps)) {
  setObjectName("infocli");
  setWindowTitle(caption(kInfocliTitle));
  auto* column = new QVBoxLayout(this);
  for (const auto& f : nom::mandatory_fields()) {
    auto* box = new QCheckBox(to_q(f.label), this);
    box->setObjectName(to_q(f.option));
    box->setChecked(options_.is_on(f.option));
    column->addWidget(box);
    // Keyed by option name, so that done() can put the state back under the same key.
    boxes_[std::string(f.option)] = box;
  }
  wo_ = new QCheckBox(to_q(nom::kIclWoLabel), this);
  wo_->setObjectName("icl_wo");
  wo_->setChecked(options_.wo);
  column->addWidget(wo_);
  ctr_ = new QLineEdit(to_q(options_.ctr), this);
  ctr_->setObjectName("icl_ctr");
  ctr_->setToolTip(to_q(nom::kIclCtrTip));
  column->addWidget(ctr_);
  auto* group = new QWidget(this);
  group->setObjectName("iclipb");
  group->setToolTip(to_q(kInfocliGroupTip));
  auto* row = new QHBoxLayout(group);
  auto* ok = new QPushButton("Ok", group);
  ok->setObjectName("ok");
  ok->setToolTip("[x] info clienti");
  auto* cancel = new QPushButton("Renunta", group);
  cancel->setObjectName("renunta");
  cancel->setToolTip("[  ] info clienti");
  row->addWidget(ok);
  row->addWidget(cancel);
  column->addWidget(group);
  connect(ok, &QPushButton::clicked, this, [this] { iclipbv(1); });
  connect(cancel, &QPushButton::clicked, this, [this] { iclipbv(2); });
}

void InfocliWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Qt sends a show event at every new display; without this guard a later one would switch the
  // invoice option on again.
  if (shown_) return;
  shown_ = true;
  if (deps_.set_icli) deps_.set_icli(true);
  if (deps_.refresh) deps_.refresh();
}

// The switch is set before the window closes, because done() refreshes the caller, which must find
// the new state.
void InfocliWindow::iclipbv(int pb) {
  if (deps_.set_icli) deps_.set_icli(pb == 1);
  if (pb == 1) {
    accept();
  } else {
    reject();
  }
}

// Ok, Renunta, Esc and the close box all end here, so Renunta keeps the edited choices too. A
// failed write is only reported: the options in memory hold the choices and the window still
// closes.
void InfocliWindow::done(int r) {
  for (const auto& [name, box] : boxes_) options_.on[name] = box->isChecked();
  options_.wo = wo_->isChecked();
  options_.ctr = lib::trimmed(from_q(ctr_->text()));
  if (auto st = nom::write_icl(options_, deps_.dpath); !st.is_ok() && deps_.messages)
    deps_.messages->warn(st.error().message);
  if (deps_.refresh) deps_.refresh();
  QDialog::done(r);
}

void infocli(nom::IclOptions& options, InfocliDeps deps, QWidget* parent) {
  InfocliWindow w(options, std::move(deps), parent);
  w.exec();
}

// The probe button is never shown; it is there to measure the size Qt gives a button with this
// caption.
nom::AskMetrics ask_metrics(const QWidget& w) {
  const QFontMetrics fm(w.font());
  nom::AskMetrics m;
  m.font_height = fm.height();
  m.avg_char_width = fm.averageCharWidth();
  const QPushButton probe(to_q(nom::kAskOk));
  m.button_height = probe.sizeHint().height();
  m.button_width = probe.sizeHint().width();
  return m;
}

FchicliWindow::FchicliWindow(const nom::AskLayout& layout, ClientRow client,
                             lib::Messages& messages, QWidget* parent)
    : QDialog(parent, kNoMaxMin), client_(std::move(client)), messages_(messages) {
  setObjectName("fchicli");
  setWindowTitle(caption(layout.caption));
  setFixedSize(layout.width, layout.height);
  // A fifth more than the font height, cut to whole pixels: 16 gives 19.
  const int row_height = static_cast<int>(fontMetrics().height() * 1.2);
  for (const auto& r : layout.rows) {
    auto* label = new QLabel(to_q(r.label), this);
    label->setObjectName(to_q("lbl_" + r.field));
    label->setGeometry(r.label_left, r.top, r.label_width, row_height);
    auto* box = new QLineEdit(this);
    box->setObjectName(to_q("txt_" + r.field));
    box->setGeometry(r.box_left, r.top, r.box_width, row_height);
    // Without a getter the value is a default one and the box stays empty.
    const rt::Value v = client_.get ? client_.get(r.field) : rt::Value();
    if (v.is_text()) {
      box->setText(to_q(lib::trimmed(v.text())));
    } else if (v.is_number()) {
      box->setText(to_q(v.number().to_string()));
    } else if (v.type() == rt::Type::Date) {
      box->setText(to_q(show_date(v.date())));
    }
    captions_[r.field] = r.label;
    boxes_.emplace_back(r.field, box);
  }
  auto* ok = new QPushButton(to_q(nom::kAskOk), this);
  ok->setObjectName("ok");
  // The height runs from the button's top to 4 pixels above the window's bottom.
  ok->setGeometry(layout.button_left, layout.button_top, ask_metrics(*this).button_width,
                  layout.height - layout.button_top - 4);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] {
    if (take()) accept();
  });
}

// Works in two passes, converting first and writing after, so a wrong third box leaves the first
// two fields unwritten as well. The type comes from the row's present value, not from the text.
bool FchicliWindow::take() {
  std::vector<std::pair<std::string, rt::Value>> values;
  for (const auto& [field, box] : boxes_) {
    const std::string typed = from_q(box->text());
    const rt::Value old = client_.get ? client_.get(field) : rt::Value();
    if (old.is_number()) {
      const std::string t = lib::trimmed(typed);
      // An emptied number box counts as 0, not as an error.
      auto d = t.empty() ? std::optional<rt::Decimal>(rt::Decimal(0)) : rt::Decimal::parse(t);
      if (!d) {
        messages_.warn("Numar gresit la " + captions_[field] + " " + t);
        return false;
      }
      values.emplace_back(field, rt::Value::numeric(*d));
    } else if (old.type() == rt::Type::Date) {
      auto d = read_date(typed);
      if (!d) {
        messages_.warn("Data gresita la " + captions_[field] + " " + typed);
        return false;
      }
      values.emplace_back(field, rt::Value::date(*d));
    } else {
      values.emplace_back(field, rt::Value::character(typed));
    }
  }
  if (client_.set)
    for (auto& [field, v] : values) client_.set(field, std::move(v));
  return true;
}

}  // namespace ui

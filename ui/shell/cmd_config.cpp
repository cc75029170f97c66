#include "ui/shell/cmd_config.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"

namespace ui {
namespace {

std::string trimmed(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

std::string without_trailing_comma(std::string s) {
  if (!s.empty() && s.back() == ',') s.pop_back();
  return s;
}

std::string label_text(std::string_view name) {
  std::string s(name);
  if (!s.empty()) s[0] = rt::ascii_upper(s[0]);
  return s + ":";
}

bool listed(const std::vector<std::string>& names, std::string_view name) {
  const std::string n = rt::ascii_lower(name);
  for (const std::string& x : names)
    if (rt::ascii_lower(x) == n) return true;
  return false;
}

}  // namespace

std::vector<std::string> comma_items(std::string_view list) {
  std::vector<std::string> out;
  size_t from = 0;
  while (from <= list.size()) {
    const size_t comma = list.find(',', from);
    const size_t end = comma == std::string_view::npos ? list.size() : comma;
    std::string item = trimmed(list.substr(from, end - from));
    if (!item.empty()) out.push_back(std::move(item));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  return out;
}

FrmSettings::FrmSettings(FormEnv env, lib::PropertyRegistry& copies, std::string sname,
                         const std::string& settings_list, const std::string& descr_list,
                         std::string xmlfile, std::string xmlpath, std::string_view sdescr,
                         QWidget* parent)
    : Frm(std::move(env), parent),
      copies_(copies),
      settings_(copies, lib::SettingsPlace{std::move(xmlfile), std::move(xmlpath), {}, {}, false}) {
  setObjectName(QString::fromStdString(sname));
  setWindowTitle(to_q("CONFIGURARE " + rt::ascii_upper(sdescr)));
  set_kind(Kind::Modeless);
  const std::vector<std::string> names = comma_items(settings_list);
  const std::vector<std::string> descrs = comma_items(descr_list);
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  outer->addLayout(form);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const auto kind = copies_.kind(name);
    if (!kind) continue;
    settings_.keep(name);
    auto* l = new QLabel(to_q(label_text(name)), this);
    QWidget* f = nullptr;
    if (*kind == lib::PropKind::Logical) {
      auto* c = new QCheckBox(this);
      QObject::connect(c, &QCheckBox::toggled, this,
                       [this, name](bool on) { (void)copies_.set(name, rt::Value::logical(on)); });
      f = c;
    } else {
      auto* t = new QLineEdit(this);
      QObject::connect(t, &QLineEdit::textEdited, this, [this, name, kind](const QString& q) {
        const std::string text = from_q(q);
        if (*kind == lib::PropKind::Text) {
          (void)copies_.set(name, rt::Value::character(text));
        } else if (auto d = rt::Decimal::parse(trimmed(text))) {
          (void)copies_.set(name, rt::Value::numeric(*d));
        }
      });
      f = t;
    }
    f->setObjectName(QString::fromStdString(name));
    if (i < descrs.size()) f->setToolTip(to_q(descrs[i]));
    form->addRow(l, f);
    fields_[rt::ascii_lower(name)] = f;
    labels_[rt::ascii_lower(name)] = l;
    order_.push_back(f);
  }
  auto* buttons = new QHBoxLayout();
  save_ = new Cmd(this);
  save_->setObjectName("salvare");
  save_->setText("Salvare");
  ok_ = new Cmd(this);
  ok_->setObjectName("ok");
  ok_->setText("Ok");
  buttons->addWidget(save_);
  buttons->addWidget(ok_);
  outer->addLayout(buttons);
  QObject::connect(save_, &QAbstractButton::clicked, this, [this] {
    if (messages()) (void)settings_.save(*messages());
    hide();
  });
  QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { hide(); });
  settings_.check();
  show_values();
}

QWidget* FrmSettings::field(std::string_view name) const {
  auto it = fields_.find(rt::ascii_lower(name));
  return it == fields_.end() ? nullptr : it->second;
}

QLabel* FrmSettings::label(std::string_view name) const {
  auto it = labels_.find(rt::ascii_lower(name));
  return it == labels_.end() ? nullptr : it->second;
}

void FrmSettings::show_values() {
  for (const auto& [name, f] : fields_) {
    const rt::Value v = copies_.get(name);
    if (auto* c = dynamic_cast<QCheckBox*>(f)) {
      const QSignalBlocker quiet(c);
      c->setChecked(v.type() == rt::Type::Logical && v.logical());
    } else if (auto* t = dynamic_cast<QLineEdit*>(f)) {
      t->setText(to_q(v.is_text() ? v.text() : v.is_number() ? v.number().to_string() : ""));
    }
  }
}

CmdConfig::CmdConfig(FormEnv env, std::function<ConfigGlobal*(std::string_view)> find_global,
                     QWidget* parent)
    : Cmd(parent), env_(std::move(env)), find_global_(std::move(find_global)) {
  setObjectName("cmd_config");
  setText("&Config");
  QObject::connect(this, &QAbstractButton::clicked, this, [this] { toggle(); });
}

CmdConfig::~CmdConfig() { writetoglobal(); }

void CmdConfig::listfromglobal() {
  ConfigGlobal* g = find_global_ && !global.empty() ? find_global_(global) : nullptr;
  if (!g) return;
  settings_list = without_trailing_comma(g->settings_list);
  descr_list = without_trailing_comma(g->descr_list);
  xmlpath = g->osettings.xmlpath();
  xmlfile = g->osettings.xmlfile();
}

void CmdConfig::init() {
  if (dospeci1)
    dospeci1(*this);
  else
    listfromglobal();
  ConfigGlobal* g = find_global_ && !global.empty() ? find_global_(global) : nullptr;
  if (!g || comma_items(settings_list).empty()) return;
  for (const std::string& name : comma_items(settings_list))
    if (g->props.has(name)) copies_.add(name, g->props.get(name));
  frmcfg_ = std::make_unique<FrmSettings>(env_, copies_, sname, settings_list, descr_list, xmlfile,
                                          xmlpath, sdescr);
  frmcfg_->hide();
  if (dospeci2) dospeci2(*frmcfg_);
}

void CmdConfig::toggle() {
  if (!frmcfg_) return;
  if (frmcfg_->isVisible()) {
    frmcfg_->hide();
    return;
  }
  frmcfg_->show();
  frmcfg_->raise();
  frmcfg_->activateWindow();
  if (QWidget* f = frmcfg_->first_field()) f->setFocus();
}

void CmdConfig::writetoglobal() {
  if (written_) return;
  written_ = true;
  ConfigGlobal* g = find_global_ && !global.empty() ? find_global_(global) : nullptr;
  if (!g) return;
  const std::vector<std::string> names = comma_items(settings_list);
  for (const std::string& name : g->props.names())
    if (listed(names, name) && copies_.has(name)) (void)g->props.set(name, copies_.get(name));
}

}  // namespace ui

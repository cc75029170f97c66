#include "ui/base/controls/cedb.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>
#include <cctype>

#include "ui/base/controls/chk.h"
#include "ui/base/controls/edb.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/display/value_text.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/tb.h"

namespace ui {
namespace {

bool is_name(std::string_view part) {
  if (part.empty()) return false;
  unsigned char first = static_cast<unsigned char>(part[0]);
  if (!std::isalpha(first) && first != '_') return false;
  for (char c : part) {
    unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && u != '_') return false;
  }
  return true;
}

}  // namespace

Cedb::Cedb(QWidget* parent) : Cntn(parent) {
  auto* layout = child<QHBoxLayout>(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  tb1 = child<Tb>(this);
  tb1->setObjectName("tb1");
  tb1->setReadOnly(true);
  tb1->setFocusPolicy(Qt::NoFocus);
  tb1->saveoldvalue = false;
  edb1 = child<Edb>(this);
  edb1->setObjectName("edb1");
  edb1->saveoldvalue = true;
  chkf = child<Chk>(this);
  chkf->setObjectName("chkf");
  chkf->setText(QString());
  chkf->hide();
  cmds = child<QToolButton>(this);
  cmds->setObjectName("cmds");
  cmds->setFocusPolicy(Qt::NoFocus);
  cmds->hide();
  layout->addWidget(tb1);
  layout->addWidget(edb1, 1);
  layout->addWidget(chkf);
  layout->addWidget(cmds);
  const QColor designed = tb1->palette().color(QPalette::Text);
  tbforecolorlf = rgb(designed.red(), designed.green(), designed.blue());
  tbforecolorgf = col_add(tbforecolorlf, -60);
  for (QWidget* w : {static_cast<QWidget*>(edb1), static_cast<QWidget*>(chkf)})
    w->installEventFilter(this);
}

Cedb::~Cedb() {
  for (QWidget* w : {static_cast<QWidget*>(edb1), static_cast<QWidget*>(chkf)})
    w->removeEventFilter(this);
}

bool Cedb::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn) show_caption_colour(tbforecolorgf);
  if (e->type() == QEvent::FocusOut) show_caption_colour(tbforecolorlf);
  return Cntn::eventFilter(watched, e);
}

void Cedb::show_caption_colour(Colour c) {
  QPalette p = tb1->palette();
  p.setColor(QPalette::Text, QColor(nc2rgb(c, 1), nc2rgb(c, 2), nc2rgb(c, 3)));
  tb1->setPalette(p);
}

Colour Cedb::caption_colour() const {
  const QColor c = tb1->palette().color(QPalette::Text);
  return rgb(c.red(), c.green(), c.blue());
}

void Cedb::set_tbforecolor(Colour c) {
  tbforecolorlf = c;
  tbforecolorgf = col_add(c, -60);
  show_caption_colour(tbforecolorgf);
}

void Cedb::set_edforecolor(Colour c) {
  edb1->lf_text_offset = 40;
  edb1->dforecolor = col_add(c, 111);
  edb1->set_colours(c, edb1->backcolorgf);
}

bool Cedb::is_expression(const std::string& v) {
  size_t b = v.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  std::string_view t(v);
  t = t.substr(b, v.find_last_not_of(' ') - b + 1);
  if (t.find(' ') != std::string_view::npos) return true;
  size_t dot = t.find('.');
  if (dot == std::string_view::npos) return !is_name(t);
  if (t.find('.', dot + 1) != std::string_view::npos) return true;
  return !is_name(t.substr(0, dot)) || !is_name(t.substr(dot + 1));
}

void Cedb::set_cs(const std::string& v) {
  if (is_expression(v)) say_ = true;
  if (!say_) edb1->set_control_source(v);
  cs_ = v;
}

void Cedb::set_maxchar(int n) { edb1->maxchar = n; }
int Cedb::maxchar() const { return edb1->maxchar; }

void Cedb::set_filtericon(bool on) {
  filtericon_ = on;
  chkf->setVisible(on);
}

void Cedb::set_nexticon(bool on) {
  nexticon_ = on;
  cmds->setVisible(on);
}

void Cedb::refresh() {
  tb1->refresh();
  if (!say_) {
    edb1->refresh();
    return;
  }
  Frm* f = form_of(this);
  std::string text;
  if (f && f->context()) {
    if (auto b = f->context()->bind(cs_)) {
      if (auto v = (*b)->read()) text = display_text(*v, f->context()->settings());
    }
  }
  edb1->setPlainText(to_q(text));
}

}  // namespace ui

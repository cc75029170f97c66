/*
 * Shows the four stock-issue options as check boxes over conf_, which holds the values and decides
 * about changes. A click on a box goes to conf_.change(), and shown() then repaints the boxes and
 * marks from conf_, so a change of one option that moves another is seen at once. The buttons of
 * pair_ store conf_'s answer in mode_ before they close the dialog, and run() hands that answer to
 * the caller.
 */
#include "ui/flows/autoissue/conf_cout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/base/controls/chk.h"
#include "ui/base/controls/cmg.h"

namespace ui {

ConfCoutDialog::ConfCoutDialog(flows::ConfCoutHost& host, lib::Messages& messages,
                               const std::string& user, QWidget* parent)
    : QDialog(parent), conf_(host, messages, user) {
  setObjectName("conf_cout");
  setModal(true);
  setWindowTitle(QString::fromLatin1(conf_.caption().c_str()));
  auto* box = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  for (int i = 0; i < 4; ++i) {
    auto* m = new QLabel(QString::number(i), this);
    m->setObjectName(QString("lbl%1").arg(i));
    auto* o = new Chk(this);
    o->setObjectName(QString("Chk%1").arg(i));
    o->setText(QString::fromLatin1(flows::kConfCoutOptions[static_cast<size_t>(i)]));
    o->hidecaption = false;
    if (i >= 2)
      o->setToolTip(QString::fromLatin1(flows::kConfCoutTooltip.data(),
                                        static_cast<int>(flows::kConfCoutTooltip.size())));
    // When clicked arrives the box has already toggled, so its value is what the user wants, while
    // change() answers what stands after its own questions. The answer is written back because it
    // can differ from the wish.
    connect(o, &QCheckBox::clicked, this, [this, i, o] {
      const bool wanted = o->value().type() == rt::Type::Logical && o->value().logical();
      const bool now = conf_.change(i, wanted, o->lastenter());
      o->set_value(rt::Value::logical(now));
      shown();
    });
    marks_[static_cast<size_t>(i)] = m;
    options_[static_cast<size_t>(i)] = o;
    grid->addWidget(m, i, 0);
    grid->addWidget(o, i, 1);
  }
  box->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  pair_ = cmg2(this);
  pair_->ends_window = 0;
  pair_->on_click = [this](int n) {
    if (n == 1) {
      mode_ = conf_.ok();
      accept();
    } else {
      mode_ = conf_.renunta();
      reject();
    }
  };
  implicit_ = new QPushButton("&Implicit", this);
  implicit_->setObjectName("CmImplicit");
  implicit_->setAutoDefault(false);
  connect(implicit_, &QPushButton::clicked, this, [this] {
    conf_.implicit();
    shown();
  });
  buttons->addWidget(pair_);
  buttons->addWidget(implicit_);
  box->addLayout(buttons);
  shown();
}

QPushButton* ConfCoutDialog::ok() const { return pair_->button(1); }
QPushButton* ConfCoutDialog::renunta() const { return pair_->button(2); }

int ConfCoutDialog::run() {
  // Esc and the window's close button end exec() without passing through on_click, so mode_ must
  // already be 0 here; otherwise a second run() could answer the mode of the first.
  mode_ = 0;
  exec();
  return mode_;
}

void ConfCoutDialog::shown() {
  for (int i = 0; i < 4; ++i) {
    Chk* o = options_[static_cast<size_t>(i)];
    o->set_value(rt::Value::logical(conf_.value(i)));
    QLabel* m = marks_[static_cast<size_t>(i)];
    QPalette p = m->palette();
    p.setColor(QPalette::WindowText, conf_.mark_red(i) ? QColor(255, 0, 0) : QColor(0, 0, 0));
    m->setPalette(p);
  }
}

}  // namespace ui

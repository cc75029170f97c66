/*
 * Shows the reindex choice as check boxes and passes each click on to it. The choice object holds
 * the state and the boxes only mirror it: after a click they are all redrawn from it. It is
 * created in readwh(), so until then choice() is null and clicks do nothing.
 */
#include "ui/structure/reindex_window.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "runtime/value/ascii.h"

namespace ui {

namespace {
// Boxes fill a column of 15 from top to bottom, then the next one: box 17, counted from 0, lands
// in row 2 of column 1.
constexpr int kRows = 15;
}

ReindexWindow::ReindexWindow(FormEnv env, std::string dpath, std::string ppath, QWidget* parent)
    : Frm(std::move(env), parent), dpath_(std::move(dpath)), ppath_(std::move(ppath)) {
  setObjectName("reindex");
  setWindowTitle("REINDEXARE");
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  outer->addLayout(grid);
  int n = 0;
  for (const std::string& caption : sql::reindex_window_tables()) {
    auto* b = new Chk(this);
    b->setObjectName(QString::fromStdString("ri_" + rt::ascii_lower(caption)));
    b->setText(QString::fromStdString(caption));
    b->hidecaption = false;
    b->nopchange = true;
    grid->addWidget(b, n % kRows, n / kRows);
    boxes_.push_back(b);
    ++n;
  }
  all_ = new Chk(this);
  all_->setObjectName("all");
  all_->setText("ALL");
  all_->hidecaption = false;
  all_->nopchange = true;
  ok_ = new Cmd(this);
  ok_->setText("OK");
  outer->addWidget(all_);
  outer->addWidget(ok_);
  QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { release(); });
  QObject::connect(all_, &QAbstractButton::clicked, this, [this] {
    if (!choice_) return;
    choice_->set_all(all_->value().type() == rt::Type::Logical && all_->value().logical());
    show_boxes();
  });
  // The index i is shared: boxes_, reindex_window_tables() and the choice's boxes() must keep the
  // same order.
  for (size_t i = 0; i < boxes_.size(); ++i) {
    QObject::connect(boxes_[i], &QAbstractButton::clicked, this, [this, i] {
      if (!choice_) return;
      const rt::Value& v = boxes_[i]->value();
      (void)choice_->set(choice_->boxes()[i].table, v.type() == rt::Type::Logical && v.logical());
      // Redrawing undoes a tick the choice did not accept, as on a missing table.
      show_boxes();
    });
  }
}

Chk* ReindexWindow::box(std::string_view table) const {
  for (size_t i = 0; i < boxes_.size(); ++i)
    if (rt::ascii_iequal(sql::reindex_window_tables()[i], table)) return boxes_[i];
  return nullptr;
}

void ReindexWindow::readwh() {
  Frm::readwh();
  // Must come before show_boxes(), which uses choice_ without a check.
  choice_ = std::make_unique<sql::ReindexChoice>(dpath_, ppath_);
  all_->set_value(rt::Value::logical(choice_->all()));
  show_boxes();
}

void ReindexWindow::show_boxes() {
  for (size_t i = 0; i < boxes_.size(); ++i) {
    const sql::ReindexBox& b = choice_->boxes()[i];
    Chk* c = boxes_[i];
    c->setText(QString::fromStdString(b.caption));
    QFont f = c->font();
    f.setBold(b.bold);
    c->setFont(f);
    QPalette p = c->palette();
    // The normal colour is set as well as the grey, so a box that is no longer missing loses its
    // grey.
    p.setColor(QPalette::WindowText,
               b.grey ? QColor(128, 128, 128) : palette().color(QPalette::WindowText));
    c->setPalette(p);
    c->set_value(rt::Value::logical(b.chosen));
  }
}

}  // namespace ui

/*
 * Lets the user choose and order the grouping criteria of a list. Selecting, clicking or moving
 * rows makes the filter object run grx_check, and selected_labels gives the chosen labels from top
 * to bottom. The object and the container point to each other from afterinit until the destructor.
 */
#include "ui/lists/cntn_grupare.h"

#include <QVBoxLayout>

#include "lists/flt/flt_module.h"
#include "ui/base/display/qt_text.h"

namespace ui {

CntnGrupare::CntnGrupare(lists::Flt& o, QWidget* parent) : Cntn(parent), o_(o) {
  setObjectName("cntn_grupare");
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  auto* lay = new QVBoxLayout(this);
  auto* title = new Lbl("CRITERII DE GRUPARE", this);
  title->setObjectName("lbl1");
  lay->addWidget(title);
  lst1_ = new QListWidget(this);
  lst1_->setObjectName("lst1");
  lst1_->addItems({"loc pastrare", "grupa"});
  lst1_->setSelectionMode(QAbstractItemView::MultiSelection);
  lst1_->setDragDropMode(QAbstractItemView::InternalMove);
  lst1_->setDefaultDropAction(Qt::MoveAction);
  lst1_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The height fits the rows exactly: with rows of 18 pixels and a frame of 1, two rows give 18 *
  // 2 + 2 * 1 = 38.
  lst1_->setFixedHeight(lst1_->sizeHintForRow(0) * lst1_->count() + 2 * lst1_->frameWidth());
  lst1_->clearSelection();
  lay->addWidget(lst1_);
  cmd1_ = new QPushButton("ok", this);
  cmd1_->setObjectName("cmd1");
  cmd1_->setEnabled(false);
  cmd1_->hide();
  connect(cmd1_, &QPushButton::clicked, this, [this] { cmd1_click(); });
  // The signals are connected after the rows are added, so filling the list does not run the
  // check. One action may raise several of them, so grx_check must bear being repeated.
  const auto check = [this] { o_.grx_check(); };
  connect(lst1_, &QListWidget::itemSelectionChanged, this, check);
  connect(lst1_, &QListWidget::itemClicked, this, check);
  connect(lst1_->model(), &QAbstractItemModel::rowsMoved, this, check);
  connect(lst1_->model(), &QAbstractItemModel::rowsInserted, this, check);
  lists::afterinit(o_, *this);
}

CntnGrupare::~CntnGrupare() {
  // A container attached later is left in place.
  if (o_.c_grp == this) o_.c_grp = nullptr;
}

// Walks the rows by position because selectedItems promises no order, and the order decides the
// grouping: with "grupa" dragged to the top it comes first.
std::vector<std::string> CntnGrupare::selected_labels() const {
  std::vector<std::string> out;
  for (int i = 0; i < lst1_->count(); ++i)
    if (lst1_->item(i)->isSelected()) out.push_back(from_q(lst1_->item(i)->text()));
  return out;
}

void CntnGrupare::cmd1_click() {
  lst1_->setFocus();
  o_.hrefr();
}

}  // namespace ui

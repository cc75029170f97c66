#include "ui/lists/flt_browse.h"

#include <QApplication>
#include <QTimer>

namespace ui {

FltBrowse::~FltBrowse() = default;

bool FltBrowse::browker(const lists::PickerBrowse& b) {
  if (b.preference == "bklis") (void)session_.select("fma");
  grid::Wbr1 w(env_, session_, hosts_);
  if (!query_folder.empty()) w.query().set_folder(query_folder);
  w.p.title = b.title;
  if (!w.init()) return false;
  w.close_on_enter = true;
  rt::WorkArea* area = session_.current();
  const int32_t at = area && !area->eof() ? area->recno() : 0;
  QTimer::singleShot(0, &w, [&w, at] {
    w.rn = at;
    w.poz("go");
  });
  return w.show_modal();
}

void FltBrowse::bronw() {
  materiale_ = std::make_unique<grid::Wbr1>(env_, session_, hosts_, std::string(), "wbr_materiale");
  if (!query_folder.empty()) materiale_->query().set_folder(query_folder);
  materiale_->p.title = "Materiale";
  if (!materiale_->init()) {
    materiale_.reset();
    return;
  }
  materiale_->set_kind(Frm::Kind::TopLevel);
  materiale_->show();
  // Its rows show at once, without waiting for the activation that broshow gives back.
  if (!materiale_->model()) materiale_->grdrepair();
}

void FltBrowse::broshow() {
  QPointer<QWidget> before = QApplication::activeWindow();
  if (!materiale_) {
    bronw();
  } else {
    (void)materiale_->dorefresh();
    materiale_->show();
  }
  if (before && before != materiale_.get()) before->activateWindow();
}

void FltBrowse::attach(lists::TextFilter& f) {
  f.browse = [this](const lists::PickerBrowse& b) { return browker(b); };
  f.show_table = [this] { broshow(); };
}

}  // namespace ui

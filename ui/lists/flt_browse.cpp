#include "ui/lists/flt_browse.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"
#include "ui/lists/typeahead_browse.h"

namespace ui {

FltBrowse::~FltBrowse() = default;

bool FltBrowse::browker(const lists::PickerBrowse& b) {
  if (b.preference == "bklis") (void)session_.select("fma");
  rt::WorkArea* area = session_.current();
  data::SearchState search;
  data::KeyBindings keys;
  if (b.lbuf > 0) {
    search = data::start_search(b.lbuf, rt::ascii_upper(b.start));
    data::ugronkey(search, keys);
    data::bind_search_exits(keys, user_type);
  } else {
    keys["ENTER"] = "close";
    keys["RIGHTMOUSE"] = "close";
  }
  TypeaheadBrowse w(env_, session_, hosts_, {}, search, keys);
  if (!query_folder.empty()) w.query().set_folder(query_folder);
  w.p.title = b.title;
  if (!w.init()) return false;
  w.close_on_enter = true;
  QPointer<QLineEdit> field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  const QString former = field ? field->text() : QString();
  w.set_seek([this, area, field, &w](const std::string& key) {
    // The text as typed, without the blanks that pad it to the search length: a key shorter
    // than the order's is sought as far as it reaches.
    const std::string typed = key.substr(0, key.find_last_not_of(' ') + 1);
    if (field) field->setText(to_q(typed));
    if (!area) return;
    rt::Settings& st = session_.settings();
    const bool near = st.near;
    st.near = true;
    (void)area->seek(rt::Value::character(typed));
    st.near = near;
    // Past the last row the browse stays on the last one.
    if (area->eof()) (void)area->go_bottom();
    w.grd1().sync_to_pointer();
  });
  const int32_t at = area && !area->eof() ? area->recno() : 0;
  QTimer::singleShot(0, &w, [&w, at] {
    w.rn = at;
    w.poz("go");
  });
  const bool chosen = w.show_modal();
  if (field && b.lbuf > 0) field->setText(former);
  return chosen;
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

// ui::CntnFlt (`cntn_flt`): the "FILTRE" block of the listing windows. It holds no rule of its
// own: its boxes, ticks and options show the properties of the host's filter object `o`
// (lists::Flt) and hand every change to it.
//
// Members: the three lookup rows Ctbklopa, CtbkGrupa, CtbkDema (ctbk1 in search mode 1, the
// mark "%" as label, a double click clearing the box, the lookup not opened on leaving the
// box); the mode box Chkmode ("{}") that swaps the rows and the options with the condition
// box edb1 (advanced mode), its tip "click pt NORMAL" in advanced mode and "click pt
// AVANSAT" in normal mode; the options Optg1 "propriu", "terti", "custodie" (only for user
// levels 1 to 3), "global". Leaving a box the user typed into runs o.ctbkx.tb_valid; a right
// click first stores the box's text in o and forgets the typing, then opens the lookup; a
// click on a tick runs o.ctbkx.chk_click. A text typed into edb1 is handed to o when the user
// leaves it; a refused text is said with its reason and the box shows o's condition again.
// Hosts may hide or disable members after making it.
#pragma once

#include <QCheckBox>
#include <QPlainTextEdit>
#include <array>
#include <functional>
#include <string>

#include "lib/messages/messages.h"
#include "lists/flt/flt.h"
#include "ui/base/controls/cmg.h"
#include "ui/base/controls/cntn.h"
#include "ui/output/listing_ctbk1.h"
#include "ui/output/listing_listare_window.h"

namespace ui {

// A lookup row of the container as the filter object's box.
class FltCtbk1 : public Ctbk1, public lists::FltBox {
 public:
  FltCtbk1(const char* name, QWidget* parent);
  std::string box_name() const override { return objectName().toStdString(); }
  int mode() const override { return grid::Ctbk::mode(); }
  // A box whose container was given its lookups opens the one of the new name.
  void set_kform(std::string name) override;
  std::string kform() const override { return tb1->kform; }
  void set_check_enabled(bool on) override;
  bool check_enabled() const override;
  // The user changed the text since it was last handed to the object.
  bool typed = false;
  // The lookup window of a name (none: the box finds it in its window's form set).
  std::function<grid::FrmgK*(std::string_view)> lookups;
};

class CntnFlt : public Cntn, public lists::FltContainer {
 public:
  CntnFlt(lists::Flt& o, int user_level, lib::Messages& messages, QWidget* parent = nullptr);
  // The filter object, which may outlive the window, forgets the container and its boxes.
  ~CntnFlt() override;

  bool avansat() const { return avansat_; }
  void set_avansat(bool on);

  FltCtbk1* ctbklopa() const { return boxes_[0]; }
  FltCtbk1* ctbkgrupa() const { return boxes_[1]; }
  FltCtbk1* ctbkdema() const { return boxes_[2]; }
  QCheckBox* chkmode() const { return chkmode_; }
  QPlainTextEdit* edb1() const { return edb1_; }
  Optg* optg1() const { return optg1_; }

  // The condition typed into edb1, handed to o (what leaving edb1 runs).
  bool edb1_valid();
  // The four place-type options and the place box disabled (a list without places).
  void disable_places();
  // For a host window without a form set: the boxes open the lookup windows `find` gives by
  // their lookup names.
  void set_lookups(std::function<grid::FrmgK*(std::string_view)> find);

  // lists::FltContainer
  std::vector<lists::FltBox*> filter_boxes() override;
  void refresh_bound() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  std::string& text_of(const FltCtbk1& box);
  void box_valid(FltCtbk1& box);

  lists::Flt& o_;
  lib::Messages& messages_;
  bool avansat_ = false;
  std::array<FltCtbk1*, 3> boxes_{};
  QCheckBox* chkmode_;
  QPlainTextEdit* edb1_;
  Optg* optg1_;
};

// The factory a list driver gives its listing window for the slot Cntn_flt1: a filter
// container over the driver's filter object.
ListareWindow::Factory cntn_flt_factory(lists::Flt& o, int user_level, lib::Messages& messages);

}  // namespace ui

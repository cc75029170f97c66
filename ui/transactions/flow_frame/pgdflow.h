// ui_tr::Pgdflow: the document-flow frame of the document window (`pgdflow1`): six pages
// without tabs built from the control tables of flows::FlowFrame, which holds every rule; the
// pages only bind it. The lookup boxes of pages 1 to 3 fill their lookup's cursor with the rows
// the filter of their level lets through (setcwhere), put it on the box's number or on the
// first source not used that far (kbri), and hand the chosen row to the frame's pick (kbrex);
// a close at the level of the document being entered loads the chosen document. The lookups of
// pages 4 to 6 are made on the page's first activation.
#pragma once

#include <QStackedWidget>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "flows/dflowpg6.h"
#include "flows/flow_frame.h"
#include "lib/messages/messages.h"
#include "runtime/odbc/connection.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"
#include "ui/grid/lookups/lookup_box.h"

namespace grid {
class FrmgK;
}
namespace flows::drafts {
class DraftsPage;
}

namespace ui_tr {

class Pgdflow;

// The rows of a flow lookup for a filter (local headers or the server's).
using FlowRows =
    std::function<rt::Result<std::vector<flows::PickRow>>(int page, const flows::FlowFilter&)>;

struct PgdflowContext {
  flows::FlowFrame& model;
  flows::FlowFormHost& host;
  trans::State& state;
  rt::Session& session;
  lib::Messages& messages;
  FlowRows rows;
  // The lookup form of that name, made and added to the window's form set.
  std::function<grid::FrmgK*(const std::string& name)> lookup;
  // The buttons the frame does not answer itself (page 2's duplication, comparison and
  // verification, page 5's), by page and name.
  std::function<void(int page, std::string_view button)> command = {};
  // Page 4 (the drafts) on the SQL back end; null locally.
  flows::drafts::DraftsPage* drafts = nullptr;
  // Page 6: its host and the server its lookups read; the lookups need both.
  flows::Dflowpg6* page6 = nullptr;
  std::function<rt::odbc::Connection*()> connection = {};
  // Page 4's frame Shp11 double clicked while its key object holds a chain: the window lets
  // another source be picked for the document shown.
  std::function<void()> reopen = {};
};

// A lookup box of a flow page.
class FlowBox : public grid::Tbk {
 public:
  FlowBox(Pgdflow& frame, int page, int level, QWidget* parent);
  void kbri() override;
  void kbre() override;
  int page() const { return page_; }
  int level() const { return level_; }

 private:
  Pgdflow& frame_;
  int page_, level_;
};

class Pgdflow : public QStackedWidget {
 public:
  Pgdflow(PgdflowContext ctx, QWidget* parent = nullptr);

  flows::FlowFrame& model() { return ctx_.model; }
  // The control of a page by name; null for none.
  QWidget* control(int page, std::string_view name) const;
  int activepage() const { return currentIndex() + 1; }
  // Activation: lookups of pages 4 to 6 on the first one, page 5's scanner boxes, a refresh.
  void set_activepage(int page);
  // The kind or form changed: the page of the kind (frame_page).
  void chtran();
  // setenabled and the buttons that follow `first` and the back end.
  void setenabled(int trand);
  // The displays from the active page's key object.
  void refresh();
  flows::Entering entering() const;
  // Reopening page 4's pick: with a chain in the key object the drafts are read again, the box
  // nr1 is enabled and the window is told (PgdflowContext::reopen); false without a chain.
  bool reopen_pick();

  void box_kbri(FlowBox& box);
  void box_kbre(FlowBox& box);

 protected:
  // Page 4's label "CIORNE": a double click deletes the drafts (administrators). Its frame
  // Shp11: a double click reopens the pick (reopen_pick).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build(int page);
  void apply(int page, const flows::ControlStates& states);
  void arrow(int page, std::string_view button);
  void page6_kbri(FlowBox& box);
  void page6_kbre(FlowBox& box);

  PgdflowContext ctx_;
  std::array<std::map<std::string, QWidget*, std::less<>>, 6> controls_;
  std::array<bool, 6> activated_{};
};

}  // namespace ui_tr

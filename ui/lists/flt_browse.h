// The browse procedures of module `flt` for its text-style dialog:
// - browker (BROWKER): a modal browse of the current table (the articles `fma` for the
//   preference "bklis") titled as the picker asks, opened on the row the picker positioned;
//   "Ok", Enter or a right click take the row, "Renunta" or Esc take nothing. A picker with
//   type-ahead (a search length above 0) searches as the user types (data::keres): each
//   printable key extends the search text up to that length, Backspace shortens it, the text
//   shows in the field that had the focus and the browse stands on the nearest row of the
//   table's order; Ctrl+Enter leaves the type-ahead (not for a user of type "tranonly"). The
//   field gets its former text back when the browse closes;
// - bronw (BRONW): the non-modal browse "Materiale" of the current table (preference "mnls");
// - broshow (BROSHOW): that browse shown again (made by bronw when it is not there), then the
//   window that was active before is active again.
// attach() gives a TextFilter these as its picker browse and as what its prefinal shows.
#pragma once

#include <QPointer>
#include <memory>

#include "lists/flt/text_filter.h"
#include "ui/grid/windows/browse_window.h"

namespace ui {

class FltBrowse {
 public:
  FltBrowse(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts)
      : env_(std::move(env)), session_(session), hosts_(hosts) {}
  ~FltBrowse();

  bool browker(const lists::PickerBrowse& b);
  void bronw();
  void broshow();
  grid::Wbr1* materiale() const { return materiale_.get(); }
  void attach(lists::TextFilter& f);
  // The folder of the browses' query files (empty: the current folder).
  std::string query_folder;
  // The logged-in user's type ("tranonly" keeps the type-ahead to the end).
  std::string user_type;

 private:
  FormEnv env_;
  rt::Session& session_;
  const grid::HostRegistry& hosts_;
  std::unique_ptr<grid::Wbr1> materiale_;
};

}  // namespace ui

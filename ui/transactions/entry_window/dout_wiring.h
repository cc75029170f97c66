// ui_tr::DoutWiring: the automatic-issue object `dout` of one document window and its docked
// issue detail window `cdet`, made when the window's form set is assembled and released with
// it. A sale typed by hand on page 1 with the lines page's `sql` switch on goes into traut
// instead of the document:
//
// - manual_line(): the lines page's "\<Adauga" under the switch. The first line switches the
//   manual lot mode on (dout's "ini" with traut's structure, then "detalii"); when traut holds
//   lines an earlier entry left unrecorded the clerk is asked whether to go on with them ("Da":
//   no "ini", the lines kept). A mode that cannot start (the lots cannot be built) turns the
//   switch off again and adds nothing. The typed line goes into traut (added to the row of its
//   article) and is split again; the line boxes start empty for the next article. A line whose
//   lots cannot be read (on the server: the stock not read there) is taken out of traut again
//   and stays typed, and the mode ends with the switch off; the lines before it stay in traut.
// - On a firm on the server the lots are the server's stock rows, and the stock and place
//   cursors the window shows are read again when the mode starts and at each of its refreshes
//   (with the articles).
// - The detail window's "\<Adauga": the document recorded through the record button's rule
//   for an automatic kind (trpb1v(1) with fetraut), its program calls going to dout while the
//   switch holds (addfsd1 runs the window's totals and confirmation, urm writes one line per
//   lot); once recorded the window hides, its environments close, traut and cout close and the
//   focus goes to "\<Listare".
// - off(): the manual lot mode ended (a cold refresh of the window's settings).
//
// The docked window is the view model and grid of the detail window over the window's own
// aliases (traut1, cout1 and the look-ups its environment opens), made when its environment
// is open and shown under the document window.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "data/passwords/operation_passwords.h"
#include "flows/autoissue/cout_det_life.h"
#include "flows/autoissue/dout.h"
#include "flows/flow_frame.h"
#include "transactions/auto_docs/auto_docs.h"
#include "transactions/engine/engine.h"
#include "transactions/form/entry_form.h"
#include "ui/base/forms/frm.h"
#include "ui/grid/grid_widget/host_registry.h"
#include "ui/transactions/lines/traut_page.h"

namespace ui_tr {

// Said before the server's reason when the stock of a manual lot sale cannot be read there.
inline constexpr std::string_view kDoutServerStockUnread = "Stocul nu s-a putut citi de pe server:";

struct DoutWiringArgs {
  rt::Session& session;
  lib::Messages& messages;
  trans::State& state;
  trans::EntryForm& form;
  trans::Engine& engine;
  trans::AutoDocRunner& runner;
  const grid::HostRegistry& hosts;
  std::function<ui::FormEnv()> env = {};
  data::NetworkStatus* status = nullptr;
  std::string dpath = {};   // the data folder (the network marks)
  std::string folder = {};  // the session folder (traut.dbf, cout.dbf, tstoc.dbf)
  std::string userdir = {};
  std::string user = {};
  data::StockKeyLayout layout = {};
  bool surubdb = false, redutran = false, lppalet = false, prvfix = false;
  int stnegw = 1;
  int user_level = 3;
  flows::FlowFrame* frame = nullptr;
  // A firm on the server (null: local tables): the lots are read from the server's stock, in
  // the firm's issue order (lifo: newest first), and the window's stock, place and article
  // cursors are read again when the mode starts and at each refresh.
  trans::ServerLink* server = nullptr;
  bool lifo = false;
  ui::TrautPage* page = nullptr;  // the automatic lines page (its marks and title)
  QWidget* under = nullptr;       // the document window the detail window docks under
  std::function<data::OperationPasswords()> passwords = {};
  // The automatic program the record button names ("of2_"); its calls go to dout.
  std::function<std::unique_ptr<trans::AutoDocProgram>()> program = {};
  std::function<bool()> prices_with_vat = {};
  std::function<void()> position_tran = {};
  // After the document was recorded: the lines grid and the totals shown again, the focus on
  // "\<Listare".
  std::function<void()> recorded = {};
  // The docked window shown (the form set's cdet).
  std::function<void(QWidget*)> docked = {};
};

class DoutWiring {
 public:
  explicit DoutWiring(DoutWiringArgs args);
  ~DoutWiring();
  DoutWiring(const DoutWiring&) = delete;
  DoutWiring& operator=(const DoutWiring&) = delete;

  flows::Dout& dout() { return *dout_; }
  bool manual() const { return manual_; }
  // "\<Adauga" of page 1 under the sql switch; true when the line went into traut.
  bool manual_line();
  // The detail window's "\<Adauga": true when the document was recorded.
  bool record();
  void off();

  // The docked window shown now (null: none).
  QWidget* window() const;
  // The automatic lines page's marks and title, as the issue detail window reads and sets them
  // (also for of2_'s modal window).
  flows::CoutDetPage& page_marks() { return *marks_; }
  DoutWiringArgs& args() { return a_; }
  bool leaving = false;  // the form set is closing
  // On the server: the session's cursor `alias` read again from the server (nothing for a
  // local table or an alias not open).
  void requery(const std::string& alias);

 private:
  // The live requested line of the article (0: none).
  rt::Result<int32_t> line_of(const rt::Decimal& artnr);
  // The lots of `line` share its request grown by `more`, less their forced quantities.
  rt::Status share_again(int32_t line, const rt::Decimal& more);
  // The typed quantity taken out of traut again: from the row `line`, or the row appended
  // for it (line 0).
  rt::Status take_back(int32_t line, const rt::Decimal& cant);

  DoutWiringArgs a_;
  std::unique_ptr<flows::CandidateStock> stock_;
  std::unique_ptr<flows::Dout> dout_;
  std::unique_ptr<flows::CoutDetPage> marks_;
  bool manual_ = false;
};

}  // namespace ui_tr

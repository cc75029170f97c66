// ui::Of2Windows: the windows of of2_ (flows::Of2Details).
//
// - show / check: the issue detail window of the allocation kinds on its modal path. Each
//   builds the life of the window (flows::CoutDet) over the candidate lots of of2_ (built from
//   traut when the program's mkcout is false in this run, under the document window's stock
//   and allocation settings) and the window over its environment's aliases. "show" shows it
//   modally: its "\<Adauga" refuses a new document whose number is already used, else asks the
//   confirmation questions and, passed, sets the lines page's detaliiadd and closes; Esc closes
//   it and leaves detaliiadd as it was. "check" runs it hidden: the totals and the confirmation
//   questions, answered. Without the document window's services (procedure unset) neither
//   shows anything and check refuses the split.
// - stock_list: for the kinds without a split "detalii" shows the requested lines with their
//   stock in a read-only list titled "apasati ESC pt a continua.." (its layout kept as
//   "of2_2"): name, quantity, price, total stock, average cost, margin; Esc leaves it.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/documents/keys.h"
#include "data/network/network_status.h"
#include "data/passwords/operation_passwords.h"
#include "flows/autoissue/coutrplc.h"
#include "flows/autoissue/of2.h"
#include "transactions/document_writer/numbering.h"
#include "ui/base/forms/frm.h"
#include "ui/grid/grid_widget/host_registry.h"

namespace flows {
class CoutDetPage;
}

namespace ui {

// What the modal detail window reaches of the document window.
struct Of2WindowsServices {
  trans::State& state;
  trans::Numbering& numbering;
  data::NetworkStatus* status = nullptr;
  std::string dpath = {};    // the data folder (network marks)
  std::string folder = {};   // the session folder (cout.dbf, tstoc.dbf)
  std::string userdir = {};  // the user's folder (the phase settings)
  std::string user = {};
  data::StockKeyLayout layout = {};
  bool surubdb = false, redutran = false, lppalet = false, prvfix = false;
  int stnegw = 1;
  int user_level = 3;
  // The allocation settings the phase settings are given to (dout's); none: the window's own.
  flows::AllocationSettings* phases = nullptr;
  flows::CoutDetPage* page = nullptr;  // the automatic lines page
  // The SQL back end: the candidate lots read from the server's stock (bound selects), in the
  // firm's issue order (lifo); null: the local stock aliases.
  trans::ServerLink* server = nullptr;
  bool lifo = false;
  // The source document (ft01, fd01, nd01).
  std::function<flows::Link()> source = {};
  std::function<bool()> doccurent = {};
  std::function<void(bool)> set_detaliiadd = {};
  std::function<data::OperationPasswords()> passwords = {};
  QWidget* parent = nullptr;
  std::string stoc = "stoc", lpk = "lpk", fma = "fma", stock_fma = "fmdc";
};

class Of2Windows : public flows::Of2Details {
 public:
  Of2Windows(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts)
      : env_(std::move(env)), session_(session), hosts_(hosts) {}
  void show(flows::Of2& program) override;
  bool check(flows::Of2& program) override;
  void stock_list(const std::vector<flows::Of2StockRow>& rows) override;

  std::optional<Of2WindowsServices> procedure;
  // Once the modal window is made (and before it shows): for tests.
  std::function<void(QWidget&)> on_window;

  static constexpr std::string_view kTitle = "apasati ESC pt a continua..";
  static constexpr std::string_view kLayout = "of2_2";
  // The temporary table the list is shown over, closed after it.
  static constexpr std::string_view kTable = "tstoc";

 private:
  bool run(flows::Of2& program, std::string_view mode);

  FormEnv env_;
  rt::Session& session_;
  const grid::HostRegistry& hosts_;
  flows::AllocationSettings phases_;
};

}  // namespace ui

// BROW_CERTI: the quality-certificate window of an invoice ("CERTIFICAT " + number + " " +
// client), shown by brow_certif before the certificate of a fastener invoice is printed. One
// row per printed line of the invoice, from the caller's cursor `facert` (certificate_rows.h),
// with the attributes of its article and the certificate values found for them; the user
// ticks the lines that go on the certificate and may correct an article's name or
// characteristics, which are parsed again into its fastener row.
//
// Columns, each captioned by its field and 30 pixels wide: `_lst` (editable; ticking a line
// without certificate shows "Nu se seteaza daca "[ ] CTF"" for 1.1 seconds and clears the box
// again), `sur`, `ctf`, `dema` and `cath` (editable below user level 4), `cant` (rounded to
// whole units; on the SQL back end the quantity itself), `gsrf`, one column per key name,
// then one per other certificate column. A header click on _lst, sur, ctf, dema, cath, din,
// grp, dia, lng, gsrf or srf sorts by it. Every column writes black on a ticked line and grey
// (144,144,144) on the others; the key columns are lightened by 10, dema and cath by 20, each
// reachable by "k" and its caption (kdin, kdema). No deletion marks. The refresh button
// refreshes the rows (CertificateRows::refresh).
//
// brow_certif gives true only when the window was closed with "Ok" (or a right click on a
// row). The fastener parsing functions are in the caller's procedure set only while the
// window runs. On the SQL back end the articles and fastener rows corrected here are
// committed as the window closes, whatever closed it, with the row check of the data layer:
// a row another station changed meanwhile is refused and the refusal shown; local tables were
// written at once.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/table_opening/commits.h"
#include "lib/collections/coll_list.h"
#include "nomenclatures/certificates/certificate_rows.h"
#include "runtime/expr/function_registry.h"
#include "ui/grid/windows/pick_window.h"

namespace ui {

inline constexpr std::string_view kCertificat = "CERTIFICAT ";

class BrowCerti : public grid::Frmgw1 {
 public:
  // `sql_back_end`: the SQL back end is on (the quantity is shown as it is).
  BrowCerti(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
            nom::CertificateRows& rows, bool sql_back_end, QWidget* parent = nullptr);

  nom::CertificateRows& rows() { return rows_; }
  std::string validlist = "dema,cath,";
  std::vector<int> ufld;  // the grid columns of the key fields (0 for the first)
  std::vector<int> wfld;  // those of dema and cath
  std::string dema;       // the last name typed
  std::string cath;       // the last characteristics typed
  // k + caption: the grid column (0 for the first) of a key, dema or cath column; -1 for none.
  int kcolumn(std::string_view name) const;

  bool dorefresh() override;

 protected:
  void readwh() override;
  bool t_valid(grid::HostCall& call) override;
  void ck_valid(grid::HostCall& call) override;
  bool deletif(int /*row*/) override { return false; }

 private:
  // The facert pointer on the grid's current row, where the edit happens.
  void to_current_row();
  void redraw();
  bool edited(grid::HostCall& call, bool name);

  nom::CertificateRows& rows_;
  std::map<std::string, int, std::less<>> kcols_;
};

// What brow_certif takes of its caller beside the aliases it opened (certificate_rows.h).
struct BrowCertifCaller {
  FormEnv env;  // messages, user level
  rt::Session* session = nullptr;
  const grid::HostRegistry* hosts = nullptr;
  rt::FunctionRegistry* procedures = nullptr;  // the program's procedure set
  // The data layer's commits of the caller's session with the SQL back end on; null for local
  // tables.
  data::Commits* commits = nullptr;
  rt::Value nrdo;    // nrdo: the invoice's number
  std::string bene;  // bene: the client's name
  QWidget* parent = nullptr;
};

// brow_certif: shows the window over facert; true when it was closed with "Ok".
bool brow_certif(const lib::COLL_LIST& key_list, const lib::COLL_LIST& nkey_list,
                 BrowCertifCaller& caller);

// The title of the window for an invoice's number and client.
std::string certificate_title(const rt::Value& nrdo, std::string_view bene);

}  // namespace ui

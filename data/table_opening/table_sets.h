// data::TableSets: the fixed sets of tables that the windows of documents, stock and articles
// open, each under a fixed alias and in a fixed order, joined by relations so that moving in
// one cursor positions the related ones:
//   etr   document entry: trfd, confdrs of the firm folder, fmst, valuta, grdic, tr
//   trfd  lines, articles, partner codes, storage places, headers, lpk and their relations
//   fmst  the article nomenclature with its stock children
//   chetr / ocde  the additions of a document kind, opened and closed on a change of kind
//   ectran / eftran / etranrx  another line table under the alias tran
//   elc, els, emn, emn0, emn1, sttr  the sets of the lists, stock lists, nomenclature, and the
//         stock card
// Every table opens through the openers (table_openers.h): an alias already open is reused,
// and on the SQL back end the server view of the same name is opened. Key expressions are
// the firm's key macros. On the SQL back end the line tables are not reopened here: the line
// flags are set and the line cursor of the kind comes from the transaction form's adapter.
//
// Every procedure keeps the caller's selected work area unless its contract names the area it
// leaves selected; the first open or relation that fails ends it with that error.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/table_opening/table_openers.h"
#include "data/table_opening/trx.h"
#include "lib/environment/db_status.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"

namespace data {

// The firm's switches and key macros the sets depend on.
struct TableSetSwitches {
  std::string pvar;            // program variant, two letters; rets when the second is "s"
  bool ebkod = false;          // client product codes are kept
  bool efukod = true;          // supplier product codes are kept
  bool surubdb = false;        // the firm setting
  bool vzini_surubdb = false;  // the feature-flag object's surubdb (SQL back end)
  bool codbarsdb = false;
  bool hastampon = false;  // the firm has buffer warehouses
  bool furextended = false;
  bool faserv = false;
  int lotwi = 8;
  int vfclsd = 0;  // client-balance check mode
  bool issqs = false;
  bool istrx = false;
  std::string stocx_folder;  // the session's folder, which holds its stock at a date (stocx)
  // Key macros.
  std::string tk = "fetr+fldo+str(nrdo,7)";
  std::string tnk = "ffn";
  std::string k = "str(artnr,8)+tl+str(lp,5)+str(prun,14,4)";
  std::string nk = "alp";
  std::string k1 = "str(artnr,8)";

  bool rets() const { return pvar.size() > 1 && (pvar[1] == 's' || pvar[1] == 'S'); }
  std::string variant() const;  // pvar trimmed, lower case
};

// The per-kind line cursor of the transaction form on the SQL back end (the class CAXTR of the
// engine): created on the view of the kind, or retargeted to it.
struct LineAdapterHost {
  bool transaction_form = false;  // the running form is the transaction form
  bool reind = false;             // the form's line-reindex setting
  // The description detr of a kind (from the kinds table).
  std::function<std::string(std::string_view ft)> detr;
  // Creates catr on view `vname`, or sets its vname and runs its set-up again.
  std::function<rt::Status(const std::string& vname, bool reind)> open;
};

// The client-balance variables, zeroed whenever the balance table is not in use.
struct BalanceVars {
  rt::Decimal t_doc, t_inca, t_sold, ntrsfrt;
  rt::Date uscadent;
};

class TableSets {
 public:
  TableSets(rt::Session& session, TableOpeners& openers, lib::Messages& messages,
            TableSetSwitches sw);

  TableSetSwitches& switches() { return sw_; }
  // The line-table map (with istrx) and the form's table-status object of tran.
  void set_trx(TRX* trx, lib::DB_STATUS* dbtr = nullptr) {
    trx_ = trx;
    dbtr_ = dbtr;
  }
  void set_line_adapter(LineAdapterHost host) { adapter_ = std::move(host); }

  // The line-table flags: which table stands under the alias tran.
  bool ectran_flag() const { return ectran_; }
  bool eftran_flag() const { return eftran_; }
  bool etranrx_flag() const { return etranrx_; }
  // The physical line table the flags name: ctran, ftran, tran_rx or tran.
  std::string line_table() const;
  const BalanceVars& balance() const { return balance_; }

  rt::Status etr();
  rt::Status trfd();
  rt::Status fmst();
  // chetr: the additions of kind `ft1` closed, those of `ft2` opened, the article skip list
  // set; "Asteptati va rog..(chetr)" on the status line meanwhile.
  rt::Status chetr(std::string_view ft1, std::string_view ft2);
  // ocde: the additions of kind `ft` opened (a != 0) or closed.
  rt::Status ocde(std::string_view ft, int a);
  rt::Status ectran(int a);
  rt::Status eftran(int a);
  rt::Status etranrx(int a);
  rt::Status elc();
  // els: the stock lists' tables; `time` -1 opens the stock at a date (stocx of the session's
  // folder) locally, under the alias stoc. Leaves stoc selected.
  rt::Status els(int time = 0);
  rt::Status emn();
  // emn0: fma closed, fmdc selected; the freed work area.
  rt::Result<int> emn0();
  // emn1: the articles again as fma in area `wa`, stoc relating artnr into it; fmdc selected.
  rt::Status emn1(int wa);
  rt::Status sttr();

 private:
  rt::Status open(std::string_view db, std::string_view al, std::string_view od = {},
                  std::string_view option = {}, std::string_view filter = {});
  rt::Status pcu_open(std::string_view db, std::string_view al, std::string_view od = {});
  rt::Status root_open(std::string_view db, std::string_view od = {});
  rt::Status rel(std::string_view parent, std::string_view expr, std::string_view target,
                 bool additive = true);
  void close(std::string_view list);
  bool tran_is(std::string_view table) const;
  rt::Status dfur();
  rt::Status reopen_tran(bool with_sfur = false);
  rt::Status fmdc_skip(std::string_view ft);
  rt::Status clsd(bool opening);
  rt::Status line_adapter(std::string_view ft);
  rt::Status ig_repair();

  rt::Session& session_;
  TableOpeners& openers_;
  lib::Messages& messages_;
  TableSetSwitches sw_;
  TRX* trx_ = nullptr;
  lib::DB_STATUS* dbtr_ = nullptr;
  LineAdapterHost adapter_;
  bool ectran_ = false;
  bool eftran_ = false;
  bool etranrx_ = false;
  BalanceVars balance_;
};

// Whether the stand-alone line index file is at least as new as the line table (false when
// either is missing).
bool fisai_fresh(const std::string& index_file, const std::string& table_file);

// The view name of a kind's line cursor: the description trimmed, blanks made underscores.
std::string line_view_name(std::string_view detr);

}  // namespace data

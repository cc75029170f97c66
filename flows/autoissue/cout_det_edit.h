// flows::CoutDetEdit: what the user may change in the issue detail window (cout_det) and how
// each change is checked and applied to the requested lines (traut) and their candidate lots
// (cout). Every rule is one method over the two work areas; the window only forwards its cells,
// header clicks and double clicks here, naming the line and lot the cell stands on.
//
// One rule holds after every edit, and is checked there: a line's requested quantity
// (traut.cant) equals its lots' common share (cout.tcant, what the allocation distributes)
// plus the quantities of its forced lots. A broken rule is a fault of the program, not of the
// input: it throws CoutDetInvariantError naming the line.
//
// - Requested quantity (tcantv): the share is the value less the forced lots; a negative share
//   typed in the cell is refused with "Cantitate prea mica.." and the old value put back, the
//   cell keeping the focus; otherwise every lot of the line takes the share and the line is
//   split again.
// - Lot quantity (cantv), R the line's request: with tstoc_invariant a forced lot may take
//   neither more than its stock nor more than R less the other forced lots, and an unforced lot
//   is never refused but replaced by the new split (forcing the lot keeps a typed quantity);
//   without it the line follows the lots: refused when the lots would pass the article's total
//   stock (or a forced lot its own), else the lot totals move the request. "Cantitate prea
//   mare.." and the old value back when refused; the line is split again in every case.
// - Prices and margins: pftvav sets the margin of every lot of the article and clears their
//   acceptance; ladaosv refuses a margin below 0 (fixed prices) or below the group's minimum
//   with "Adaos prea mic..", else prices the line by the engine's margin-to-price chain;
//   pv_dclick and adagr_dclick ask their operation passwords unless the column may be edited
//   (or prices are fixed); pvokv asks the password of the key table for every change.
// - The column opening (cngrdonly) and closing (setrdonly) of pftva and adaos are kept here so
//   that the window draws the captions from one state.
// - Discounts redu and redu1 keep values from 0 to 100; anything else is refused with
//   "Reducere incorecta (0-100).." and the old value stays (a redu1 above 100 would write a
//   negative price).
//
// Who owns what: the editor holds references to the session, the message interface, the
// operation passwords and the window's hooks; it keeps no copy of the rows, so what it writes is
// what the window shows after its next refresh.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/passwords/operation_passwords.h"
#include "flows/autoissue/issue_lots.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"

namespace flows {

inline constexpr std::string_view kCantitatePreaMica = "Cantitate prea mica..";
inline constexpr std::string_view kCantitatePreaMare = "Cantitate prea mare..";
inline constexpr std::string_view kAdaosPreaMicLot = "Adaos prea mic..";
inline constexpr std::string_view kParolaIncorecta = "Parola incorecta..";
inline constexpr std::string_view kAsteptati = "Asteptati";
inline constexpr std::string_view kReducereIncorecta = "Reducere incorecta (0-100)..";
inline constexpr std::string_view kStocFix =
    "Doriti sa rezolvati toate pozitiile unde stoc < cantitate?";

// Thrown when an edit left a line whose request is not its share plus its forced lots.
class CoutDetInvariantError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// What the editor reads beyond traut and cout: the stock and the article groups, as the
// window's stock, total-stock and group aliases hold them.
class CoutDetFacts {
 public:
  virtual ~CoutDetFacts() = default;
  // tstoc_anr: the article's stock summed over its stock rows.
  virtual rt::Decimal article_stock(const rt::Decimal& artnr) = 0;
  // The lot's stock now (stoc1.stoc by the stock key); nullopt: no stock row.
  virtual std::optional<rt::Decimal> lot_stock(const std::string& stkey) = 0;
  // The minimum margin of the article's group (grdic1.ada_grup).
  virtual rt::Decimal ada_grup(const rt::Decimal& artnr) = 0;
  // The article's name and characteristic, the subject of its operation passwords.
  virtual std::string article_subject(const rt::Decimal& artnr) = 0;
  // The article has at least one stock row.
  virtual bool has_stock_row(const rt::Decimal& artnr) = 0;
};

// The window as the editor reaches it. Every hook has a default that does nothing, except the
// re-split, which is the window's full refresh.
class CoutDetView {
 public:
  virtual ~CoutDetView() = default;
  // The full refresh limited to the line hrn (0: every line), the focus not moved.
  virtual rt::Status resplit(int32_t hrn) = 0;
  virtual void redraw() {}
  virtual void c_tot() {}      // the totals
  virtual void adaos_min() {}  // the line margins
  // The totals while the delete mark of `line` is being switched, as if it were done.
  virtual void c_tot_switching(int32_t line, bool deleting) {
    (void)line;
    (void)deleting;
  }
  virtual void keep_focus() {}  // a refused cell keeps the focus, its change flag cleared
  virtual bool spinner_in_use() const { return false; }
  virtual bool coutonly() const { return false; }  // only lots with a quantity shown
  // Class path: every lot shown, every line collapsed and `line` expanded.
  virtual void reveal(int32_t line) { (void)line; }
  virtual void renumber() {}                          // the shown lots numbered again (g_c1)
  virtual void next_line() {}                         // the cursor to the next line, same column
  virtual void go_line(int32_t line) { (void)line; }  // back to a line (redrawn at the top)
};

struct CoutDetEditSettings {
  IssuePath path = IssuePath::object;
  bool prvfix = false;          // sale prices are fixed (vzini.prvfix)
  bool admin = false;           // the user is an administrator (or root)
  bool mobilscan = false;       // scanner documents on
  bool scanner_source = false;  // procedure path: the source is a scanner document
  std::string traut = "traut";
  std::string cout = "cout";
};

// The line and lot a cell stands on: lot 0 on a collapsed line.
struct CoutDetEditCell {
  int32_t line = 0;  // record of traut
  int32_t lot = 0;   // record of cout
};

class CoutDetEdit {
 public:
  CoutDetEdit(rt::Session& session, lib::Messages& messages, data::OperationPasswords& passwords,
              CoutDetFacts& facts, CoutDetView& view, CoutDetEditSettings settings);

  // The line's request less its forced lots must be every lot's share.
  // The first line that breaks it, described; nullopt when every line keeps it.
  std::optional<std::string> invariant_fault();

  // Requested quantity. With `typed` the cell's new value (the old one kept by tcantwh); without
  // it the line's own request is applied, unchecked. False when refused.
  void tcantwh(int32_t line);
  bool tcantv(CoutDetEditCell at, std::optional<rt::Decimal> typed = std::nullopt);
  // Procedure path: the source quantity tcant_ put into the cell and checked as typed.
  bool tcant_dclick(CoutDetEditCell at);

  // Lot quantity typed in the cell; false when refused (the old value back).
  void cantwh(int32_t lot);
  bool cantv(CoutDetEditCell at, const rt::Decimal& typed);
  // Procedure path, forced lot: 0 put into the cell and checked as typed.
  bool cant_dclick(CoutDetEditCell at);

  rt::Decimal tstoc_anr(const rt::Decimal& artnr);
  void totcout();
  // The forced box changed (also Space outside tcant). Forcing a lot whose quantity is above
  // its stock is refused with "Cantitate prea mare.." and the box left clear.
  bool forcedv(CoutDetEditCell at, bool forced);
  // The tcant header click and Space in the tcant column.
  void tcant_toggle() { tstoc_invariant_ = !tstoc_invariant_; }
  // The stock fix from the stoc header; `at` is where the grid was. False on "Nu".
  bool stoccv(CoutDetEditCell at);

  // Sale price: with `typed` the cell's price; `norefresh` (procedure path) skips the redraw
  // and the totals.
  void pftvav(CoutDetEditCell at, std::optional<rt::Decimal> typed = std::nullopt,
              bool norefresh = false);
  // The pftva header click and Shift+Enter there: opens or closes the price column after
  // "cngrdonly" (never with fixed prices). False when nothing changed.
  bool pftvacv();
  // Shift+Enter in the adaos column.
  bool adaoscv();
  // A double click on pvnom, pvofer or prvr giving `clicked`. False when the price stayed.
  bool pv_dclick(CoutDetEditCell at, const rt::Decimal& clicked);
  void adaoswh(int32_t lot);
  bool ladaosv(CoutDetEditCell at, std::optional<rt::Decimal> typed = std::nullopt);
  bool adagr_dclick(CoutDetEditCell at);
  // The acceptance box may be entered: the lot's margin is too low.
  bool pvokwh(CoutDetEditCell at);
  // The box changed to `ticked`; false (and left unticked) when the password was refused.
  bool pvokv(CoutDetEditCell at, bool ticked);

  // The det box of a line changed to `det` (also Ctrl+Enter).
  void detv(CoutDetEditCell at, bool det);
  // Procedure path, scanner-document source: the pasiv box, and the pasiv header from `line`.
  void pasivv(int32_t line, bool pasiv);
  void pasivcv(int32_t line);
  // The grid's delete mark on a line: switches it, the totals taken first as if switched
  // (class path).
  void delete_mark(int32_t line);

  // redu or redu1 typed on a line; false when refused (the old value kept by reduwh back).
  void reduwh(int32_t line, std::string_view column);
  bool reduv(int32_t line, std::string_view column, const rt::Decimal& typed);

  // Window state the editor keeps.
  bool tstoc_invariant() const { return tstoc_invariant_; }
  bool modified() const { return modified_; }
  void set_modified(bool on) { modified_ = on; }
  const std::string& objstatus() const { return objstatus_; }
  bool pftva_writable() const { return pftva_writable_; }
  bool adaos_writable() const { return adaos_writable_; }
  const CoutDetEditSettings& settings() const { return s_; }

 private:
  struct Lot {
    int32_t recno = 0;
    int32_t hostrn = 0;
    rt::Decimal artnr, cant, tcant, stoc, prun, adaos;
    bool forced = false, pvok = false;
    std::string stkey;
  };
  struct Line {
    int32_t recno = 0;
    bool deleted = false;
    rt::Decimal artnr, cant, pftva, tva, prvr, tcant_;
    bool det = false;
  };

  rt::WorkArea& traut();
  rt::WorkArea& cout();
  Line line(int32_t recno);
  Lot lot(int32_t recno);
  static Lot read_lot(rt::WorkArea& w, int32_t recno);  // the current record
  // The lots attached to a line (0: every attached lot), in record order.
  std::vector<Lot> lots_of(int32_t hostrn);
  void put_line(int32_t recno, const rt::NameValues& values);
  void put_lot(int32_t recno, const rt::NameValues& values);
  static rt::Decimal forced_sum(const std::vector<Lot>& lots, int32_t except = 0);
  rt::Decimal lot_stock(const Lot& l);
  void share(int32_t line, const rt::Decimal& value);
  // The line split again: the procedure path refreshes the line, the class path every line.
  void resplit(int32_t line, bool every_line_on_object_path = true);
  bool price_ask(std::string_view key, std::string_view text, std::string_view value);
  bool margin_too_low(const Line& l, const Lot& lot);
  void setrdonly(bool& writable);
  bool cngrdonly(bool& writable, std::string_view caption);
  // The rule checked; throws when broken.
  void checked();
  static void ok(const rt::Status& st);

  rt::Session& session_;
  lib::Messages& messages_;
  data::OperationPasswords& passwords_;
  CoutDetFacts& facts_;
  CoutDetView& view_;
  CoutDetEditSettings s_;
  bool tstoc_invariant_ = true;
  bool modified_ = false;
  std::string objstatus_;
  bool pftva_writable_ = false;
  bool adaos_writable_ = true;
  rt::Decimal old_tcant_, old_cant_, old_adaos_, old_redu_;
};

}  // namespace flows

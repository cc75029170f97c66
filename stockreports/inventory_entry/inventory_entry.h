// stock::InventoryEntry: the entry of a counted inventory (module `iinv`) without its windows.
// Every stock row is listed with its book stock; the counted stock typed for a row is set on
// the stock row at once and the difference is booked as a line of one sale document (kind
// "va"): a shortage as a sale, a surplus as a negative one. A later run continues the same
// document while it is the latest sale and no document bears a later date.
//
// Promises:
// - Local tables of a single-workstation firm only: on a network installation or on the SQL
//   back end the entry is refused with "Optiune inactiva in varianta retea" and nothing opens.
// - From "Start" to the end of the count the network mark "INVENTAR" is held, so two sessions
//   never count at once: a second one is refused with the holder's text.
// - A new document's number is taken at "Start" as the document entry takes it: inside the
//   kind's number ranges, refused when another station took it meanwhile, and recorded as the
//   kind's last number, so a later sale never gets the same key.
// - A counted row writes its stock row and its line together: the line only after the stock
//   row was written, and the stock row put back when the line fails, so an interruption or an
//   error leaves only whole rows.
// - At the end a new document's header is removed only when it got no line; no other header of
//   the firm is touched.
// - The work table `_iinv` and its structure `_stii` are made in the session's folder, so
//   several firms and sessions never share them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/network/network_status.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"

namespace trans {
class State;
class Numbering;
class HeaderWriter;
}  // namespace trans

namespace stock {

inline constexpr std::string_view kInventoryNetwork = "Optiune inactiva in varianta retea";
inline constexpr std::string_view kInventoryMark = "INVENTAR";
inline constexpr std::string_view kInventoryNote = "Pe baza inventarului din data de ";
inline constexpr std::string_view kDocumentNotAllowed = "Nu este permis folosirea acestui document";
inline constexpr std::string_view kDateAfter = "Trebuie introdus data mai mare ca ";

// The two text panes of the filling of the count: "Materiale" (each stock row's article) and
// "Tranzactii" (each line of the document added back to its book stock).
class CalcPanes {
 public:
  virtual ~CalcPanes() = default;
  virtual void open() = 0;
  virtual void material(const std::string& text) = 0;
  virtual void transaction(const std::string& text) = 0;
  virtual void close() = 0;
};

struct InventoryDeps {
  rt::Session* session = nullptr;
  lib::Messages* messages = nullptr;
  std::string dpath;       // the data folder, with its separator
  std::string kinds_path;  // the kind table (cdetr, cdotr, dotr, tipd, nr1, nr2, trmx)
  std::string slot;        // the session's folder for the work tables, with its separator
  data::NetworkStatus* status = nullptr;
  bool issqs = false;
  bool nwork = false;
  bool bkstz = false;               // rows of zero book stock hidden
  bool with_prvp = false;           // variant "ia": the sale price is part of the stock key
  std::vector<std::string> doctvm;  // form + range type of the forms whose prices hold VAT
  std::string docuser;
  rt::Date today;
  CalcPanes* panes = nullptr;
  // For tests: called after a row's stock step; an error fails the row there.
  std::function<rt::Status()> after_stock_step = {};
};

// The document the dialog proposes and edits.
struct InventoryDocument {
  std::string fldo;
  rt::Decimal nrdo;
  rt::Date data;
  std::string nota;
  rt::Decimal dest;
  bool newd = true;  // the document does not exist yet
};

// One row of the count: a stock row with its book and counted stock.
struct CountRow {
  rt::Decimal artnr, lp, prun, prvp;
  std::string tl, lot;
  rt::Decimal stoc;        // book stock: before the count
  rt::Decimal stoca;       // counted stock
  std::string dema, cath;  // the article's name and characteristic
  std::string locpas;      // the place's name by its type, or "[" type code "]" without one
  rt::Decimal tva;
  bool dflag = false;
  int32_t stoc_recno = 0;  // the stock row
};

class InventoryEntry {
 public:
  explicit InventoryEntry(InventoryDeps deps);
  ~InventoryEntry();
  InventoryEntry(const InventoryEntry&) = delete;
  InventoryEntry& operator=(const InventoryEntry&) = delete;

  // Step 1: the refusal of a network installation or of the server (shown, waits for a key).
  bool refused();
  // EIINV and FDIES: opens the tables and proposes the document.
  rt::Status open();
  const InventoryDocument& document() const { return doc_; }
  InventoryDocument& document() { return doc_; }
  rt::Date dat2() const { return dat2_; }

  // The dialog's Valid routines: each gives false when the value was refused (told) and put
  // back to `before`.
  bool fldov(const std::string& before);
  bool nrdov(const rt::Decimal& before);
  bool datav(const rt::Date& before);
  // The sale forms of the kind table, as the pop-up "FelDoc" lists them (code, name).
  std::vector<std::pair<std::string, std::string>> sale_forms();

  // "Start": the mark, the number of a new document, CALC, KMPDIES, the header. False when
  // refused (told); then nothing was written.
  rt::Result<bool> start();
  const std::vector<CountRow>& rows() const { return rows_; }
  // BROV: the counted stock of visible row `i`. False when the row could not be written (told);
  // the row is then as it was.
  rt::Result<bool> count(size_t i, const rt::Decimal& counted);
  // The end of the count: removes a new header without lines, releases the mark, closes the
  // tables.
  rt::Status finish();

 private:
  rt::Status open_tables();
  rt::Status propose();
  bool etmk(bool number_changed, const std::string& fldo_before, const rt::Decimal& nrdo_before);
  rt::Result<std::map<std::pair<std::string, rt::Decimal>, std::string>> place_names();
  rt::Status calc();
  rt::Status merge_lines();
  rt::Status make_work_table();
  rt::Result<int32_t> line_of(const CountRow& r);
  bool prices_with_vat() const;

  InventoryDeps d_;
  InventoryDocument doc_;
  std::string tku_fldo_;
  rt::Decimal tku_nrdo_;
  bool tku_exists_ = false;
  rt::Date dat2_;
  std::vector<CountRow> rows_;
  std::map<std::string, int32_t> lines_;  // the document's line of each stock key
  std::unique_ptr<trans::State> state_;
  std::unique_ptr<trans::Numbering> numbering_;
  std::unique_ptr<trans::HeaderWriter> writer_;
  bool mark_held_ = false;
  bool header_written_ = false;
  bool wrote_line_ = false;
};

}  // namespace stock

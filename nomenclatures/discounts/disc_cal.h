// nom::DiscCal (`disc_cal`): the recalculation of every client's discount from the client's
// sales of a period, through the threshold grid (threshold_grid.h). It works on the firm's
// local tables: the clients `cli`, the document lines `tran` and headers `fisdoc` of the data
// folder, the grid `grila_d` and the journal `jurn_rad` (both created there when missing; the
// journal is kept open and nothing here writes it).
//
// What it promises:
// - open(): the tables opened (cli, tran, fisdoc in their natural order), the grid loaded in
//   ascending pana_la, the sale lines `vadisc` read once: every line of kind va with a header
//   of its kind, form and number, each worth prvar * cant, where prvar = prva * (1 - disc /
//   100) with the header's discount. Lines are summed per header as they are read, exactly;
//   nothing is rounded before a client's total. Then the proposed period: the whole calendar
//   month before the month of the latest document date of fisdoc ("Stabilire perioada
//   maxima.." on the status line meanwhile); no documents leave the period empty.
// - compute(): the result `va_ftva2` of the period dat1..dat2 (both ends included) at the
//   rate `curs` (0 becomes 1): every client with sale headers dated in the period that have
//   lines gets the sum of those lines, rounded to whole lei; every client of cli without a
//   sale header in the period gets 0; a client whose headers of the period have no lines gets
//   no row. Each client that exists in cli gets ftva_val (the sales in the currency, whole),
//   its discount disc_1, the new one disc_2 and its lock blocat; clients whose two discounts
//   are both zero are left out; sorted by name. Headers are read again at every call, the
//   lines not.
// - start(show): compute(), then, with rows, `show` (the read-only list) and wrdisc; without,
//   "Nu s-au operat schimbari" waits for a key. Nothing is asked between the list and the
//   writing. wrdisc writes disc_2 into each client of the result that is not locked, record by
//   record, and puts the client table's order back.
// - listare(lis): the last result in the cursor va_ftva2 handed to the listing dialog with the
//   report dis_cal, no message and no range, the screen proposed; before any Start it says
//   "Nu s-au operat schimbari" and prints nothing.
// - config(password_ok, edit): with a password the firm accepts, `edit` shows grila_d; then
//   the rows marked for deletion are packed away (npack; when it fails they stay) and the grid
//   is loaded again. A refused password ends silently.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/network/exclusive_pack.h"
#include "data/table_opening/table_openers.h"
#include "lib/messages/messages.h"
#include "nomenclatures/discounts/threshold_grid.h"
#include "output/listing.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/date.h"

namespace nom {

inline constexpr std::string_view kDiscountHelpTopic = "Discount calculat";
inline constexpr std::string_view kStabilirePerioada = "Stabilire perioada maxima..";
inline constexpr std::string_view kCalculVanzari = "Calcul vanzari..";
inline constexpr std::string_view kCalculProcente = "Calcul procente..";
inline constexpr std::string_view kInscriereProcente = "Inscriere procente..";
inline constexpr std::string_view kNuSauOperat = "Nu s-au operat schimbari";
inline constexpr std::string_view kListTitle = "Clienti la care se vor efectua schimbari";
inline constexpr std::string_view kGridTitle = "CTRL+N rand nou, CTRL+T stergere";
inline constexpr std::string_view kDisCalReport = "dis_cal";
// Said on the SQL back end, where the recalculation does not open.
inline constexpr std::string_view kDisCalLocalOnly =
    "Recalcularea procentelor de discount lucreaza numai pe tabelele locale ale firmei; pe "
    "server nu se poate face de aici.";

// One row of the result va_ftva2.
struct DiscRow {
  int32_t codi = 0;      // codi: the client's code
  rt::Decimal ftva_lei;  // ftva_lei: the sales of the period in lei, whole
  std::string client;    // client: the client's name
  rt::Decimal disc_1;    // disc_1: the present discount
  bool blocat = false;   // blocat: the client's discount is locked
  rt::Decimal ftva_val;  // ftva_val: the sales in the currency, whole
  rt::Decimal disc_2;    // disc_2: the new discount
};

// The field list of the cursor va_ftva2.
inline constexpr std::string_view kVaFtva2Fields =
    "codi N(5), ftva_lei N(14), client C(40), disc_1 N(7,3), blocat L, ftva_val N(14), "
    "disc_2 N(4,1)";

// The summed sale lines: per header key (form, number) of kind va, the value of its lines.
class SaleLines {
 public:
  // Reads the lines of `tran` joined with the headers of `fisdoc` (both open), in record
  // order; rows marked for deletion are no sales.
  rt::Status build(rt::WorkArea& tran, rt::WorkArea& fisdoc);
  // The sums per client of the headers of `fisdoc` of kind va dated dat1..dat2 that have
  // lines, rounded to whole lei; `with_headers` gets every client with such a header, lines
  // or not.
  rt::Status sums(rt::WorkArea& fisdoc, rt::Date dat1, rt::Date dat2,
                  std::unordered_map<int32_t, rt::Decimal>& out,
                  std::unordered_map<int32_t, bool>& with_headers) const;
  size_t headers() const { return value_.size(); }
  size_t lines() const { return lines_; }

 private:
  std::unordered_map<uint64_t, uint32_t> slot_;  // header key -> index in value_
  std::vector<rt::Decimal> value_;               // sum of prvar * cant per header
  std::vector<bool> has_lines_;                  // the header has lines of its own
  size_t lines_ = 0;
};

class DiscCal {
 public:
  // `nwork`: the firm works in a network (the grid's pack then waits for exclusive use).
  DiscCal(rt::Session& session, data::TableOpeners& openers, lib::Messages& messages,
          std::string dpath, bool nwork);

  rt::Date dat1, dat2;  // the period
  rt::Decimal curs;     // lei for one unit of the thresholds' currency; 0 or 1: lei

  rt::Status open();
  const Thresholds& thresholds() const { return grid_; }
  rt::Status reload_thresholds();
  const SaleLines& sale_lines() const { return lines_; }

  rt::Result<std::vector<DiscRow>> compute();
  // Shows the result list over the cursor va_ftva2 (selected) and returns when it closes.
  using ShowList = std::function<void(const std::string& alias)>;
  rt::Status start(const ShowList& show);
  rt::Status wrdisc(const std::vector<DiscRow>& rows);
  const std::vector<DiscRow>& last_result() const { return result_; }
  bool started() const { return started_; }

  // Shows the listing dialog for the caller it is given.
  using ShowLis = std::function<void(const output::LisCaller&)>;
  rt::Status listare(const std::string& rpath, const ShowLis& lis);

  // `password_ok` asks the password and tells whether the firm accepts it; `edit` shows the
  // grid (grila_d selected) and returns when it closes. False when the password was refused.
  rt::Result<bool> config(const std::function<bool()>& password_ok,
                          const std::function<void()>& edit);

  // Closes every table the program opened.
  void close();

 private:
  rt::Status fill_cursor(const std::vector<DiscRow>& rows);
  rt::Status propose_period();

  rt::Session& session_;
  data::TableOpeners& openers_;
  lib::Messages& messages_;
  std::string dpath_;
  bool nwork_;
  Thresholds grid_ = zero_thresholds();
  SaleLines lines_;
  std::vector<DiscRow> result_;
  bool started_ = false;
};

// The period proposed for the latest document date: the whole calendar month before its
// month; empty dates for an empty date.
std::pair<rt::Date, rt::Date> proposed_period(rt::Date latest);

// Whether the typed text is the firm's windows password browpw or its administrator password
// genpw, as the firm's settings table at `vzini_path` keeps them (hashed); a plain value of an
// older table that accepts it is stored again hashed.
bool config_password_ok(rt::Session& session, const std::string& vzini_path,
                        std::string_view typed);

}  // namespace nom

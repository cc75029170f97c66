// stock::PeriodClose: the close and the reopening of an accounting period. Closing marks every
// document header dated up to a day as validated (fisdoc.vali) and stores that day as the
// firm's closed-period date (intrfac.idata), which the document entry defends; opening clears
// the flag of every header up to the day and leaves no closed period.
//
// Promises:
// - Either everything is written or nothing: on the server the headers and the firm header
//   change in one transaction; on the local tables (opened with their indexes, which every
//   write keeps and counts for the other stations) each header, then the firm header, is
//   written under its own record lock, taken for that write alone, and a failure on the way
//   puts back every flag already written.
// - Only `vali` of the headers and `idata` of the firm header are written: another station's
//   edit of a header (its note, partner, lines) made before or during the close survives.
// - The network mark "INCHIDERE PERIOADA" is held for the span of the write and released on
//   every path; while another station holds a mark the close waits, and gives up with nothing
//   written when the user does.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "data/network/network_status.h"
#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"
#include "runtime/value/date.h"
#include "runtime/value/settings.h"

namespace stock {

inline constexpr std::string_view kPeriodMark = "INCHIDERE PERIOADA";
inline constexpr std::string_view kCloseFailed = "Inchiderea perioadei nu s-a facut: ";
inline constexpr std::string_view kOpenFailed = "Deschiderea perioadei nu s-a facut: ";
inline constexpr std::string_view kPeriodBusy =
    "Alta statie lucreaza cu fisierele; perioada nu a fost modificata.";

inline constexpr std::string_view kNoFirmHeader = "lipseste inregistrarea firmei (intrfac)";

enum class PeriodAction { close = 1, open = 2 };

// ID_DATAV: the refusal of the dialog's date, nullopt when the date is accepted. Closing takes
// a date from `idata` to `dat2`; without any stock document (`dat2` empty) up to `today`.
// Opening takes a date from `idata` on.
std::optional<std::string> period_date_refusal(PeriodAction action, rt::Date date, rt::Date idata,
                                               rt::Date dat2, rt::Date today,
                                               const rt::Settings& settings);
// The date the dialog proposes: the period's end when closing, the closed date when opening.
rt::Date period_date_proposal(PeriodAction action, rt::Date idata, rt::Date dat2);

struct PeriodCloseTarget {
  std::string dpath;                       // the data folder, with its separator
  data::NetworkStatus* status = nullptr;   // the folder's network status (null: alone)
  rt::odbc::Connection* server = nullptr;  // the firm's database, on the SQL back end
  // For tests: asked before each header write with its number in the pass (from 1); an error
  // stops the pass as a failed write would.
  std::function<rt::Status(int)> before_write = {};
};

// ID_PV(1): closes (or opens) the period up to `date`. The error says why nothing was written.
rt::Status change_period(const PeriodCloseTarget& target, PeriodAction action, rt::Date date);

}  // namespace stock

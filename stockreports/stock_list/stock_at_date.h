// stock::recalc_stocx: the stock as it stood at the end of a chosen day, written into the
// table stocx for the stock list on local tables.
//
// stocx is made anew on every recalculation in the session's own folder, so two stations (or
// two sessions of one station) listing the stock at different dates never share it. It has the
// fields and the index tags of stoc, and one row per row of stoc in stoc's physical order: the
// same fields with the quantity at the date, rows that come out 0 or negative included.
//
// The quantity at the date is the present stock minus the entries and plus the exits of the
// lines whose document is dated after the chosen day (stockat_kinds()); lines of any other kind
// change nothing. A line belongs to a stock row when the fields that the key of tran's
// stock-key tag (nk) reads hold the same values in both; its date comes from its header
// (lower(left(fetr, 2)) + fldo + nrdo). The lines are read once, in blocks of records in their
// physical order, so a million lines cost one pass whatever the number of stock rows. When the
// chosen day is on or after the latest document date, or there are no documents, stoc is
// copied as it is.
//
// Progress: the number of stock rows whose key has lines is the total; each such row advances
// it by one with its text (stocx_progress_text). Rows without lines do not count.
//
// Every table the recalculation opens is closed again when it returns, on every path; the
// tables the caller had open stay as they were.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/date.h"
#include "stockreports/kind_signs/kind_signs.h"

namespace stock {

namespace stocx_text {
inline constexpr std::string_view kCaption = " Recalculare stoc ";
inline constexpr std::string_view kLaData = "La data:";
inline constexpr std::string_view kStart = "Start";
inline constexpr std::string_view kRenunta = "Renunta";
inline constexpr std::string_view kStatus = "Recalculare stoc..";
inline constexpr std::string_view kProgress = "Recalculare stoc..";
}  // namespace stocx_text

// The file stocx of a session folder (with its trailing separator).
std::string stocx_path(const std::string& spath);

// What the recalculation shows while it runs.
class StocxProgress {
 public:
  virtual ~StocxProgress() = default;
  virtual void start(uint32_t total) = 0;
  virtual void step(uint32_t done, uint32_t total, std::string_view text) = 0;
  virtual void finish() = 0;
};

// The progress text of a stock row: name and characteristic (each trimmed, one blank
// between) padded or cut to 30, then " | done / total".
std::string stocx_progress_text(std::string_view dema, std::string_view cath, uint32_t done,
                                uint32_t total);

struct StocxInput {
  std::string dpath;       // the data folder: stoc, tran, fisdoc, fismat
  std::string spath;       // the session folder: stocx
  std::string nk = "alp";  // the stock-key tag of tran
  rt::Date datx;
};

struct StocxResult {
  bool copied = false;  // the chosen day was on or after the latest document: stoc copied
  uint32_t rows = 0;    // rows written
  uint32_t total = 0;   // stock rows whose key has lines
};

rt::Result<StocxResult> recalc_stocx(rt::Session& session, const StocxInput& in,
                                     StocxProgress* progress = nullptr);

// calstocx: the dialog " Recalculare stoc " and, on "Start", the recalculation (none on the
// SQL back end, where the server computes the stock at the date). `dialog` shows the dialog
// on `datx`, leaves the chosen date in it and gives sr: 1 Start, 2 Renunta, 0 closed another
// way. True when the user started (the recalculation's own errors are given as errors).
struct CalstocxRun {
  bool issqs = false;
  StocxInput input;
};
template <typename Dialog>
rt::Result<bool> calstocx(rt::Session& session, CalstocxRun& run, Dialog&& dialog,
                          StocxProgress* progress = nullptr) {
  const int sr = dialog(run.input.datx);
  if (sr != 1) return false;
  if (run.issqs) return true;
  auto done = recalc_stocx(session, run.input, progress);
  if (!done) return done.error();
  return true;
}

}  // namespace stock

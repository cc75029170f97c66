// Document-number ranges of a kind and the checks of a typed number against them. A kind may
// number its documents in several ranges: the rows of the kind table `fetr` (kind `cdetr`,
// form `cdotr`, range type `tipd`, bounds `nr1`..`nr2`; automatic rows `aut` do not count);
// delivery notes, cash receipts and invoices also have the ranges of the firm header (`nrav1`..
// `nrav2`, `nrch1`..`nrch2`, `nrfact1`). A number outside every range is taken only when the
// user says so, and its document gets the range type `i`; such documents never count when the
// highest number used in a range is sought, so the next proposed number stays in the range.
//
// The running document's values live in DocumentNumbers, which the transaction engine fills.
// The kind table and the print configuration `confdrs` are opened from the firm folder (pcu),
// the headers `fisdoc` from the data folder under the alias `fdmx` (dcu). On the SQL back end
// (`sqcmd` set) the highest number and the taken test are asked of the server with bound
// parameters. Every procedure keeps the caller's selected work area.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/sql/commands/sqcmd.h"
#include "data/table_opening/table_openers.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"

namespace data {

struct DocumentNumbers {
  std::string fetr, fldo;                           // kind, form
  rt::Decimal nrdo;                                 // number
  std::string tipd = " ";                           // range type of the document
  rt::Decimal nrpl;                                 // payment number
  rt::Decimal nrpl_;                                // the payment number when its field was entered
  std::string tipi = " ";                           // range type of the payment
  rt::Decimal nrav1, nrav2, nrch1, nrch2, nrfact1;  // firm header ranges
  bool eplaja = false;  // the last eplaja(): the kind has several ranges
  // Set by rdoc from the kind row.
  bool vldat = false, astazi = false, tampon = false;
  rt::Date data;
  int mxpab = 0, mxpfa = 0, mxpav = 0, mxpcf = 0;
  bool refocus_nrpl = false;  // chknrpl sent the focus back to the payment number

  // The kind flags, as the engine sets them from the kind code.
  bool feva() const { return kind2() == "va"; }
  bool fevr() const { return kind2() == "vr"; }
  bool fere() const { return kind2() == "re" || kind2() == "rp"; }
  bool fets() const { return kind2() == "ts" || kind2() == "tr"; }
  bool feto() const { return kind2() == "to"; }
  std::string kind2() const;
};

struct NumberRanges {
  rt::Session& session;
  lib::Messages& messages;
  TableOpeners& openers;
  DocumentNumbers& doc;
  sql::SqcmdEnv* sqcmd = nullptr;  // the SQL back end; null: local tables
  // nrdonext: with automatic numbering on, puts the next free number into doc.nrdo and
  // answers true; off (or none given): false, nothing changed.
  std::function<bool(DocumentNumbers&)> nrdonext = {};
  std::function<void()> shgw = {};       // refreshes the controls of the current window
  std::function<rt::Date()> today = {};  // the date of today (default: the system's)
};

// eplaja: the cursor `plaja` (tipd, nr1, nr2) of the ranges of the current kind and form;
// true when it holds more than one row (also left in doc.eplaja).
rt::Result<bool> eplaja(NumberRanges& r);
// chkplj: whether `n` lies in a range of `plaja`; may switch doc.tipd to the range holding it.
rt::Result<bool> chkplj(NumberRanges& r, const rt::Decimal& n);
// chknrdo: the Valid of the document number (see the contract above); `excl`: no question.
rt::Result<bool> chknrdo(NumberRanges& r, bool excl = false);
std::string nrdoerr(NumberRanges& r);
// chknrpl: the Valid of the cash-receipt number; always true.
bool chknrpl(NumberRanges& r);
std::string nrplerr(const DocumentNumbers& d);
// mxp: the line positions of the printed form `d` (0 when not configured).
rt::Result<int> mxp(NumberRanges& r, std::string_view d);
// rdoc: reads the kind row; whether it exists. `readmode`: do not set the date to today.
rt::Result<bool> rdoc(NumberRanges& r, std::string_view ft, std::string_view fd,
                      std::string_view tp, bool readmode = false);
// selmx: the highest number used, or ini - 1 when none.
rt::Result<rt::Decimal> selmx(NumberRanges& r, std::string_view ft, std::string_view fd,
                              const rt::Decimal& ini);
// selmxnrd: `nrdo` of the last row in tag `tag` of alias `file`, among those its filter lets
// through, whose document key begins with `expr`; 0 when none. The alias keeps its order,
// filter and row.
rt::Result<rt::Decimal> selmxnrd(rt::Session& s, std::string_view file, std::string_view expr,
                                 std::string_view tag);
// calpmax: the first and last `data` of the selected table in its tag `data`.
struct Period {
  rt::Value dat1, dat2;
};
rt::Result<Period> calpmax(rt::Session& s, lib::Messages& messages);
// enrdo1: a header of that kind, form and number exists.
rt::Result<bool> enrdo1(NumberRanges& r, std::string_view fetr, std::string_view fldo,
                        const rt::Decimal& nrdo);

// nrdonext as far as these checks call it: with `nrdoauto` off false and nothing changed; on,
// doc.nrdo becomes the number after the highest one used in the kind and form (the first of
// the current range when none is used), passing over numbers already taken, and true.
rt::Result<bool> nrdonext(NumberRanges& r, bool nrdoauto);

}  // namespace data

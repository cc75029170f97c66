// The last-supplier update of the stock list: every stock row gets in ultf the supplier (surs)
// of the newest receipt invoice of its stock key: a line of kind "re" of a document of form
// "FA"; the newest by the header's date, and among invoices of one date the highest document
// number. A row whose key has no receipt invoice keeps its ultf; only ultf is written.
//
// Local tables: the update runs under the network mark "ULTIMUL FURNIZOR" of the data folder
// (taken before the first read, released on every path; when another station holds the folder
// the user waits or gives up, and then nothing is written). It writes the shared stock table,
// each changed row under its own record lock, so stations that move stock meanwhile lose
// nothing; with a stock at a date it writes the session's stocx as well, so that the list shows
// the new suppliers. A row whose lock cannot be had within a short wait is left and counted.
//
// Server: one statement over the server's stoc sent through qcm with the wait text
// "act ult furn" and logged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/network/network_status.h"
#include "data/sql/commands/sqcmd.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace stock {

inline constexpr std::string_view kUltimulFurnizor = "ULTIMUL FURNIZOR";
inline constexpr std::string_view kActUltFurn = "act ult furn";

struct LastSupplierInput {
  std::string dpath;       // the data folder: stoc, tran, fisdoc
  std::string stocx;       // the session's stocx (file), empty for the current stock
  std::string nk = "alp";  // the stock-key tag of tran
};

struct LastSupplierResult {
  bool ran = false;      // false: the user gave up waiting for the network mark
  uint32_t updated = 0;  // rows of stoc whose ultf changed
  uint32_t locked = 0;   // rows left because another station held their lock
};

// `status` null: a single-station run, no mark written.
rt::Result<LastSupplierResult> last_supplier_local(rt::Session& session,
                                                   data::NetworkStatus* status,
                                                   const LastSupplierInput& in);

// The server's statement; `ia` and `islot` add the sale price and the lot to the stock key.
std::string last_supplier_statement(bool ia, bool islot);
// Sent through qcm; the rows the server changed, or -1 when the statement failed.
long long last_supplier_server(sql::SqcmdEnv& env, bool ia, bool islot);

}  // namespace stock

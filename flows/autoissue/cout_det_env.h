// flows::CoutDetEnv: the aliases and relations the issue detail window (cout_det) works in, one
// object opened and closed in a fixed order, so that a close, or a failure half way, leaves
// nothing related or open. Both hosts use it: the procedure path (the module cout_det of
// of2_, opened before the modal form and closed after it) and the class path (the window cdet
// of dout, opened when it is shown and closed when the manual lot mode ends or the document
// was added).
//
// env0 (the engine's side), in this order:
//  1. the stock view opened as stoc1 (non-zero stock only, unless zero_stock_shown) in its
//     stock-key order and related to the place keys lpk1 (tl + str(lp,5)); cout related to
//     stoc1 by stkey; the articles fma related to grdic by group;
//  2. tstoc built (tstoc_all() without mode), which also sets the line margins;
//  3. traut related to cout by its record number, to fma and tstoc by artnr, SET SKIP TO
//     cout; det false on every line (all expanded);
//  4. the requested lines whose article has no stock row (no lot of theirs with fstoc) are
//     deleted, and with a scanner-document source also the passive lines and those without
//     an article; how many in nrdeleted. env0_live becomes true.
// env1_create (step 5): the window's own aliases on the same files: traut1 (related to cout1
// by the row rule, to tstoc1 and fma1 by artnr, SET SKIP TO cout1), cout1 (order k1gc),
// fma1 with grdic1, tstoc1. env1_live becomes true.
//
// env1_close closes the window's aliases (stoc1, lpk1 and fma1 quietly on the procedure path)
// and takes off cout's relation into stoc1. envclose takes off fma's group relation and
// traut's skip and relations; on the class path, once the document was written whole
// (date_added), deletes every requested line; closes tstoc; env0_live becomes false. Both are
// safe to call again; the destructor runs both.
//
// tstoc_all(0): tstoc made in the session folder, one row per article of the live requested
// lines with the stock of all its stock rows (each counted once), tag artnr; tstoc_all(1):
// the sums of its rows written again. Both end with adaos_min: for each live line with a lot
// whose quantity is not 0, adaosmin the smallest lot margin (pftva - prun) / prun x 100 to 1
// decimal (0 for a lot of unit cost 0) and adaosmed the margin of the line's sums to 1
// decimal (0 for a cost sum of 0). The wait text "Totalizare stoc" (procedure path
// "Asteptati") shows meanwhile.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "transactions/auto_docs/auto_docs.h"

namespace flows {

// The two hosts of the detail window.
enum class CoutDetPath { object, procedure };

// The suffix of the server's stock and place views the window reads: "01" on the class path
// and for a client-order source, "04" for a scanner-document source (form "SD"), else "03".
std::string cout_det_view_suffix(CoutDetPath path, std::string_view ft, std::string_view fd);
// The server's article view: "fma" on the class path and for a client-order source, "fma04"
// for a scanner-document source, else "fma01".
std::string cout_det_article_view(CoutDetPath path, std::string_view ft, std::string_view fd);

struct CoutDetEnvServices {
  rt::Session& session;
  lib::Messages& messages;
  CoutDetPath path = CoutDetPath::procedure;
  std::string folder = {};       // the session folder: tstoc.dbf is made there
  std::string ft = {}, fd = {};  // the source document's kind and form (procedure path)
  // Zero-stock rows stay in stoc1 (class path with scanner documents and stnegw below 3).
  bool zero_stock_shown = false;
  // The engine's aliases.
  std::string traut = "traut", cout = "cout", fma = "fma", grdic = "grdic", stoc = "stoc",
              lpk = "lpk";
  std::string stock_tag = "alp";  // the stock-key tag of the stock
  // The SQL back end: opens the view `view` (as cout_det_view_suffix and
  // cout_det_article_view name it) under `alias`. Null: the engine's local tables are opened
  // again under the window's aliases.
  std::function<rt::Result<rt::WorkArea*>(const std::string& view, const std::string& alias)>
      open_view = {};
};

class CoutDetEnv {
 public:
  explicit CoutDetEnv(CoutDetEnvServices services);
  ~CoutDetEnv();
  CoutDetEnv(const CoutDetEnv&) = delete;
  CoutDetEnv& operator=(const CoutDetEnv&) = delete;

  // env0 and env1_create; on a failure what was opened is closed again.
  rt::Status open();
  rt::Status env0();
  rt::Status env1_create();
  void env1_close();
  void envclose();
  // Both closes, the window's first.
  void close() {
    env1_close();
    envclose();
  }

  rt::Status tstoc_all(int mode = 0);
  rt::Status adaos_min();

  bool env0_live() const { return env0_live_; }
  bool env1_live() const { return env1_live_; }
  int nrdeleted() const { return nrdeleted_; }
  // The document was written whole: the requested lines go when the environment closes.
  bool date_added = false;

  CoutDetEnvServices& services() { return s_; }

  // The aliases this object opens (window and tstoc), for the checks of a close.
  static constexpr const char* kAliases[] = {"stoc1", "lpk1",   "traut1", "cout1",
                                             "fma1",  "grdic1", "tstoc1", "tstoc"};

 private:
  rt::Result<rt::WorkArea*> again(const std::string& of, const std::string& alias,
                                  const std::string& order);
  rt::Result<rt::WorkArea*> view(const std::string& name, const std::string& of,
                                 const std::string& alias, const std::string& order);
  rt::Status relate_engine();
  rt::Status delete_without_stock();
  void wait(bool on);

  CoutDetEnvServices s_;
  bool env0_live_ = false;
  bool env1_live_ = false;
  bool related_ = false;  // step 1 or 3 set relations on the engine's aliases
  int nrdeleted_ = 0;
};

}  // namespace flows

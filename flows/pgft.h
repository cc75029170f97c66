// flows::PGFT: the helper object `pgft` of the header page frame. Its member `importfc` turns
// the result table of header page 8's "IMPORT" button into the work table traut of a supplier
// order in currency, each time the button's own check of the result has run.
//
// IMPORTFC.VERIF: C_IMPORT.VERIF takes the button's result table name into `dbf`; then traut
// (in the session folder, replacing an earlier one) gets one row per row of the result that is
// not marked deleted and whose `comanda` is not 0: dema, cath, cant (= comanda), palet, cpalet
// (= xpalet), denumire (dema and cath trimmed, joined by one blank), cantit (comanda as text in
// 10 positions, right-aligned), tlivr (the delivery term of page 3's tran object, the same for
// every row), pftva 0 (5 decimals), stoc, hstoc, cmin, codart, artnr. A result without one of
// the columns it needs makes no traut and says which column. The selected work area is kept.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/value.h"

namespace flows {

// The "IMPORT" button of a header page, as the header helpers bind to it.
class ImportButton {
 public:
  virtual ~ImportButton() = default;
  // The result table name of its last run.
  virtual std::string dbf() const = 0;
  // `after` runs each time the button's own verif has run, right after it.
  virtual void bind_verif(std::function<void(ImportButton&)> after) = 0;
};

// The columns IMPORTFC reads from the result table.
inline constexpr const char* kImportFcColumns[] = {"dema", "cath",  "comanda", "palet",  "xpalet",
                                                   "stoc", "hstoc", "cmin",    "codart", "artnr"};

class C_IMPORT {
 public:
  virtual ~C_IMPORT() = default;
  std::string ft;             // the kind the import is for
  std::string dbf;            // the result table's name
  std::string ali = "traut";  // the work table made
  virtual void VERIF(ImportButton& source) { dbf = source.dbf(); }
};

struct ImportFcSettings {
  std::string session_folder;  // where the result and traut live
  // The delivery term `tlivr` of line page 3's tran object.
  std::function<rt::Value()> tlivr;
};

class IMPORTFC : public C_IMPORT {
 public:
  IMPORTFC(rt::Session& session, lib::Messages& messages, ImportFcSettings settings);
  void VERIF(ImportButton& source) override;
  // traut from the result table `dbf`; the error, already said, when none was made.
  rt::Status make_traut();

 private:
  rt::Session& session_;
  lib::Messages& messages_;
  ImportFcSettings settings_;
};

class PGFT {
 public:
  PGFT(rt::Session& session, lib::Messages& messages, ImportFcSettings settings)
      : importfc(session, messages, std::move(settings)) {}
  IMPORTFC importfc;
  // Init of the header page frame: header page 8's button runs importfc.VERIF after its own.
  void PGFINIT(ImportButton& page8_import);
};

}  // namespace flows

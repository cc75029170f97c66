// shell::DbFields (`DBFIELDS`): the extra fields of one table of a transaction page, copied
// from the table's current row into the object and written back. The object is named after
// its table's alias (fisdoc, fisdrx, fdfc, tran) and lives on the page "frmgtr<kind>", which
// gives `fetr`. Fields by kind:
//   any kind  fisdoc: datamodif (when the header has it)   tran: user (when the lines have it)
//   rx        fisdoc: dvta, dcurs   fisdrx: txvam, tsport, txserv, ovrin, total
//             tran (table tran_rx): pret, and user when present
//   fc        fisdoc: dvta, dcurs   fdfc: clivr, cert
//             tran (table ftran): tlivr1, tlivr, descr, pret, and user when present
// The table is used only when the object has fields, the alias is open and, on local tables,
// the alias is that table's file; otherwise nothing is copied and the answer is false. On the
// server back end the lines' alias is trann. Values start as empty text.
//
// scatt() copies each field (blank of its type unless the current row is asked for); the
// header's datamodif is never copied. Copying `pret` runs on_pret (the line price in lei from
// the header's rate) and copying from fisdrx runs on_fisdrx (the receipt's totals). gath()
// writes the fields into the current row: the lines' `user` takes the logged-in user's name,
// the header's `datamodif` today's date, the others the object's values.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/date.h"
#include "shell/helpers/properties.h"

namespace shell {

class DbFields {
 public:
  // `has_column(table file, field)`: whether the table has that column (datamodif, user).
  DbFields(std::string name, std::string_view page_name,
           const std::function<bool(std::string_view, std::string_view)>& has_column);

  const std::string& name() const { return name_; }
  const std::string& fetr() const { return fetr_; }
  const std::string& db() const { return db_; }
  const std::vector<std::string>& fieldlist() const { return fields_; }
  bool initialized() const { return initialized_; }
  Properties& props() { return props_; }

  bool server = false;
  std::function<void(const rt::Value& pret)> on_pret;
  std::function<void()> on_fisdrx;

  // A blank copy once, or again when forced.
  rt::Result<bool> initialize(rt::Session& session, bool forced = false);
  rt::Result<bool> scatt(rt::Session& session, bool from_current_row = false);
  rt::Result<bool> gath(rt::Session& session, std::string_view user, rt::Date today);

 private:
  rt::WorkArea* usable(rt::Session& session) const;

  std::string name_, fetr_, db_;
  std::vector<std::string> fields_;
  bool initialized_ = false;
  Properties props_;
};

}  // namespace shell

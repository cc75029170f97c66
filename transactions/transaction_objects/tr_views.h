// trans::TrViews: trchkdbc, the remote views of a document kind in the firm's database
// container, made from the kind's transaction object on the SQL back end:
// - the kind's view, named after the kind (blanks as "_"): the fields of the object's `cflds`
//   over its lines table joined as its `cjoin` says, the header joined inner, the external
//   place of an internal receipt joined on the source, the dealer client of a transfer by its
//   location code; the lines of the kind whose header date is not before ?frmgt_dat1, ordered
//   by form and number;
// - its twin "<name>_": the same lines of the current document (?m.fldo, ?m.nrdo) only,
//   ordered by line number (by picking order and line number for a sale with picking on);
// - FISDOC2: every header column of the documents linked to ?m.ft, ?m.fd, ?m.nd.
// A column the field list names twice is kept once (its first occurrence); the line key
// fields are marked as keys and the logical fields typed logical.
//
// Promises:
// - Nothing is done with local tables (an object made without the SQL back end).
// - A view already in the container is kept as it is and nothing is asked of the server for
//   it: a second call writes and sends nothing.
// - Every missing view is first described by the server; when the server refuses any of them
//   (or a column table cannot be joined) its messages are shown and no view is written.
// Borrowed: the catalogue, the connection and the messages outlive the object.
#pragma once

#include <string>
#include <vector>

#include "data/sql/catalogue/vztru.h"
#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"
#include "transactions/transaction_objects/tr_object.h"

namespace lib {
class Messages;
}  // namespace lib

namespace ui {
}

namespace trans {

// The statements of a kind's views.
struct TrViewSql {
  std::string kind_view;  // name of the kind's view
  std::string kind_sql;
  std::string doc_view;  // name of its twin
  std::string doc_sql;
};

// What the structure catalogue makes of the column table: the object's `cflds` and `cjoin`
// (a2sqls); an error when a row is refused or a table of the columns cannot be joined.
rt::Status tr_server_query(tr& o, const sql::Vztru& catalogue);
// The FROM clause of the kind's views: the object's joins with the kind's own adjustments.
std::string tr_view_from(const tr& o);
// The field list of the views: `cflds` with each output column once.
std::string tr_view_fields(const tr& o);
// Both statements, from an object whose `cflds` and `cjoin` are filled. A sale whose columns
// read the picking terminal's lines (picking on when the object was made) orders its twin by
// picking order. err::kSyntax when the kind code is not a plain name.
rt::Result<TrViewSql> tr_view_sql(const tr& o);
// The statement of FISDOC2.
std::string fisdoc2_sql();

class TrViews final : public TrViewMaker {
 public:
  TrViews(const sql::Vztru& catalogue, rt::odbc::Connection& connection, std::string dbc_path,
          lib::Messages* messages = nullptr);

  // Fills the object's `cflds` and `cjoin` from the catalogue and makes the missing views.
  rt::Status trchkdbc(tr& o) override;

  // The views written by the last call.
  const std::vector<std::string>& written() const { return written_; }

 private:
  rt::Status refuse(const std::string& what, const rt::Error& e);

  const sql::Vztru& catalogue_;
  rt::odbc::Connection& connection_;
  std::string dbc_path_;
  lib::Messages* messages_;
  std::vector<std::string> written_;
};

}  // namespace trans

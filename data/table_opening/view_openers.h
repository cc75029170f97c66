// data::ViewOpeners: the server half of the data-folder opener dcu. With the SQL back end a
// data table is opened as the remote view of the same name in the firm's container, as one
// of these kinds of source:
//   1  the table name is a view and the catalogue knows the table: the view of the table;
//   2  a view is named but the catalogue does not know the table: the view of the table;
//   3  the alias differs from the table name, the alias is a view and the catalogue knows
//      the table: the view named as the alias.
// Neither name a view (kind 0): the caller opens the local table.
//
// Rows: a small table's view, or an open asked with /yesdata, fetches every row; any other
// view of a known table only the rows of the current key; kind 2 keeps the caller's
// `dcualldata`. Updates: a small view, or one asked with /supd, sends its updates and takes
// the asked buffering; nothing here ever switches sending off. A read-only user's cursors
// never send updates. The view cursor gets the catalogue's index tags unless /noreind.
//
// Open results are those of the local openers: 's' the alias is open on that view (with
// /rqry its pending changes are settled and it is requeried), 'a' the view is open under another
// alias and is opened again holding the rows already fetched, 'u' newly opened; then the order the
// alias had.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/sql/views/firm_views.h"
#include "data/table_opening/table_openers.h"

namespace data {

// What the structure catalogue says of a table.
struct ViewCatalogue {
  // Whether the table is small; nullopt when the catalogue does not know it.
  std::function<std::optional<bool>(std::string_view table)> small;
  // The index tags its cursor gets; none known: empty.
  TableOpeners::TagSource tags;
};

// The view words of dcu's option text.
struct DcuWords {
  bool yesdata = false;
  bool supd = false;
  bool rqry = false;
  bool reindview = false;
  bool noreind = false;
};

class ViewOpeners {
 public:
  ViewOpeners(rt::Session& session, sql::FirmViews& views, ViewCatalogue catalogue);

  sql::FirmViews& views() { return views_; }
  // How /rqry settles the pending changes of a reused alias before its requery, as rqry does
  // (data::Commits::settle); without it a view with pending changes is not requeried.
  using Settle = std::function<bool(std::string_view alias)>;
  void set_settle(Settle settle) { settle_ = std::move(settle); }

  // The kind of source (0 to 3) for table `db` under alias `al`.
  int kind(std::string_view db, std::string_view al);

  // dcu of a view: nullopt when the source is the local table (kind 0). `clauses` are the
  // open clauses left after the view words (nodata opens without rows); `buf` the buffering
  // of an updatable view (1 to 5).
  std::optional<rt::Result<OpenResult>> dcu(std::string_view db, std::string_view al,
                                            std::string_view od, const DcuWords& words,
                                            std::string_view clauses, bool read_only, int buf);

  // reind_view: every tag the catalogue lists for `db` rebuilt on the current cursor, its
  // buffering switched from 5 to 3 meanwhile. False without a catalogue.
  bool reind_view(std::string_view db, bool talk = false);

 private:
  void apply_updatability(rt::remote::RemoteCursor& cursor, bool small, bool supd, int buf);
  rt::Status reindex(rt::WorkArea& area, std::string_view table);
  bool caller_alldata();

  rt::Session& session_;
  sql::FirmViews& views_;
  ViewCatalogue catalogue_;
  Settle settle_;
};

// The option words of dcu taken out of `option`; what is left stays in it.
DcuWords take_dcu_words(std::string& option);

// drqry: re-opens alias `ali` through dcu with its present order, /rqry (and /supd when it
// sends updates) and its present buffering.
rt::Result<OpenResult> drqry(TableOpeners& openers, rt::Session& session, std::string_view ali);

// sendupd / send_upd: the send-updates switch of a cursor (false for a local table);
// cspbuf / csp_buf: its buffering mode (1 to 5).
rt::Result<bool> sendupd(rt::Session& session, std::string_view a);
rt::Status send_upd(rt::Session& session, std::string_view a, bool su);
rt::Result<int> cspbuf(rt::Session& session, std::string_view a);
rt::Status csp_buf(rt::Session& session, int buf, std::string_view a);

}  // namespace data

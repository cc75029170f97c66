// sql::FirmViews: the remote views of the firm's database container (`vz.dbc` of the data
// folder), opened as updatable remote cursors over the server object's shared connection.
//
// - A view is a catalogue table's query (view_sql.h) with its key fields, updatable fields
//   (every field but the ones marked not updatable; the key fields always), their server
//   names and local types ("C(10)", "N(14,4)", "L", "D"; the letter alone for the others),
//   the send-updates switch and the update condition, as the container stores them.
// - The view's parameters are read from the session's variables (the application context)
//   at open and at each requery; `dcualldata` is the caller's choice for that one open or
//   requery (all rows, or the rows of the current key) and is never written anywhere.
// - open() leaves the cursor complete (every selected row fetched) with the stored update
//   properties; updatable() switches it to send updates and sets its buffering.
// - The container is re-read when its file changed, so views written by another object or
//   program are seen. create_view() adds a missing view and never replaces one.
// The object must not outlive the session or the server object.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/sql/connection/sqs.h"
#include "data/sql/data_model/table_def.h"
#include "lib/structures/structure_description.h"
#include "runtime/dbc/catalogue.h"
#include "runtime/remote/remote_cursor.h"
#include "runtime/session/session.h"

namespace sql {

// What a remote view needs to know of its table.
struct ViewTable {
  std::string name;                     // the table, and the view, as the catalogue writes it
  std::vector<lib::DB_FIELD> fields;    // in field order; noupdate marks the fixed ones
  std::vector<std::string> key_fields;  // the columns of the primary tag
};

// The view description of a table of the data model under the firm's profile: its fields
// with their column settings and the columns of its primary tags, in tag order, without the
// auto-increment ones when `no_autoinc`.
rt::Result<ViewTable> view_table(const TableDef& table, const Profile& profile,
                                 const MacroLookup& macros, bool no_autoinc = false);

class FirmViews {
 public:
  // `dbc_path`: the container file (".../vz.dbc").
  FirmViews(rt::Session& session, SQS& sqs, std::string dbc_path);

  const std::string& dbc_path() const { return dbc_path_; }
  // The logical fields of a view's table (the server holds them as TINYINT(1) flags), so
  // that its cursor has them as logical fields; none set: every flag reads as a number.
  using LogicalFields = std::function<std::vector<std::string>(std::string_view view)>;
  void set_logicals(LogicalFields logicals) { logicals_ = std::move(logicals); }
  // Whether the container has a view of that name (any case); false without a container.
  bool has_view(std::string_view name);
  // The stored view; err::kFileNotFound naming the container when absent.
  rt::Result<rt::dbc::ViewEntry> view(std::string_view name);

  // Adds the view of `table` with its field properties when the container has none of that
  // name (the container is created when its file is missing). True when it was added, false
  // when a view of that name was kept as it was.
  rt::Result<bool> create_view(const ViewTable& table);
  // Stores the send-updates switch and the update condition (key fields only, or key and
  // modified fields) of a stored view.
  rt::Status set_update_mode(std::string_view name, bool send_updates, bool key_only);

  struct OpenOptions {
    bool alldata = false;  // dcualldata for this open
    bool no_data = false;  // the structure only (NODATA)
  };
  // Opens view `view` as cursor `alias` (selected, replacing a cursor of that alias).
  rt::Result<std::shared_ptr<rt::remote::RemoteCursor>> open(std::string_view view,
                                                             std::string_view alias,
                                                             const OpenOptions& options);
  // The same view once more as `alias`, holding the rows `source` has fetched, without
  // asking the server for them again.
  rt::Result<std::shared_ptr<rt::remote::RemoteCursor>> open_again(rt::WorkArea& source,
                                                                   std::string_view view,
                                                                   std::string_view alias);
  // REQUERY of a view cursor with `dcualldata` for this run: 1 done, 0 refused or failed
  // (the reason in the session's error list).
  int requery(rt::remote::RemoteCursor& cursor, bool alldata);
  // Switches the cursor to send updates with buffering `buffering`.
  rt::Status updatable(rt::remote::RemoteCursor& cursor, rt::Buffering buffering);

  // The view a cursor of this object was opened from (upper case), empty for other areas.
  std::string view_of(const rt::WorkArea& area) const;

 private:
  rt::Result<rt::dbc::Catalogue*> catalogue();
  rt::Result<rt::odbc::Connection*> connection();
  rt::Status write(rt::dbc::Catalogue& catalogue);

  rt::Session& session_;
  SQS& sqs_;
  std::string dbc_path_;
  std::optional<rt::dbc::Catalogue> catalogue_;
  std::filesystem::file_time_type read_at_{};
  struct Opened {
    std::weak_ptr<rt::remote::RemoteCursor> cursor;
    std::string view;
  };
  std::map<std::string, Opened> opened_;  // by alias, upper case
  LogicalFields logicals_;
};

// The logical fields of the catalogue's tables, by table (view) name.
class Vztru;
FirmViews::LogicalFields catalogue_logicals(const Vztru& catalogue);

// How a commit through a view of the firm checks that its rows are still as they were read:
// by the key and every updatable field, whatever update condition the container holds (the
// structure update leaves its views with the key alone, under which a row another station
// changed meanwhile would be written over without a word). A forced commit checks the key
// only.
inline rt::odbc::WhereType view_commit_check() { return rt::odbc::WhereType::KeyAndUpdatable; }

// The remote properties of a stored view, for a cursor buffering with `buffering`; its
// fields stored with the type `L` are read as logical.
rt::remote::RemoteProperties view_properties(const rt::dbc::ViewEntry& view,
                                             rt::Buffering buffering);

// The remote cursor behind an area; null for a local table or another kind of cursor.
rt::remote::RemoteCursor* remote_cursor(rt::WorkArea& area);

}  // namespace sql

// data::TableOpeners: every local table is opened through one opener per folder role and
// closed by name. An opener never opens a table twice under one alias: an alias already open
// on the table is selected and reused ("s"); a table open under another alias is opened once
// more under the asked alias ("a"); otherwise it is opened in a new work area ("u"). The
// result carries that letter and the order the alias had before, so the caller can put the
// order back. A folder role that is not known is an error naming the role, never an open in
// the current folder.
//
// Open errors go back to the caller as values; cu() and fid() trap them and show the repair
// messages. The openers raise the session's work-area mark mxwa; cld() resets it.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/table_opening/folder_roles.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/cdx/table_indexes.h"
#include "runtime/session/session.h"

namespace data {

class ViewOpeners;

struct OpenResult {
  char letter = 0;         // 's' reused, 'a' opened again, 'u' newly opened
  std::string prev_order;  // the alias's order before the call, upper case
  std::string text() const { return letter ? std::string(1, letter) + prev_order : prev_order; }
};

class TableOpeners {
 public:
  // `uname`: the logged-in user; a name beginning with "_" opens data tables read-only.
  TableOpeners(rt::Session& session, const FolderRoles& folders, lib::Messages& messages,
               std::string uname = {});

  int mxwa() const { return mxwa_; }
  // Raises mxwa to `area`, for a table opened outside the openers (the network status table).
  void raise_mxwa(int area) { mxwa_ = std::max(mxwa_, area); }

  // The index tags a table should have (its name as opened, lower case); none known: empty.
  // With a source set, a table whose structural index file is missing is opened without it
  // and its tags are built again, by every opener.
  using TagSource = std::function<std::vector<rt::cdx::TagSpec>(std::string_view table)>;
  void set_tag_source(TagSource source) { tag_source_ = std::move(source); }

  // With a line-table map set, dcu and mdcu asked for "tran" open the table it names for the
  // current kind and form instead (an empty name keeps tran; a name with a folder in it is
  // refused).
  using LineTableMap = std::function<std::string()>;
  void set_line_table_map(LineTableMap map) { line_table_map_ = std::move(map); }

  // With the server's views set, dcu opens a table that the firm's container has a view of
  // as that view (view_openers.h); null: local tables only.
  void set_views(ViewOpeners* views) { views_ = views; }

  // dcu: table `db` of the data folder under alias `al` with order `od`. `option` may hold
  // the view words /yesdata /supd /rqry /reindview /noreind (no effect on local tables) and
  // the clauses excl, shared, noupdate. `buf`: the buffering of an updatable view.
  rt::Result<OpenResult> dcu(std::string_view db, std::string_view al, std::string_view od = {},
                             std::string_view option = {}, int buf = 5);
  // mdcu: dcu on the second data set, the alias prefixed with "m".
  rt::Result<OpenResult> mdcu(std::string_view db, std::string_view al, std::string_view od = {});
  // gcu: alias-aware open of `db` in folder `dp`; pcug: gcu on the firm folder.
  rt::Result<OpenResult> gcu(std::string_view db, std::string_view al, std::string_view od,
                             const std::string& dp);
  rt::Result<OpenResult> pcug(std::string_view db, std::string_view al, std::string_view od = {});
  rt::Result<OpenResult> acu(std::string_view db, std::string_view al, std::string_view od = {});
  // rcu: alias-aware open of the report definition `db`.frx of the report folder as a table;
  // the alias defaults to the name, the order to none.
  rt::Result<OpenResult> rcu(std::string_view db, std::string_view al = {},
                             std::string_view od = {});

  // pcu, rootpcu, scu, mpcu: the table under its own name; an open alias is selected and moved
  // to its first record. The previous order alone (OpenResult::letter is 0).
  rt::Result<OpenResult> pcu(std::string_view db, std::string_view od = {});
  rt::Result<OpenResult> rootpcu(std::string_view db, std::string_view od = {},
                                 std::string_view op = {});
  rt::Result<OpenResult> scu(std::string_view db, std::string_view od = {});
  rt::Result<OpenResult> mpcu(std::string_view db, std::string_view od = {});

  // cu: alias-aware open of file `db` (.dbf unless it has an extension) of folder `dp`, with
  // the open errors trapped: a damaged table or memo file shows its repair message, a missing
  // structural index opens without it. `opt`: e exclusive, u read-only, s shared. Empty text
  // (no letter, error kept in last_error()) on failure, with the previous area selected again.
  OpenResult cu(const std::string& dp, std::string_view db, std::string_view al,
                std::string_view od = {}, std::string_view opt = {});
  const rt::Error& last_error() const { return last_error_; }
  // fid: whether table `f` (path and name, no extension) opens; nothing is left open.
  bool fid(const std::string& f);

  // cld: closes every table, mxwa 0. closeif: closes the open aliases of a comma list.
  void cld();
  void closeif(std::string_view list);

 private:
  rt::Result<OpenResult> open_aware(const std::string& dp, std::string_view db,
                                    std::string_view ext, std::string_view al, std::string_view od,
                                    std::optional<rt::dbf::OpenMode> mode, bool no_index = false);
  rt::Result<OpenResult> own_name(FolderRole role, std::string_view db, std::string_view od,
                                  std::optional<rt::dbf::OpenMode> mode = std::nullopt);
  rt::Result<std::string> folder(FolderRole role) const;
  rt::Result<std::string> mapped(std::string_view db) const;

  rt::Session& session_;
  const FolderRoles& folders_;
  lib::Messages& messages_;
  std::string uname_;
  int mxwa_ = 0;
  TagSource tag_source_;
  LineTableMap line_table_map_;
  ViewOpeners* views_ = nullptr;
  rt::Error last_error_;
};

// After a table's name: a write another station left unfinished on its indexes, which this
// open (read-only) cannot repair; the table is not used until a station that may write opens it.
inline constexpr std::string_view kScriereNeterminata =
    " are o scriere neterminata a altei statii, care nu poate fi reparata de aici (acces doar "
    "pentru citire). Deschideti tabela de pe o statie cu drept de scriere!";

// dbf1: the file behind open alias `ali` (a cursor has none: empty).
rt::Result<std::string> dbf1(rt::Session& session, std::string_view ali);

// sod: sets order `o` on `area` (clears it when `o` is empty) and gives the order it had.
rt::Result<std::string> sod(rt::WorkArea& area, std::string_view o);

}  // namespace data

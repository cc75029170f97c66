// sql::CAL: a local copy of another adapter's cursor. Its statement is "select * from " the
// other alias, run by the local engine into its own alias; it is refreshed through the other
// adapter.
//
// Promises:
// - cfill() has the other adapter fill first, then fills (or, with its alias open,
//   re-queries) this cursor; true when both succeeded and the alias is open.
// - Before this cursor's re-query the status line shows "Preluare date...", cleared after.
//   When the other cursor still fetches from the server its fetch is completed and the copy
//   is taken; during cfill the copy is taken at once; otherwise the other adapter re-queries
//   first (asking about its pending changes) and only its success lets the copy go on.
// - A failure shows the session's last error.
// The object must not outlive its session, messages or the other adapter.
#pragma once

#include <string>
#include <string_view>

#include "data/sql/cursor_adapters/sqscsa.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"

namespace sql {

class CAL {
 public:
  CAL(rt::Session& session, lib::Messages& messages, std::string alias, std::string halias,
      SQSCSA& hca);
  CAL(const CAL&) = delete;
  CAL& operator=(const CAL&) = delete;

  std::string alias;
  std::string halias;     // the other adapter's alias
  std::string selectcmd;  // "select * from " + halias
  bool rezult = false;
  std::string status;  // "cfill" while it fills, else empty
  SQSCSA& hca() const { return hca_; }

  bool cfill();
  bool crefresh();

 private:
  bool before_refresh();
  bool run();  // the local statement into this alias

  rt::Session& session_;
  lib::Messages& messages_;
  SQSCSA& hca_;
};

}  // namespace sql

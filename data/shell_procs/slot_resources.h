// The per-slot resource table and the small work table of the line screens.
//
// vzuser refreshes the slot's resource table (browse layouts and window positions): it is
// copied afresh from the template wnulluse of the program root on every call, whatever the
// saved edition, its rows "WINDBROW" replaced by those of the firm variant's template
// (vzu_ + variant letters + the firm option, lt... counting as lt, in the current folder or
// the root), and the edition of the root's editii is saved as vzu_ifnr in wvzu.mem beside the
// other vzu_ variables of that file. A first call with no table name only names it wvzuser.
//
// mk_fch makes the table _fch (dema, cath, unma of the article template stfm; cant, prva,
// artnr of the line template sttr; n_cr N(3)) in the current folder through the structure
// table _st_fch. Both keep the caller's selected area.
#pragma once

#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace data {

// rusf: the name of the firm variant's template resource table.
std::string rusf(std::string_view pvar, std::string_view cspeci);

struct SlotResources {
  std::string folder;  // the slot folder (the current folder), ending with a separator
  std::string root;    // the program root (the start root in a buffer warehouse)
  std::string pvar;
  std::string cspeci;
};

// `vzu`: the name of the slot's resource table, set to "wvzuser" when empty.
rt::Status vzuser(rt::Session& session, lib::Messages& messages, const SlotResources& where,
                  std::string& vzu);

rt::Status mk_fch(rt::Session& session, const std::string& stpath, const std::string& folder);

}  // namespace data

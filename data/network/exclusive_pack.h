// Exclusive pack and the network waits. npack packs the selected table in either mode: in
// network mode it closes the shared alias, remembers its relations, order and filter and the
// relations other aliases have into it, waits until the table opens exclusively (the user may
// give up with End), packs, and reopens it shared exactly as it was, on its first record in
// the restored order. A pack that cannot get exclusive use removes nothing and says
// "Operatia nu s-a efectuat. Incercati mai tarziu..."; the table is then open shared again
// under its file name with its order and filter.
//
// The network helpers around it: nwait retries an open until it succeeds or the user gives
// up, nwini gives this machine's network identity, sendmsg builds the text of a network
// message (nothing is sent: there is no messenger service here), chucfg filters the network
// configuration table config.dbf of the firm folder, and nw_recipients lists the recipients
// that the window "Mesaj in retea" offers.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/table_opening/table_openers.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace data {

// A relation as it is saved: (expression, the other alias).
using SavedRelation = std::pair<std::string, std::string>;

// What echange saves of the selected table before it is closed.
struct PackState {
  std::string alias;  // as it was open
  std::string file;   // full path of the table
  std::string name;   // file name without folder and extension, lower case
  std::string order;
  std::string filter;
  bool rs = false;               // the table had relations of its own
  bool rt = false;               // other aliases related into it
  std::vector<SavedRelation> r;  // own relations: (expression, target)
  std::vector<SavedRelation> s;  // relations into it: (expression, parent)
};

// rspush: the relations of the selected alias, in their order.
std::vector<SavedRelation> rspush(rt::Session& session);
// rtpush: the relations into the table whose file name is `name`, at most one per parent,
// from the areas below the lowest free one, highest first.
std::vector<SavedRelation> rtpush(rt::Session& session, std::string_view name);
// rtpop: every saved parent relates into `alias` again; rspop: the selected alias gets its
// own relations back (the first replaces any it has, the others are added).
rt::Status rtpop(rt::Session& session, const std::vector<SavedRelation>& s, std::string_view alias);
rt::Status rspop(rt::Session& session, const std::vector<SavedRelation>& r);

// The key poll and the network message window of the wait (window: null when none).
struct NetWait {
  lib::Messages& messages;
  std::function<void()> message_window = {};
};

// nwait: retries `open` until it succeeds, starting from the error number `e` of the first
// attempt. A missing structural index (1707) opens once more without it and counts as
// success. Otherwise "Se va trimite mesaj in retea." waits for a key, then the attempts run
// under "Asteptati deblocarea retelei..." until one succeeds or End is pressed; s or S opens
// the message window. 0 when the last attempt succeeded, else its error number.
int nwait(NetWait& w, const std::function<rt::Status(bool no_index)>& open, int e,
          std::string_view msg);

// echange: the selected table reopened exclusively, its state saved into `st`; true when the
// exclusive open succeeded (else the table is open shared under its file name).
rt::Result<bool> echange(rt::Session& session, NetWait& w, PackState& st);
// shuse: the exclusive alias closed, the table opened shared under `alias` with the saved
// order, filter and both lists of relations.
rt::Status shuse(rt::Session& session, const PackState& st, std::string_view alias);

// npack: packs the selected table; `nwork` network mode. True when packed.
rt::Result<bool> npack(rt::Session& session, NetWait& w, bool nwork);

// nwini: this machine's network identity (machine name, "#" and the user name).
std::string nwini();
// sendmsg: the text of a network message to `d` ("*" all stations) of the trimmed `m`.
std::string sendmsg(std::string_view m, std::string_view d);

// chucfg: config.dbf of the firm folder open (or selected) as alias config and filtered:
// 1 the rows of this machine (usern equal to `mname`), -1 those of the other machines, 0 the
// row common; then its current row is read again under the filter.
rt::Status chucfg(rt::Session& session, TableOpeners& openers, int a, std::string_view mname);
// The recipients of a network message: "*" first, then usern of the other machines' rows.
rt::Result<std::vector<std::string>> nw_recipients(rt::Session& session, TableOpeners& openers,
                                                   std::string_view mname);

}  // namespace data

// shell::WorkPlace: where the sessions of this program work. Before a session starts it
// settles the firm (from the firms table soc of the root), the station's copy of the firm's
// configuration tables, a session slot no other session of this station and firm holds, the
// slot folder as the current folder, the session's temporary folder and the recent-firms list,
// and writes them into the application context (statie, ppdir, firma, usno, vzresodir,
// vzresodir1, lsoc, swsoc, aswsoc).
//
// One WorkPlace lives for the whole program, across the passes of the login loop. The slot it
// holds stays held while the user is back at the login: the next pass probes with it still
// held, so it takes another free slot, and the old one is given up only when the new one
// replaces it. A buffer warehouse session takes no slot and works in the folder 0 of the
// buffer firm.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/os/environment.h"
#include "runtime/session/session.h"
#include "shell/session/app.h"
#include "shell/session/session_slot.h"

namespace shell {

// One row of the firms table soc.
struct Firm {
  std::string firma;  // the firm's name, trimmed
  std::string spdir;  // the firm folder's name under the root, trimmed
  bool active = false;
  std::string pvar;
};

// The rows of `folder` + soc.dbf in record order. The table is opened shared under the alias
// soc unless that alias is open already; it is closed again only when it was opened here, and
// the selected work area is put back.
rt::Result<std::vector<Firm>> read_firms(rt::Session& session, const std::string& folder);

// The firm a session works in: with `mode` and an empty `ppdir` the first active row, else the
// first row whose folder equals `ppdir` exactly; when none matches, the first row. Null only
// for an empty table.
const Firm* choose_firm(const std::vector<Firm>& firms, std::string_view ppdir, bool mode);

// ppok: the firm folder name is set and the station copy of its settings table exists or
// could be made (with "Creare statie" on the status line while it is made).
bool ppok(App& app, lib::Messages& messages);

// vzuser: copies the template to `slot_folder` + `resource` when that is missing; true when it
// exists afterwards.
bool vzuser(const std::string& slot_folder, std::string_view resource,
            const std::string& template_path);

// Puts `spdir` as the current firm into lsoc and in front of aswsoc (the previous one moves
// behind it, the older one is dropped; the second entry becomes 0 when both are the same);
// swsoc is the second entry.
void note_recent_firm(App& app, std::string_view spdir);

class WorkPlace {
 public:
  // `machine_id`: the machine identification the station name is taken from.
  explicit WorkPlace(std::string machine_id = rt::os::machine_and_user());
  WorkPlace(const WorkPlace&) = delete;
  WorkPlace& operator=(const WorkPlace&) = delete;

  // ghome: settles the work place of the next session as described above; `mode` 1 takes the
  // active firm for an empty firm folder. False when the firm's station copy cannot be made,
  // no slot is free or the slot's resource table cannot be made (the login loop then tells
  // the user); a missing or empty firms table also gives false, with a message naming it.
  bool ghome(App& app, rt::Session& session, lib::Messages& messages, int mode = 1);

  // The slot the last successful ghome took (none in a buffer warehouse).
  const std::optional<SessionSlot>& slot() const { return slot_; }
  // The main window's caption the last ghome set: the firm folder (or "Tarvel") and the slot.
  const std::string& caption() const { return caption_; }

 private:
  bool ghome_buffer(App& app, rt::Session& session, lib::Messages& messages);

  std::string machine_id_;
  std::optional<SessionSlot> slot_;
  std::string caption_;
};

}  // namespace shell

// Station folders and session slots. One installation serves several stations and several
// sessions per station: each station keeps its own copy of a firm's configuration tables in
// vzroot + "." + station + "/" + firm folder name, and each session works in a slot folder
// 0..99 below it, which no other session of that station and firm holds at the same time.
//
// A slot is held by its resource table opened exclusively (an OS lock that goes with the
// open file): the probe that finds the slot free is the open that keeps it, so two sessions
// starting together can never take the same slot, and a slot whose session ended (or
// crashed) is free again. A session that comes back to the login keeps the slot it holds.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/dbf/table.h"

namespace shell {

// The station name: the machine identification up to its first '#', trimmed, lower case.
std::string station_name(std::string_view machine_id);
// The user folder name: "." + trimmed name, a name of 8 or more characters split after its
// seventh by a further ".": "ion" -> ".ion", "administrator" -> ".adminis.trator".
std::string udir(std::string_view name);
// Makes parent + folder (with missing parents) and its empty marker edir.txt when the
// marker is missing; true when the marker exists afterwards.
bool mkudir(const std::string& folder, const std::string& parent);

// Whether `name` can stand as one folder below another: not empty, not "." or "..", without a
// separator or drive mark. The firm folder and station names are checked with it before any
// folder is made from them, so a name read from a table never leads outside the root.
bool is_folder_name(std::string_view name);

// The station folder of a firm, with a trailing separator.
std::string station_folder(const std::string& vzroot, std::string_view statie,
                           std::string_view ppdir);
// Makes the station folder (marker included) and copies the firm's six configuration tables
// into it (rows and fields, without their index). An error names what could not be made and
// leaves no station copy of vzini, so the next start makes the station again.
rt::Status mkstatie(const std::string& vzroot, std::string_view statie, std::string_view ppdir);
// One table of the firm folder copied into the station folder: the .dbf and its memo file,
// marked as having no structural index.
rt::Status sldb(const std::string& firm_folder, const std::string& station_folder,
                std::string_view table);

// A taken slot; releasing it (destroying it) frees the slot.
class SessionSlot {
 public:
  SessionSlot(int number, std::string folder, std::unique_ptr<rt::dbf::Table> table);
  int number() const { return number_; }
  // The slot folder without a trailing separator (the session's current folder).
  const std::string& folder() const { return folder_; }

 private:
  int number_;
  std::string folder_;
  std::unique_ptr<rt::dbf::Table> table_;
};

inline constexpr int kSlotCount = 100;

enum class SlotTaken { None = 0, Same = 1, Other = 2 };

// chkusn: takes a slot of `station` for the resource table `name`: the slot `usno` when it is
// free (or already held by `held`), else the first free of 0..99. A slot without its table
// gets a copy of `template_path` first. On Same or Other, `held` is the taken slot (an
// earlier hold of another slot is given up) and `usno` its number; None leaves both alone.
SlotTaken chkusn(const std::string& name, const std::string& station,
                 const std::string& template_path, int& usno, std::optional<SessionSlot>& held);

}  // namespace shell

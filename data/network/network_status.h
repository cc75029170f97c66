// data::NetworkStatus: the network status semaphore of a data folder. The one-record free
// table status.dbf (statie C(40), ecran N(2), stare C(25)) holds the mark of the operation
// that one station and session slot runs alone; the others wait for it or give up. status()
// is its only writer.
//
// A claim and a release test the record and write it while holding the record's lock, so two
// stations that find the folder free at the same moment can never both believe they hold the
// mark: the second one sees the first one's mark once it has the lock. A mark left by this
// station and slot (after a crash) is overwritten without waiting. A wait polls the keyboard
// and gives up on End when the user answers "Nu"; a failed read ends it with false.
//
// The table stays open as alias status (in its own work area) for the session; every call
// keeps the caller's selected area. Messages are status-line messages that wait for a key.
// A damaged or missing table is made again by ini and reset.
#pragma once

#include <string>
#include <string_view>

#include "data/table_opening/table_openers.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"

namespace data {

// Who writes the mark: the machine's network identity (machine name, "#" and the user name)
// and the session slot 0..99.
struct StationId {
  std::string statie;
  int usno = 0;
};

// The record as the last read found it (also the cursor status_).
struct StatusRecord {
  std::string statie;  // trimmed
  int ecran = 0;
  std::string stare;  // trimmed; empty when the folder is free
};

class NetworkStatus {
 public:
  NetworkStatus(rt::Session& session, lib::Messages& messages, StationId me);

  // The openers whose work-area mark the status table's area raises (none: no mark kept).
  void set_openers(TableOpeners* openers) { openers_ = openers; }
  // Flush every open table before a release (the session flag safe; on by default).
  void set_safe(bool safe) { safe_ = safe; }

  // status(dp, act, stare_nou) with act "ini", "read", "write" or "reset" (any case); another
  // action is false.
  bool status(const std::string& dp, std::string_view act, std::string_view stare_nou = {});

  // ini: the table of `dp` open as alias status, made or repaired when needed, with its one
  // record. An alias status open on another folder's table is closed first.
  bool ini(const std::string& dp);
  // read: ini, then the record copied into the cursor status_ and into last().
  bool read(const std::string& dp);
  // write: the mark `stare_nou` for this station and slot, waiting while another station's
  // mark is set; an empty mark releases (and waits the same way when another station holds
  // the folder).
  bool write(const std::string& dp, std::string_view stare_nou);
  // reset: after "TOATE STATIILE TREBUIE SA FIE IESITE! Continuati?" the mark is cleared by
  // force (this station and slot written with an empty mark).
  bool reset(const std::string& dp);

  const StatusRecord& last() const { return last_; }
  const StationId& me() const { return me_; }

  // The machine name of a station identity: the part before "#".
  static std::string machine(std::string_view statie);
  // The text a reader refuses with while `r` holds a mark: the mark, " la : ", the machine,
  // "/" and the slot when not 0, " blocheaza fisierele!".
  static std::string blocked_text(const StatusRecord& r);
  // Whether a mark keeps the folder from an operation that needs it alone: it begins with an
  // upper-case letter.
  static bool blocks(const StatusRecord& r);

 private:
  bool open_status(const std::string& dp, bool exclusive, bool report_any);
  bool open_shared(const std::string& dp, bool report_any);
  bool create_table(const std::string& dp);
  bool ensure_record();
  bool take_record();
  bool write_mine(std::string_view stare);
  void close_status_cursor();
  bool wait_text_question();

  rt::Session& session_;
  lib::Messages& messages_;
  TableOpeners* openers_ = nullptr;
  StationId me_;
  bool safe_ = true;
  StatusRecord last_;
  rt::Error open_error_;
};

// The firm start in network mode: ini of `dp`, and a mark that this station and slot left
// behind is cleared. False (after "Nu se poate initializa starea retelei (status.dbf)!" or
// "Nu se poate reinitializa starea retelei (status.dbf)!") when the start must stop.
bool status_at_start(NetworkStatus& status, lib::Messages& messages, const std::string& dp);

}  // namespace data

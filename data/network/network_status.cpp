/*
 * Keeps one shared record in status.dbf that says which station and screen slot holds the data
 * folder and for what operation. ini opens the table, makes or replaces it when needed and sees to
 * it that a record exists; read copies the record into last_ and into a cursor; write waits until
 * the record is free or its own and then sets the mark. The test and the change in write happen
 * under a lock on record 1, which is what lets stations exclude each other. reset clears the mark
 * by opening the table exclusively, or by force if the user agrees. The open functions leave their
 * failure in open_error_, and ini and reset choose their next step from its number.
 */
#include "data/network/network_status.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "lib/values/text_helpers.h"
#include "runtime/os/environment.h"
#include "runtime/os/file_ops.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"

namespace data {
namespace {

constexpr std::string_view kAlias = "status";
constexpr std::string_view kCursor = "status_";
constexpr std::string_view kWaitText = "Asteptati eliberarea retelei.. (END renunta)";

// The name is appended directly, so dp must end with its separator.
std::string table_path(const std::string& dp) { return dp + "status.dbf"; }

// The table and the cursor that read fills share this one layout, so a change here alters both.
std::vector<rt::dbf::FieldSpec> status_fields() {
  return {{"statie", 'C', 40}, {"ecran", 'N', 2}, {"stare", 'C', 25}};
}

// The refresh interval of locally buffered data is 1 second for the span of a call, so that
// another station's change is seen within a second; afterwards 5 again.
class RefreshScope {
 public:
  explicit RefreshScope(rt::Session& s) : s_(s) { s_.settings().refresh_seconds = 1; }
  ~RefreshScope() { s_.settings().refresh_seconds = 5; }
  RefreshScope(const RefreshScope&) = delete;
  RefreshScope& operator=(const RefreshScope&) = delete;

 private:
  rt::Session& s_;
};

using rt::KeepSelected;

bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  // equivalent fails when a file does not exist, and the comparison of full paths without regard
  // to case then decides.
  if (std::filesystem::equivalent(a, b, ec)) return true;
  return rt::ascii_iequal(rt::os::full_path(a), rt::os::full_path(b));
}

// Slot 0 adds nothing, while slot 3 gives "/3".
std::string slot_suffix(int slot) { return slot != 0 ? "/" + std::to_string(slot) : ""; }

}  // namespace

NetworkStatus::NetworkStatus(rt::Session& session, lib::Messages& messages, StationId me)
    : session_(session), messages_(messages), me_(std::move(me)) {
  // take_record trims what it reads, so the station's own name must be trimmed too, or write would
  // not recognise its own mark.
  me_.statie = lib::trimmed(me_.statie);
}

// "POST1#ion" gives "POST1"; without a # the whole name is used.
std::string NetworkStatus::machine(std::string_view statie) {
  const size_t hash = statie.find('#');
  return lib::trimmed(statie.substr(0, hash));
}

std::string NetworkStatus::blocked_text(const StatusRecord& r) {
  return r.stare + " la : " + machine(r.statie) + slot_suffix(r.ecran) + " blocheaza fisierele!";
}

// Only a mark that starts with a capital A to Z blocks. An empty one or one starting with a small
// letter does not, although write waits on any foreign mark that is not empty.
bool NetworkStatus::blocks(const StatusRecord& r) {
  return !r.stare.empty() && r.stare[0] >= 'A' && r.stare[0] <= 'Z';
}

bool NetworkStatus::status(const std::string& dp, std::string_view act,
                           std::string_view stare_nou) {
  // The action is trimmed and put in lower case, so " READ " works like "read". An unknown action
  // gives false without a message.
  const std::string a = rt::ascii_lower(lib::trimmed(act));
  if (a == "ini") {
    RefreshScope refresh(session_);
    return ini(dp);
  }
  if (a == "read") return read(dp);
  if (a == "write") return write(dp, stare_nou);
  if (a == "reset") return reset(dp);
  return false;
}

bool NetworkStatus::open_status(const std::string& dp, bool exclusive, bool report_any) {
  rt::UseOptions o;
  o.alias = std::string(kAlias);
  o.in = 0;
  o.mode = exclusive ? rt::dbf::OpenMode::Exclusive : rt::dbf::OpenMode::Shared;
  auto a = session_.use(table_path(dp), o);
  if (a) return true;
  // The error is kept even when nothing is reported, because callers branch on its number.
  open_error_ = a.error();
  if (report_any) {
    messages_.ww(-1, "Nu se poate deschide " + table_path(dp));
    messages_.ww(-1, open_error_.message);
  }
  return false;
}

bool NetworkStatus::open_shared(const std::string& dp, bool report_any) {
  // Another station holds the table alone only for a moment while it makes it, and before
  // that the file it made is still shorter than a header: try again for as long as a lock is
  // tried, so a table being made is neither taken for a damaged one nor removed.
  const auto until = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(session_.settings().lock_retry_ms);
  for (;;) {
    if (open_status(dp, false, false)) return true;
    const int n = open_error_.number;
    // Only these two errors can pass by themselves while another station makes the table. Any
    // other, such as a file not found, ends the loop after the first attempt, so ini can create
    // the table without delay.
    if ((n != rt::err::kFileAccessDenied && n != rt::err::kNotATable) ||
        std::chrono::steady_clock::now() >= until)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (report_any) {
    messages_.ww(-1, "Nu se poate deschide " + table_path(dp));
    messages_.ww(-1, open_error_.message);
  }
  return false;
}

bool NetworkStatus::create_table(const std::string& dp) {
  const std::string path = table_path(dp);
  auto made = session_.create_table(path, status_fields(), std::string(kAlias));
  if (made) {
    // A fresh table opened exclusively by create: reopen it shared like any other station.
    (void)session_.close(kAlias);
  }
  // What counts is whether the file exists, not whether this call made it. If another station
  // created it first, the create fails here but the table can still be used.
  if (!rt::os::file_exists(path)) {
    messages_.ww(-1, "Nu se poate crea " + path);
    return false;
  }
  return true;
}

bool NetworkStatus::ensure_record() {
  rt::WorkArea* a = session_.area(kAlias);
  if (!a) return false;
  auto count = a->table().refresh_count();
  if (!count) return false;
  if (*count > 0) return true;
  // Two stations that find the table empty at once must not both add a record.
  auto locked = a->flock();
  if (!locked || !*locked) return false;
  // The count is taken again under the lock, since another station may have added the record after
  // the first look.
  count = a->table().refresh_count();
  bool ok = count.is_ok();
  // The new record is flushed before the unlock, so that the next station to get the lock counts
  // it.
  if (ok && *count == 0) ok = a->append_blank().is_ok() && a->flush().is_ok();
  a->unlock();
  return ok;
}

bool NetworkStatus::ini(const std::string& dp) {
  KeepSelected keep(session_);
  if (rt::WorkArea* open = session_.area(kAlias)) {
    // A status table already open for the same folder is kept; one that belongs to another folder
    // is closed and replaced.
    if (same_file(open->dbf(), table_path(dp))) return true;
    (void)session_.close(kAlias);
  }
  const std::string path = table_path(dp);
  if (!open_shared(dp, false)) {
    const int n = open_error_.number;
    if (n == rt::err::kFileNotFound) {
      if (!create_table(dp)) return false;
    } else if (n == rt::err::kNotATable || n == rt::err::kTableDamaged) {
      // A file that is not a readable table is removed and made anew. Whether it is gone is judged
      // by looking for it again, not by the error code.
      std::error_code ec;
      std::filesystem::remove(path, ec);
      if (rt::os::file_exists(path)) {
        messages_.ww(-1, "Nu se poate sterge " + path);
        return false;
      }
      if (!create_table(dp)) return false;
    } else if (n == rt::err::kFileAccessDenied) {
      messages_.ww(-1, "Nu se poate deschide " + path + " ");
      return false;
    } else {
      messages_.ww(-1, "Nu se poate deschide " + path);
      messages_.ww(-1, open_error_.message);
      return false;
    }
    // create_table leaves the table closed, so it is opened shared here, this time with any
    // failure reported.
    if (!open_shared(dp, true)) return false;
  }
  if (!ensure_record()) {
    (void)session_.close(kAlias);
    messages_.ww(-1, "Nu se poate deschide " + path);
    return false;
  }
  // The openers are optional, hence the test before the call.
  if (openers_) openers_->raise_mxwa(session_.area(kAlias)->number());
  return true;
}

bool NetworkStatus::take_record() {
  rt::WorkArea* a = session_.area(kAlias);
  // The status lives in record 1 alone, and the area must stand on it before the values are read.
  if (!a || !a->go(1)) return false;
  auto statie = a->value("statie");
  auto ecran = a->value("ecran");
  auto stare = a->value("stare");
  if (!statie || !ecran || !stare || !statie->is_text() || !stare->is_text() || !ecran->is_number())
    return false;
  // last_ changes only after all three fields were read with the right types, so a failed read
  // keeps the earlier contents whole.
  last_.statie = lib::trimmed(statie->text());
  last_.ecran = static_cast<int>(ecran->number().to_int64());
  last_.stare = lib::trimmed(stare->text());
  return true;
}

void NetworkStatus::close_status_cursor() {
  if (session_.used(kCursor)) (void)session_.close(kCursor);
}

bool NetworkStatus::read(const std::string& dp) {
  RefreshScope refresh(session_);
  KeepSelected keep(session_);
  bool ok = ini(dp) && take_record();
  if (ok) {
    close_status_cursor();
    auto c = session_.create_cursor(kCursor, status_fields());
    ok = c && (*c)->append_blank() &&
         (*c)->replace({{"statie", rt::Value::character(last_.statie)},
                        {"ecran", rt::Value::numeric(last_.ecran)},
                        {"stare", rt::Value::character(last_.stare)}});
  }
  if (!ok) {
    messages_.ww(-1, "Nu se poate citi " + table_path(dp) + " ");
    // After a failure no cursor stays open, neither a half-filled one nor one left by an earlier
    // read.
    close_status_cursor();
  }
  return ok;
}

bool NetworkStatus::write_mine(std::string_view stare) {
  // The replace acts on the current record, so callers must have gone to record 1 first and must
  // hold it, by a record lock or by exclusive use.
  rt::WorkArea* a = session_.area(kAlias);
  if (!a) return false;
  const bool ok = a->replace({{"statie", rt::Value::character(me_.statie)},
                              {"ecran", rt::Value::numeric(me_.usno)},
                              {"stare", rt::Value::character(lib::trimmed(stare))}}) &&
                  a->flush();
  // last_ follows the table only once the flush has succeeded.
  if (ok) {
    last_.statie = me_.statie;
    last_.ecran = me_.usno;
    last_.stare = lib::trimmed(stare);
  }
  return ok;
}

bool NetworkStatus::wait_text_question() {
  const std::string q = "Operatia: \"" + last_.stare + "\" la statia: " + machine(last_.statie) +
                        slot_suffix(last_.ecran) + " blocheaza fisierele. Asteptati ?";
  // Any answer other than yes counts as no and ends the wait.
  return messages_.nuda(q) == lib::kNuda_Da;
}

bool NetworkStatus::write(const std::string& dp, std::string_view stare_nou) {
  RefreshScope refresh(session_);
  KeepSelected keep(session_);
  const std::string mark = lib::trimmed(stare_nou);
  // Clearing the mark lets other stations in, so with safe_ set the open tables are flushed before
  // that happens.
  if (mark.empty() && safe_) {
    for (const auto& [n, alias] : session_.aused()) {
      if (rt::WorkArea* a = session_.area(n)) (void)a->flush();
    }
  }
  // This opens the table if needed and reports its own failure, so nothing more is said here.
  if (!read(dp)) return false;
  bool result = false;
  bool waited = false;
  bool showing = false;
  for (;;) {
    rt::WorkArea* a = session_.area(kAlias);
    if (!a) break;
    // An error ends the attempt, whereas a lock that is merely refused leads to the wait below.
    auto locked = a->rlock(1);
    if (!locked) break;
    if (*locked) {
      // The test and the write under the record's lock: nobody else can write between them.
      if (!take_record()) {
        a->unlock_record(1);
        messages_.ww(-1, "Nu se poate citi " + table_path(dp) + " ");
        break;
      }
      // Both parts must match: the same station in slot 1 and in slot 2 counts as two holders.
      const bool mine = last_.statie == me_.statie && last_.ecran == me_.usno;
      // A station may overwrite its own mark without waiting, which is also how it clears it with
      // an empty one.
      if (mine || last_.stare.empty()) {
        result = write_mine(mark);
        a->unlock_record(1);
        break;
      }
      // The lock is given back before waiting, because the holder needs it to clear its mark.
      a->unlock_record(1);
    }
    waited = true;
    if (!showing) {
      messages_.ww(1, kWaitText);
      showing = true;
    }
    if (messages_.inkey(0.001) == lib::kKeyEnd) {
      if (!wait_text_question()) break;
      // After the question the waiting text is shown again, and the loop goes on until the mark is
      // free or the user declines.
      showing = false;
    }
  }
  if (waited) messages_.ww(0);
  close_status_cursor();
  return result;
}

bool NetworkStatus::reset(const std::string& dp) {
  KeepSelected keep(session_);
  if (messages_.nuda("TOATE STATIILE TREBUIE SA FIE IESITE! Continuati?") != lib::kNuda_Da)
    return false;
  RefreshScope refresh(session_);
  const std::string path = table_path(dp);
  // This session's own shared use ends first, so that the exclusive open below is refused only on
  // account of others.
  if (session_.used(kAlias)) (void)session_.close(kAlias);
  bool ok = false;
  auto clear_and_close = [&] {
    // go(1) comes before write_mine, which changes the current record. An empty mark under this
    // station's name leaves the folder free for everyone.
    ok = ensure_record() && session_.area(kAlias)->go(1) && write_mine("");
    (void)session_.close(kAlias);
  };
  // Getting the table exclusively shows that no other station has it open, so the mark can be
  // cleared without a question.
  if (open_status(dp, true, false)) {
    clear_and_close();
  } else {
    const int n = open_error_.number;
    if (n == rt::err::kFileNotFound || n == rt::err::kNotATable || n == rt::err::kTableDamaged) {
      // A missing file needs no removal, while a damaged one must be gone before a new table is
      // made.
      bool gone = n == rt::err::kFileNotFound;
      if (!gone) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        gone = !rt::os::file_exists(path);
        if (!gone) messages_.ww(-1, "Nu se poate sterge " + path);
      }
      if (gone && create_table(dp) && open_status(dp, true, true)) clear_and_close();
    } else if (n == rt::err::kFileAccessDenied) {
      if (messages_.nuda("Nu se poate debloca reteaua in mod normal. Deblocati in mod fortat ?") ==
          lib::kNuda_Da) {
        // The forced way opens the table shared next to the other stations and clears the mark
        // only if record 1 can be locked.
        if (open_status(dp, false, true)) {
          rt::WorkArea* a = session_.area(kAlias);
          auto locked = a->rlock(1);
          if (locked && *locked) {
            clear_and_close();
          } else {
            (void)session_.close(kAlias);
          }
        }
      } else {
        messages_.ww(-1, "Nu se poate deschide " + path + " ");
      }
    } else {
      messages_.ww(-1, "Nu se poate deschide " + path);
      messages_.ww(-1, open_error_.message);
    }
  }
  messages_.ww(-1, ok ? "Operatie terminata." : "Nu s-a efectuat operatia!");
  return ok;
}

// Prepares the status when the program starts and clears a mark this same station and slot left
// behind. Marks of other stations stay as they are.
bool status_at_start(NetworkStatus& status, lib::Messages& messages, const std::string& dp) {
  if (!status.status(dp, "ini") || !status.read(dp)) {
    messages.ww(-1, "Nu se poate initializa starea retelei (status.dbf)!");
    return false;
  }
  const StatusRecord& r = status.last();
  // An empty mark needs no write, so a normal start changes nothing in the record.
  if (r.statie == status.me().statie && r.ecran == status.me().usno && !r.stare.empty()) {
    if (!status.write(dp, "")) {
      messages.ww(-1, "Nu se poate reinitializa starea retelei (status.dbf)!");
      return false;
    }
  }
  return true;
}

}  // namespace data

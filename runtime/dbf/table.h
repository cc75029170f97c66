// rt::dbf::Table: one open DBF table with its FPT memo file, shared with other processes
// through OS byte-range locks at the platform's lock offsets.
//
// Promises:
// - Byte compatibility: a table opened and written keeps its header layout; the record
//   count in the header and the file size agree after every operation, the 0x1A end mark is
//   kept, the last-update date is set on every change.
// - Sharing: an exclusive open is refused (err::kFileAccessDenied) while any other open of
//   the file exists, and a shared open is refused while an exclusive one does. Writes of a
//   record take its record lock (unless the caller holds it or the file lock), appends the
//   header lock; a lock not had within Settings::lock_retry_ms fails with err::kRecordInUse
//   / err::kLockFailed and nothing is written. An append rereads the record count under the
//   header lock, so appends of several processes never overwrite one another.
// - A record read is one pread into the Record's buffer; fields decode on demand. A reader
//   never sees a half-written record (writes and reads of a record are guarded by a short
//   lock of their own beside the platform's lock bytes; a block of records, or a set of them,
//   is read under one such lock over its span; reads made while the index layer keeps every
//   writer out need none, see set_writers_held_off()).
// - Damage is reported, never guessed: a truncated file, a bad header, an unknown field type,
//   a missing memo file (err::kMemoFileMissing) or a memo pointer past its end give errors
//   that name the file. A record count larger than the file holds is repaired from the file
//   size on an open that may write (the platform does the same; a read-only open only
//   counts so); repaired() says so. An open that fails writes nothing. An append whose
//   header counts more records than the file holds (damaged since the open) is refused
//   (err::kTableDamaged) before anything is written.
//
// Lock bytes on the .dbf (OFD locks, see rt::os byte_lock.h): the header / append lock at
// 0x7FFFFFFE, record n at 0x7FFFFFFE - n, the file lock over 1..0x7FFFFFFE; ours beside
// them: 0x7FFFFFFF held shared by every open and exclusive by an exclusive one, and
// 0x80000000 + n held for the span of one read or write of record n (a read of several
// records holds the stretch from the first to the last of them). The memo file's
// next-free counter is guarded at 0x7FFFFFFE of the .fpt, and the memo at block b at
// 0x80000000 + b of the .fpt for the span of one read or in-place rewrite.
//
// create() takes the exclusive open lock on the existing file before truncating it and
// keeps it into the open, so no other process can open the table while it is remade.
//
// A Table is used from one thread at a time; several Tables (in one process or several) may
// share a file. Record numbers start at 1.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/dbf/kept_blocks.h"
#include "runtime/dbf/record_hook.h"
#include "runtime/dbf/structure.h"
#include "runtime/value/settings.h"
#include "runtime/value/value.h"

namespace rt::os {
class File;
}

namespace rt::dbf {

class MemoFile;

enum class OpenMode { Shared, Exclusive, ReadOnly };

// Whether a record's raw bytes carry the deleted mark.
inline bool marked_deleted(std::string_view bytes) { return !bytes.empty() && bytes[0] == '*'; }

// The raw bytes of one record as read (deleted mark first), and the number it was read at.
struct Record {
  uint32_t recno = 0;
  std::string bytes;
  bool deleted() const { return marked_deleted(bytes); }
};

struct CreateOptions {
  CodePage code_page = CodePage::Cp1250;
  bool older_level = false;  // the older level: 0x03, or 0xF5 with memos (10-digit pointers)
  uint32_t memo_block_size = 64;
};

class Table {
 public:
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Opens `path` (mapped through rt::os::map_path: backslashes, any case); the memo file
  // beside it is opened when the header says the table has memos.
  static Result<std::unique_ptr<Table>> open(const std::string& path, OpenMode mode,
                                             const Settings& settings = {});
  // Creates (overwriting) a table and its memo file, then opens it exclusively. A table open
  // elsewhere is refused (err::kFileAccessDenied) and left untouched.
  static Result<std::unique_ptr<Table>> create(const std::string& path,
                                               const std::vector<FieldSpec>& fields,
                                               const CreateOptions& options = {},
                                               const Settings& settings = {});

  const std::string& path() const { return path_; }
  OpenMode mode() const { return mode_; }
  const Structure& structure() const { return structure_; }
  CodePage code_page() const { return structure_.code_page(); }
  // The visible columns (the null-flags field left out), in order; indexes below are into
  // this list.
  size_t field_count() const { return visible_.size(); }
  const Field& field(size_t i) const { return structure_.fields[visible_[i]]; }
  std::optional<size_t> field_index(std::string_view name) const;
  // True when the open found the header count disagreeing with the file and repaired it.
  bool repaired() const { return repaired_; }

  // The record count as last read; refresh_count() rereads it from the header.
  uint32_t record_count() const { return structure_.record_count; }
  Result<uint32_t> refresh_count();

  // Reads record `recno` (1..count; the count is reread when recno lies beyond it).
  Status read(uint32_t recno, Record& out) const;
  // Reads up to `n` records from `first` into `buf` (record_size bytes each) with one pread;
  // returns how many were read. For scans.
  Result<uint32_t> read_block(uint32_t first, uint32_t n, std::string& buf) const;
  // The same without the read guard, so the bytes may be torn by a writer at them: only for a
  // reader that learns afterwards whether anyone wrote while it read, and drops them if so.
  Result<uint32_t> read_block_unguarded(uint32_t first, uint32_t n, std::string& buf) const;
  // Reads the records numbered in `recnos` (each 1..count, in any order) into `buf`,
  // record_size bytes each in the order given, under one read guard over the span from the
  // lowest to the highest: for walks in index order, whose records lie apart.
  Status read_records(const std::vector<uint32_t>& recnos, std::string& buf) const;
  // True when the record on disk differs from `rec` (another writer changed it).
  Result<bool> changed_since(const Record& rec) const;

  // Field `i` of a record image: N/F decimals exactly as written, I int32, Y currency, B
  // double, D date, T date-time, L logical (blank or '?' reads .F.), C/V text bytes as
  // stored, M/G/W memo contents; nulls through the null flags.
  Result<Value> value(std::string_view record_bytes, size_t i) const;
  Result<Value> value(const Record& rec, size_t i) const { return value(rec.bytes, i); }
  // The same into `out`, for scans that decode many records (no Result to move through).
  Status value_into(std::string_view record_bytes, size_t i, Value& out) const;
  // Field `i`'s bytes in the record image when it is a character field that is not null, what
  // value() would give as text; false for any other field, a null or a short image.
  bool text_in_place(std::string_view record_bytes, size_t i, std::string_view& out) const {
    if (i >= visible_.size()) return false;
    const Field& f = field(i);
    if (f.type != 'C' || record_bytes.size() < structure_.record_size) return false;
    if (f.nullable() && null_bit(record_bytes, f.null_bit)) return false;
    out = record_bytes.substr(f.offset, f.width);
    return true;
  }

  // Moves (to a value no table of this process had) whenever the fields may lie elsewhere in
  // the record image or the records were dropped: a rebuild, PACK, ZAP. A reader that
  // keeps field offsets keeps them with the stamp they were taken at.
  const uint64_t& layout_stamp() const { return layout_stamp_; }

  // A blank record (spaces, zero binaries, nulls for nullable fields), not yet written.
  Record blank() const;
  // The same into `r` (record number 0), its memory serving again.
  void blank_into(Record& r) const;
  // Sets field `i` of `rec` in memory; a memo value is stored in the memo file at once: in
  // place when it fits in the old blocks and the record is ours to write (exclusive use, or
  // its record lock or the file lock held), else in new blocks at the end. Values too wide for the
  // field are refused with err::kNumericOverflow (numbers) or cut (text), as the platform does.
  Status set(Record& rec, size_t i, const Value& v);

  // Writes `rec` at rec.recno under its record lock (see the class comment), calling hooks.
  Status write(const Record& rec);
  // Appends `rec` (auto-increment fields assigned, filled into rec) and sets rec.recno.
  Status append(Record& rec);
  // Appends the records in order and sets their recno. A table of this process alone (not
  // shared) whose record hooks are idle (no index file) and without auto-increment fields takes
  // them in one write with one header update (a cursor filled from a server's rows); any other
  // appends them one by one.
  Status append_all(std::vector<Record>& recs);
  // A table refilled whole (ZAP, then the new rows) keeps its hooks out of it: from
  // hold_hooks() (exclusive use required) no write asks or tells them anything and appends go
  // out together; release_hooks() tells them once that the table was rebuilt, so that its
  // index tags are built once over the rows it holds then instead of kept row by row.
  Status hold_hooks();
  Status release_hooks();
  Status set_deleted(uint32_t recno, bool deleted);

  // Exclusive use required: drops deleted records and rewrites the memo file with only the
  // live memos; zap drops every record.
  Status pack();
  Status pack_memo();
  Status zap();
  // Exclusive use required: rebuilds the table with a column added, changed or dropped,
  // keeping the rows (values converted; what does not convert becomes blank).
  Status add_column(const FieldSpec& spec);
  Status alter_column(std::string_view name, const FieldSpec& spec);
  Status drop_column(std::string_view name);

  // Locks, held until unlocked or the table is closed. Releasing the file lock keeps the
  // record locks the caller holds (also those taken under it) held throughout.
  Status lock_record(uint32_t recno);
  void unlock_record(uint32_t recno);
  Status lock_file();
  void unlock_file();
  void unlock_all();
  bool holds_record_lock(uint32_t recno) const;
  bool holds_file_lock() const { return file_locked_; }

  // Writes buffered header changes; all writes go straight to the file, so this only syncs.
  Status flush();

  // Sets or clears the header's mark that a structural index goes with the table (the
  // index layer calls it when it creates or drops that file).
  Status set_structural_index(bool on);

  void attach(std::shared_ptr<RecordHook> hook) { hooks_.push_back(std::move(hook)); }

  // Set by the index layer while it holds a lock of the table's structural index that every
  // shared writer of the table must hold exclusively over each record it writes (its hook
  // does): no record can be written meanwhile, so record reads leave out their read guards,
  // and read_records() keeps the blocks it comes back to (kept_blocks.h) and reads them from
  // memory while it is on. Memo reads keep their guards. `stamp`, given when the writers are
  // held off, is the index layer's count of the table's writes, read under that lock: the
  // blocks kept stay over a let-go (and from one reader to the next, see reads_done()) when
  // the writers are held off again at the same count (nobody wrote between), and go otherwise.
  void set_writers_held_off(bool on, std::optional<uint64_t> stamp = std::nullopt) {
    if (on) {
      if (!stamp || stamp != kept_stamp_) forget_kept();
      kept_stamp_ = stamp;
    }
    writers_held_off_ = on;
  }
  // Drops the kept blocks.
  void forget_kept() const {
    if (!kept_.empty()) kept_.clear();
  }
  // A reader done with its reads: the kept blocks stay for the next one while the process
  // keeps few, else their memory goes back.
  void reads_done() const {
    if (KeptBlocks::kept_in_process() > KeptBlocks::kMostBetweenReads) forget_kept();
  }

 private:
  Table();
  static Result<std::unique_ptr<Table>> open_mapped(const std::string& path, OpenMode mode,
                                                    const Settings& settings);
  // Opens the table in `file`, whose open lock of `mode` is already held.
  static Result<std::unique_ptr<Table>> open_locked(os::File file, OpenMode mode,
                                                    const Settings& settings);
  static uint64_t next_layout_stamp();
  Result<uint32_t> read_block(uint32_t first, uint32_t n, std::string& buf, bool guard) const;
  // How many records from recnos[i] on follow one another in the file.
  static size_t run_at(const std::vector<uint32_t>& recnos, size_t i);
  // Reads the `n` records from `first` into `to` with one read (no guard).
  Status read_run(uint32_t first, size_t n, char* to) const;
  // read_records() while the writers are held off, through the kept blocks.
  Status read_kept(const std::vector<uint32_t>& recnos, std::string& buf) const;
  bool locking() const { return mode_ == OpenMode::Shared; }
  // Reads take the short read guards whenever another open may be writing: a read-only
  // open shares the file with writers too.
  bool guarded() const { return mode_ != OpenMode::Exclusive; }
  bool read_guarded() const { return guarded() && !writers_held_off_; }
  std::chrono::milliseconds lock_wait() const {
    return std::chrono::milliseconds(settings_.lock_retry_ms);
  }
  Status require_writable() const;
  Status require_exclusive(std::string_view what) const;
  Status touch_date();
  Status write_header_count();
  Status run_checks(uint32_t recno, std::optional<std::string_view> old, std::string_view rec);
  Status run_applies(uint32_t recno, std::optional<std::string_view> old, std::string_view rec);
  Status run_rebuilt();
  bool null_bit(std::string_view rec, int bit) const;
  // value_into() past its checks, for every type but C: kept apart so that the decode of a
  // character field, the usual one in scans, stays a short call.
  [[gnu::noinline]] Status too_short(size_t record_image_size) const;
  [[gnu::noinline]] Status decode_into(std::string_view rec, const Field& f, std::string_view raw,
                                       Value& out) const;
  void set_null_bit(std::string& rec, int bit, bool on) const;
  // Rebuilds the table with `specs`; source[i] is the old visible field that feeds new field
  // i, or -1 for a new blank one.
  Status rebuild(const std::vector<FieldSpec>& specs, const std::vector<int>& source);
  std::vector<FieldSpec> specs() const;
  void adopt(Table& other);
  void make_blank_image(std::string& out) const;

  std::string path_;
  OpenMode mode_ = OpenMode::Shared;
  Settings settings_;
  Structure structure_;
  std::vector<size_t> visible_;
  // The blank record of the structure, made with it (see blank()).
  std::string blank_image_;
  uint64_t layout_stamp_ = next_layout_stamp();
  bool repaired_ = false;
  bool file_locked_ = false;
  bool writers_held_off_ = false;
  mutable KeptBlocks kept_;  // dropped before every write of this process too
  std::optional<uint64_t> kept_stamp_;
  bool hooks_held_ = false;
  std::vector<uint32_t> record_locks_;
  std::unique_ptr<os::File> file_;
  std::unique_ptr<MemoFile> memo_;
  std::vector<std::shared_ptr<RecordHook>> hooks_;
};

}  // namespace rt::dbf

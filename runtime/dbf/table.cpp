/*
 * Opens, creates, reads and changes one table on disk, keeping several processes apart with
 * byte-range locks. Both ways in meet in open_locked, which expects the open lock to be held
 * already, parses the header, opens the memo file and brings a too large record count down to what
 * the file holds. Records travel as raw images: set and value_into work on an image in memory, and
 * write or append puts it in the file between the hooks' check and apply steps. The record count,
 * the held locks and the kept blocks are shared by these methods, so changes to the file go
 * through them.
 */
#include "runtime/dbf/table.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>

#include "runtime/dbf/bytes.h"
#include "runtime/dbf/field_codec.h"
#include "runtime/dbf/memo_file.h"
#include "runtime/os/byte_lock.h"
#include "runtime/os/file.h"
#include "runtime/os/path_map.h"

namespace rt::dbf {

namespace {

// The memo file beside a table: .fpt for a .dbf; the platform's other table files keep their
// memos under their own extension with the last letter T (.dbc/.dct, .frx/.frt, .scx/.sct).
std::string memo_path_of(const std::string& table_path) {
  // The dot counts only when it stands in the last path component and starts a three-letter
  // extension. In "/data.d/items" the dot belongs to the directory, so the memo file gets the
  // plain .fpt extension.
  const size_t slash = table_path.find_last_of('/');
  const size_t dot = table_path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      table_path.size() - dot != 4)
    return os::sibling(table_path, ".fpt");
  // The extension is lowered before it is compared, so "FORM.SCX" is paired with an extension of
  // ".sct".
  std::string ext = table_path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".dbc") return os::sibling(table_path, ".dct");
  if (ext.back() == 'x') {
    ext.back() = 't';
    return os::sibling(table_path, ext);
  }
  return os::sibling(table_path, ".fpt");
}

// The platform's lock layout on the .dbf: the header (append) lock on kLockBase, the lock of
// record n on kLockBase - n, the file lock over every record byte and the header byte.
constexpr uint64_t kLockBase = 0x7FFFFFFE;
// The range starts at byte 1 and is kLockBase bytes long, so its last byte is kLockBase itself.
// The open lock, one byte further, and the guard bytes after it stay outside, so locking the file
// does not collide with other users' opens or reads.
constexpr uint64_t kFileLockStart = 1;
constexpr uint64_t kFileLockLength = kLockBase;  // up to and including the header byte
// Ours, beside the platform's: shared by every open, exclusive for an exclusive open.
constexpr uint64_t kOpenLock = kLockBase + 1;
// Ours: held for the span of one record's write (exclusive) or read (shared), so a reader
// never copies a record half-written.
constexpr uint64_t kGuardOffset = 0x80000000ULL;

// Stands right after the last record. An append overwrites it with the new record and writes a
// fresh one behind it.
constexpr char kEofMark = 0x1A;

}  // namespace

Table::Table() = default;

// Gives a number no earlier call in this process has given, starting at 1. Relaxed order is
// enough, because only the atomic increment matters and no other data is published through it.
uint64_t Table::next_layout_stamp() {
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
Table::~Table() = default;

// Maps the caller's path first; open_mapped takes a path that has been mapped already and uses it
// as it stands.
Result<std::unique_ptr<Table>> Table::open(const std::string& path, OpenMode mode,
                                           const Settings& settings) {
  return open_mapped(os::map_path(path), mode, settings);
}

Result<std::unique_ptr<Table>> Table::open_mapped(const std::string& path, OpenMode mode,
                                                  const Settings& settings) {
  auto file = os::File::open(
      path, mode == OpenMode::ReadOnly ? os::File::Access::ReadOnly : os::File::Access::ReadWrite);
  if (!file) return file.error();
  const bool exclusive = mode == OpenMode::Exclusive;
  // The lock is tried, not waited for, so a conflicting open fails at once. Shared opens can hold
  // the byte together, while an exclusive one needs it alone.
  if (!os::try_lock_range(file->fd(), kOpenLock, 1,
                          exclusive ? os::LockKind::Exclusive : os::LockKind::Shared)) {
    return Error(err::kFileAccessDenied,
                 exclusive
                     ? fmt::format("File access denied: {} is in use elsewhere and cannot "
                                   "be opened exclusively",
                                   path)
                     : fmt::format("File access denied: {} is open exclusively elsewhere", path));
  }
  return open_locked(std::move(*file), mode, settings);
}

// The caller must hold the open lock on `file` already: open_mapped takes it according to the
// mode, and create keeps its exclusive one from before the truncation.
Result<std::unique_ptr<Table>> Table::open_locked(os::File file, OpenMode mode,
                                                  const Settings& settings) {
  // Copied now because `file` is moved into the table further down, while the path is still needed
  // for messages and for the memo file's name.
  const std::string path = file.path();
  std::unique_ptr<Table> t(new Table());
  t->path_ = path;
  t->mode_ = mode;
  t->settings_ = settings;

  auto size = file.size();
  if (!size) return size.error();
  char prefix[Structure::kPrefix];
  auto n = file.read_at(0, prefix, sizeof prefix);
  if (!n) return n.error();
  // The prefix must be there in full before the header length can be read from it.
  if (*n < sizeof prefix)
    return Error(
        err::kNotATable,
        fmt::format("{} is not a table: the file is {} bytes, shorter than a header", path, *size));
  // The length the header claims is held against the real file size before a buffer of that length
  // is read and parsed.
  const uint16_t hs = Structure::header_size_of(std::string_view(prefix, sizeof prefix));
  if (hs > *size)
    return Error(err::kNotATable,
                 fmt::format("{} is not a table: the header ({} bytes) is longer than the file "
                             "({} bytes)",
                             path, hs, *size));
  std::string image(hs, '\0');
  n = file.read_at(0, image.data(), hs);
  if (!n) return n.error();
  auto st = Structure::parse(path, image);
  if (!st) return st.error();
  t->structure_ = std::move(*st);
  // visible_ turns a caller's column number into an index in structure_.fields. With stored fields
  // A, null flags, B it holds 0 and 2, so column 1 is B.
  for (size_t i = 0; i < t->structure_.fields.size(); ++i)
    if (!t->structure_.fields[i].system()) t->visible_.push_back(i);
  // Built once per open, since the image depends only on the layout; blank_into then just copies
  // it.
  t->make_blank_image(t->blank_image_);
  t->file_ = std::make_unique<os::File>(std::move(file));

  // The memo file is opened before any repair, so an open that fails writes nothing.
  if (t->structure_.has_memo()) {
    const std::string memo_path = memo_path_of(path);
    auto m = MemoFile::open(memo_path, mode != OpenMode::ReadOnly, t->guarded());
    if (!m) {
      Error e = m.error();
      e.message = fmt::format("{} (memo file of {})", e.message, path);
      return e;
    }
    t->memo_ = std::move(*m);
  }

  // A count larger than the file holds (a write cut short) is repaired from the file size,
  // as the platform does; a longer file is an append in progress elsewhere, not damage. The
  // size is taken after the count, and the repair decided again under the header lock, since
  // another process may be appending meanwhile.
  auto holds = [&]() -> Result<uint64_t> {
    // Counts whole records only. With a header of 328 bytes, records of 20 and a file of 389
    // bytes, 61 / 20 gives 3, and the odd byte is the end mark.
    auto sz = t->file_->size();
    if (!sz) return sz.error();
    // Without this test the unsigned subtraction below would wrap to a huge count if the file had
    // shrunk below its header.
    if (*sz < t->structure_.header_size) return uint64_t{0};
    return (*sz - t->structure_.header_size) / t->structure_.record_size;
  };
  auto held = holds();
  if (!held) return held.error();
  if (t->structure_.record_count > *held) {
    const bool writable = mode != OpenMode::ReadOnly;
    // Only a shared open needs the header lock here. An exclusive open has no other appender to
    // fear, and a read-only one corrects the count in memory and writes nothing.
    const bool lock = mode == OpenMode::Shared;
    if (lock &&
        !os::lock_range(t->file_->fd(), kLockBase, 1, os::LockKind::Exclusive, t->lock_wait()))
      return Error(err::kLockFailed,
                   fmt::format("Cannot open {}: its header is locked by another user", path));
    // Releases the header byte on every way out of this block, the error returns included.
    struct Unlock {
      int fd;
      bool on;
      ~Unlock() {
        if (on) os::unlock_range(fd, kLockBase, 1);
      }
    } unlock{t->file_->fd(), lock};
    // The count is read again before the size, so an append that finished while this open waited
    // for the lock is not taken for damage.
    if (auto c = t->refresh_count(); !c) return c.error();
    held = holds();
    if (!held) return held.error();
    if (t->structure_.record_count > *held) {
      // The cast loses nothing, because *held has just been found smaller than a 32-bit count.
      t->structure_.record_count = static_cast<uint32_t>(*held);
      // From here on refresh_count refuses a count above the repaired one, which matters most for
      // a read-only open, where the header on disk keeps the larger number.
      t->repaired_ = true;
      if (writable) {
        const Structure& s = t->structure_;
        // The count is lowered before the tail is cut, so a failure in a later step still leaves a
        // count that the file can back.
        if (auto w = t->write_header_count(); !w) return w.error();
        // The end of the last whole record. With a header of 328 bytes and 3 records of 20 it is
        // 388; the mark goes there and the file is cut to 389 bytes, dropping any partial record.
        const uint64_t end = s.header_size + *held * s.record_size;
        if (auto w = t->file_->write_at(end, std::string_view(&kEofMark, 1)); !w) return w.error();
        if (auto w = t->file_->truncate(end + 1); !w) return w.error();
      }
    }
  }

  return t;
}

Result<std::unique_ptr<Table>> Table::create(const std::string& path,
                                             const std::vector<FieldSpec>& fields,
                                             const CreateOptions& options,
                                             const Settings& settings) {
  const std::string mapped = os::map_path(path);
  // The layout is worked out before the file is touched, so field specifications that are refused
  // leave an existing table as it was.
  auto st = Structure::make(fields, options.code_page, options.older_level);
  if (!st) {
    Error e = st.error();
    e.message = fmt::format("{}: {}", mapped, e.message);
    return e;
  }
  const Date today = Date::today();
  st->year = today.year();
  st->month = today.month();
  st->day = today.day();
  // A table in use elsewhere is not overwritten under its users: the exclusive open lock is
  // taken before anything is truncated and kept into the open, so no one can open the file
  // in between. The memo file is only ever opened by someone holding the table's open lock.
  auto f = os::File::open_or_create(mapped);
  if (!f) return f.error();
  if (!os::try_lock_range(f->fd(), kOpenLock, 1, os::LockKind::Exclusive))
    return Error(
        err::kFileAccessDenied,
        fmt::format("File access denied: {} is in use and cannot be created anew", mapped));
  std::string image = st->serialize();
  // A table without records is its header followed directly by the end mark.
  image.push_back(kEofMark);
  // Emptying the file first keeps records of a longer former table from staying behind the new
  // header.
  if (auto w = f->truncate(0); !w) return w.error();
  if (auto w = f->write_at(0, image); !w) return w.error();
  if (st->has_memo()) {
    auto m = MemoFile::create(memo_path_of(mapped), options.memo_block_size);
    if (!m) return m.error();
  }
  return open_locked(std::move(*f), OpenMode::Exclusive, settings);
}

// The result is a position among the visible columns, not an index in structure_.fields. The two
// differ once a system field is stored ahead of the column.
std::optional<size_t> Table::field_index(std::string_view name) const {
  // One pass over the visible columns (the null flags are not among them); most differ in
  // length, told before any letter is compared.
  for (size_t i = 0; i < visible_.size(); ++i) {
    const std::string& stored = structure_.fields[visible_[i]].name;
    if (stored.size() == name.size() && same_field_name(stored, name)) return i;
  }
  return std::nullopt;
}

// Reads just the four count bytes at offset 4 of the header and returns the count the table then
// goes by.
Result<uint32_t> Table::refresh_count() {
  char b[4];
  auto n = file_->read_at(4, b, 4);
  if (!n) return n.error();
  if (*n < 4) return Error(err::kNotATable, fmt::format("{}: the header is truncated", path_));
  // If a read-only open found 10 in the header but only 7 records in the file, the count held is
  // 7, and reading 10 here again does not bring the missing records back.
  const uint32_t count = get_u32(b);
  // The count only moves forward in shared use; trust what the file holds.
  if (!repaired_ || count <= structure_.record_count) structure_.record_count = count;
  return structure_.record_count;
}

// A record past the known count may have been appended by another process, so the header is
// consulted before the number is refused. Numbers within the count cost no extra read, and 0 is
// refused outright.
Status Table::read(uint32_t recno, Record& out) const {
  if (recno == 0 || recno > structure_.record_count) {
    if (recno != 0) {
      if (auto c = const_cast<Table*>(this)->refresh_count(); !c) return c.status();
    }
    if (recno == 0 || recno > structure_.record_count)
      return Error(err::kRecordOutOfRange,
                   fmt::format("Record {} is out of range: {} has {} records", recno, path_,
                               structure_.record_count));
  }
  out.recno = recno;
  out.bytes.resize(structure_.record_size);
  // The number is widened before the multiplication so that offsets beyond 4 GB do not wrap.
  // Record 3 with a header of 328 and records of 20 starts at 328 + 2 * 20 = 368.
  const uint64_t at = structure_.header_size + uint64_t(recno - 1) * structure_.record_size;
  if (read_guarded())
    os::lock_range_blocking(file_->fd(), kGuardOffset + recno, 1, os::LockKind::Shared);
  auto n = file_->read_at(at, out.bytes.data(), out.bytes.size());
  // The guard is dropped before the result is looked at, so a failed read does not leave writers
  // waiting on the byte.
  if (read_guarded()) os::unlock_range(file_->fd(), kGuardOffset + recno, 1);
  if (!n) return n.status();
  if (*n < out.bytes.size())
    return Error(err::kTableDamaged,
                 fmt::format("{}: record {} is cut short by the end of the file", path_, recno));
  return Status::ok();
}

Result<uint32_t> Table::read_block(uint32_t first, uint32_t n, std::string& buf) const {
  return read_block(first, n, buf, read_guarded());
}

// For callers that can do without the guard: if another process is writing one of these records,
// the copy may mix old and new bytes.
Result<uint32_t> Table::read_block_unguarded(uint32_t first, uint32_t n, std::string& buf) const {
  return read_block(first, n, buf, false);
}

// Returns how many records were placed in `buf`. A start of 0 or beyond the known count gives 0
// and leaves `buf` alone, and the count is not refreshed here.
Result<uint32_t> Table::read_block(uint32_t first, uint32_t n, std::string& buf, bool guard) const {
  if (first == 0 || first > structure_.record_count) return uint32_t{0};
  // Cuts the request at the last record: from record 8 of 10, a request for 5 becomes 3.
  n = std::min(n, structure_.record_count - first + 1);
  buf.resize(size_t(n) * structure_.record_size);
  const uint64_t at = structure_.header_size + uint64_t(first - 1) * structure_.record_size;
  if (guard) os::lock_range_blocking(file_->fd(), kGuardOffset + first, n, os::LockKind::Shared);
  auto got = file_->read_at(at, buf.data(), buf.size());
  if (guard) os::unlock_range(file_->fd(), kGuardOffset + first, n);
  if (!got) return got.error();
  // Only complete records count, so first + whole names the first one that the file does not hold
  // in full.
  const auto whole = static_cast<uint32_t>(*got / structure_.record_size);
  if (whole < n)
    return Error(
        err::kTableDamaged,
        fmt::format("{}: record {} is cut short by the end of the file", path_, first + whole));
  return n;
}

// Fills `buf` with the images in the order of the list, one record_size apart. The list may be
// unsorted and may repeat a number; each entry gets its own place.
Status Table::read_records(const std::vector<uint32_t>& recnos, std::string& buf) const {
  const size_t size = structure_.record_size;
  buf.resize(recnos.size() * size);
  if (recnos.empty()) return Status::ok();
  // The lowest and highest numbers are enough to check the whole list against the table, and they
  // also bound the guard lock.
  uint32_t lo = UINT32_MAX, hi = 0;
  for (uint32_t r : recnos) {
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  if (lo == 0 || hi > structure_.record_count) {
    if (lo != 0) {
      if (auto c = const_cast<Table*>(this)->refresh_count(); !c) return c.status();
    }
    if (lo == 0 || hi > structure_.record_count)
      return Error(err::kRecordOutOfRange,
                   fmt::format("Record {} is out of range: {} has {} records", lo == 0 ? 0 : hi,
                               path_, structure_.record_count));
  }
  // While writers are held off no guard is needed, and blocks read earlier still match the file,
  // so they may be used again.
  if (writers_held_off_) return read_kept(recnos, buf);
  // One lock covers everything from lowest to highest, records not asked for included. For the
  // list 5, 6, 9 it spans 5 bytes, and the records come in two reads: 5 with 6, then 9.
  const uint64_t span = uint64_t(hi) - lo + 1;
  if (read_guarded())
    os::lock_range_blocking(file_->fd(), kGuardOffset + lo, span, os::LockKind::Shared);
  Status status;
  // Records that follow one another in the file and in the list come with one read.
  for (size_t i = 0, run = 1; i < recnos.size() && status; i += run) {
    run = run_at(recnos, i);
    status = read_run(recnos[i], run, buf.data() + i * size);
  }
  // A failed read ends the loop instead of returning from it, so this unlock is reached either
  // way.
  if (read_guarded()) os::unlock_range(file_->fd(), kGuardOffset + lo, span);
  return status;
}

size_t Table::run_at(const std::vector<uint32_t>& recnos, size_t i) {
  // A run has at least the record at `i`, so the loops that step by it always move on. `i` must be
  // inside the list.
  size_t run = 1;
  while (i + run < recnos.size() && recnos[i + run] == recnos[i] + run) ++run;
  return run;
}

// The range is the caller's duty: `first` must be at least 1, and `to` must have room for `n`
// whole records.
Status Table::read_run(uint32_t first, size_t n, char* to) const {
  const size_t size = structure_.record_size;
  const uint64_t at = structure_.header_size + uint64_t(first - 1) * size;
  auto got = file_->read_at(at, to, n * size);
  if (!got) return got.status();
  if (*got < n * size)
    return Error(err::kTableDamaged,
                 fmt::format("{}: record {} is cut short by the end of the file", path_,
                             first + *got / size));
  return Status::ok();
}

// Serves the list from blocks kept in memory where it can. It takes no guard locks and checks no
// numbers; read_records has done the checks and calls it only while writers are held off.
Status Table::read_kept(const std::vector<uint32_t>& recnos, std::string& buf) const {
  const size_t size = structure_.record_size;
  // Blocks are laid out by record width, so the store is told when the width is not the one it was
  // set up for.
  if (kept_.record_size() != size) kept_.set_record_size(size);
  // Each run of records that follow one another, block by block.
  for (size_t i = 0, run = 1; i < recnos.size(); i += run) {
    run = run_at(recnos, i);
    for (size_t k = 0; k < run;) {
      const uint32_t r = recnos[i + k];
      const uint32_t block = kept_.block_of(r);
      const uint32_t first = kept_.first_of(block);
      const uint32_t last =
          std::min(first + kept_.records_per_block() - 1, structure_.record_count);
      // Takes what is left of the run or of the block, whichever is shorter. If a block covered
      // records 1 to 100, a run of 6 from record 98 would give 3 here and the other 3 from the
      // next block.
      const auto part = static_cast<uint32_t>(std::min<size_t>(run - k, last - r + 1));
      char* to = buf.data() + (i + k) * size;
      std::string_view kept;
      if (kept_.find(r, part, kept)) {
        std::memcpy(to, kept.data(), kept.size());
      } else if (kept_.read_again(block)) {
        // The whole block is read only when the store says it is worth it; otherwise just the
        // wanted part is fetched and nothing is kept.
        std::string whole;
        auto got = read_block(first, last - first + 1, whole, false);
        if (!got) return got.status();
        // The caller's part is copied out first, because the block's buffer is moved into the
        // store on the next line.
        std::memcpy(to, whole.data() + size_t(r - first) * size, size_t(part) * size);
        kept_.keep(block, std::move(whole));
      } else if (Status s = read_run(r, part, to); !s) {
        return s;
      }
      k += part;
    }
  }
  return Status::ok();
}

// Compares the raw image with the one in the file now, the deleted mark and null flags included.
// Of a memo field only the block pointer takes part, not the text.
Result<bool> Table::changed_since(const Record& rec) const {
  Record now;
  if (auto s = read(rec.recno, now); !s) return s.error();
  return now.bytes != rec.bytes;
}

// A field without a bit passes -1 and gets false, as does a table without null flags, so callers
// need not ask first. Bit 10 is found in the second byte of the flags, at position 2.
bool Table::null_bit(std::string_view rec, int bit) const {
  if (bit < 0 || structure_.null_flags_field < 0) return false;
  const Field& nf = structure_.fields[structure_.null_flags_field];
  if (bit / 8 >= nf.width) return false;
  return (static_cast<unsigned char>(rec[nf.offset + bit / 8]) >> (bit % 8)) & 1;
}

// Does nothing for bit -1, for a bit outside the flags field or for an image shorter than a
// record, so it can be called for fields that own no bit.
void Table::set_null_bit(std::string& rec, int bit, bool on) const {
  if (bit < 0 || structure_.null_flags_field < 0) return;
  const Field& nf = structure_.fields[structure_.null_flags_field];
  if (bit / 8 >= nf.width || rec.size() < structure_.record_size) return;
  char& b = rec[nf.offset + bit / 8];
  if (on)
    b = static_cast<char>(b | (1 << (bit % 8)));
  else
    b = static_cast<char>(b & ~(1 << (bit % 8)));
}

Result<Value> Table::value(std::string_view rec, size_t i) const {
  Value v;
  if (auto s = value_into(rec, i, v); !s) return s.error();
  return v;
}

// Decodes into a value the caller provides, so a scan can use one value over and over. `i` is a
// column number, and `rec` must be at least one full record image.
Status Table::value_into(std::string_view rec, size_t i, Value& out) const {
  const Field& f = field(i);
  if (rec.size() < structure_.record_size) return too_short(rec.size());
  // Null is decided before the bytes are looked at, since set leaves a null field with blank
  // content that would otherwise decode as an ordinary value.
  if (f.nullable() && null_bit(rec, f.null_bit)) {
    out.set_null(static_cast<Type>(f.type));
    return Status::ok();
  }
  const std::string_view raw = rec.substr(f.offset, f.width);
  if (f.type == 'C') {  // the common case of scans, kept out of the general decoder
    out.assign_text(Type::Character, raw);
    return Status::ok();
  }
  return decode_into(rec, f, raw, out);
}

Status Table::too_short(size_t size) const {
  return Error(err::kTableDamaged,
               fmt::format("{}: a record image of {} bytes is too short", path_, size));
}

// Handles what value_into does not settle itself. Plain fields go to the field decoder with their
// length bit, which is false for types that have none; memo fields are followed into the memo
// file.
Status Table::decode_into(std::string_view rec, const Field& f, std::string_view raw,
                          Value& out) const {
  if (!f.is_memo()) return decode_field(path_, f, raw, null_bit(rec, f.length_bit), out);
  auto block = memo_pointer(f, raw);
  if (!block)
    return Error(err::kTableDamaged,
                 fmt::format("{}: memo field {} holds '{}', which is not a block number", path_,
                             f.name, raw));
  std::string content;
  // Block 0 means that no memo was stored. It gives empty content and does not need the memo file
  // at all.
  if (*block != 0) {
    if (!memo_)
      return Error(err::kMemoFileMissing, fmt::format("{}: the table has no memo file", path_));
    auto m = memo_->read(*block);
    if (!m) return m.status();
    content = std::move(*m);
  }
  if (f.type == 'M')
    out = Value::memo(std::move(content));
  else
    out = Value::binary(f.type == 'G' ? Type::General : Type::Blob, std::move(content));
  return Status::ok();
}

void Table::make_blank_image(std::string& out) const {
  // Filling with spaces also sets byte 0, the deleted mark, to "not deleted".
  out.assign(structure_.record_size, ' ');
  for (const Field& f : structure_.fields) {
    if (f.type == '0')
      std::memset(out.data() + f.offset, 0, f.width);
    else
      blank_field(f, out.data() + f.offset);
  }
  // A second pass is needed: the null flags are zeroed in the first one, and setting bits there
  // would lose those of fields stored ahead of the flags. Every nullable field thus starts out as
  // null.
  for (const Field& f : structure_.fields) {
    if (f.nullable()) set_null_bit(out, f.null_bit, true);
  }
}

Record Table::blank() const {
  Record r;
  blank_into(r);
  return r;
}

// Record number 0 marks an image that has no place in the table yet; append gives it its number.
void Table::blank_into(Record& r) const {
  r.recno = 0;
  if (blank_image_.size() == structure_.record_size && !blank_image_.empty())
    r.bytes.assign(blank_image_);
  else
    make_blank_image(r.bytes);
}

// Changes only the image in `rec`; the record on disk follows with write or append. Memo content
// is the exception, as it goes to the memo file at once.
Status Table::set(Record& rec, size_t i, const Value& v) {
  if (auto s = require_writable(); !s) return s;
  if (rec.bytes.size() != structure_.record_size)
    return Error(err::kTableDamaged,
                 fmt::format("{}: a record image of {} bytes does not fit records of {}", path_,
                             rec.bytes.size(), structure_.record_size));
  const Field& f = field(i);
  char* dst = rec.bytes.data() + f.offset;
  if (v.is_null()) {
    if (!f.nullable())
      return Error(err::kFieldNotNullable,
                   fmt::format("{}: field {} does not accept null values", path_, f.name));
    // The bytes under a null are blanked, so the former value does not linger in the record.
    blank_field(f, dst);
    set_null_bit(rec.bytes, f.null_bit, true);
    return Status::ok();
  }
  if (f.is_memo()) {
    if (!memo_)
      return Error(err::kMemoFileMissing, fmt::format("{}: the table has no memo file", path_));
    if (!v.is_text() && v.type() != Type::General && v.type() != Type::Blob &&
        v.type() != Type::Varbinary)
      return Error(err::kDataTypeMismatch,
                   fmt::format("{}: memo field {} takes text or bytes", path_, f.name));
    // The old blocks are rewritten in place only when they surely belong to this record and
    // no other writer can be at them: a record already in the table, held under our lock.
    const bool own_blocks =
        rec.recno != 0 && (!locking() || file_locked_ || holds_record_lock(rec.recno));
    // For a new record, or one that another user could be writing, 0 is passed in place of the old
    // block number. The same happens when the old pointer cannot be read as a number.
    const uint32_t old =
        own_blocks ? memo_pointer(f, std::string_view(dst, f.width)).value_or(0) : 0;
    const auto type = f.type == 'M' ? MemoFile::kText : MemoFile::kPicture;
    auto block = memo_->write(old, v.text(), type, lock_wait());
    if (!block) return block.status();
    // The new block number is so far only in the image, and the stored record keeps its old
    // pointer until the image is written.
    put_memo_pointer(f, *block, dst);
  } else {
    // encode_field reports through this flag what the length bit must say. For types without such
    // a bit, length_bit is -1 and the call below changes nothing.
    bool length_flag = false;
    if (auto s = encode_field(path_, f, v, dst, length_flag); !s) return s;
    set_null_bit(rec.bytes, f.length_bit, length_flag);
  }
  // A value that is not null ends the null state. This comes after encoding, so a value that was
  // refused leaves the bit as it was.
  set_null_bit(rec.bytes, f.null_bit, false);
  return Status::ok();
}

Status Table::require_writable() const {
  if (mode_ == OpenMode::ReadOnly)
    return Error(err::kFileIsReadOnly, fmt::format("{} is open read-only", path_));
  return Status::ok();
}

Status Table::require_exclusive(std::string_view what) const {
  if (mode_ != OpenMode::Exclusive)
    return Error(err::kExclusiveRequired,
                 fmt::format("{} must be opened exclusively for {}", path_, what));
  return Status::ok();
}

// Writes the date only when the day has changed since the one held here, so a long series of
// writes on one day costs a single date write.
Status Table::touch_date() {
  const Date today = Date::today();
  if (structure_.year == today.year() && structure_.month == today.month() &&
      structure_.day == today.day())
    return Status::ok();
  structure_.year = today.year();
  structure_.month = today.month();
  structure_.day = today.day();
  // The year is stored as one byte counted from 1900, so 2025 becomes 125. The three bytes sit at
  // offset 1, between the version byte and the count.
  const char d[3] = {static_cast<char>(today.year() - 1900), static_cast<char>(today.month()),
                     static_cast<char>(today.day())};
  return file_->write_at(1, std::string_view(d, 3));
}

Status Table::write_header_count() {
  char b[4];
  put_u32(b, structure_.record_count);
  return file_->write_at(4, std::string_view(b, 4));
}

// Asks the hooks in turn and stops at the first refusal. It runs before the record is written, so
// a refusal leaves the stored record unchanged. `old` is empty when the record is new.
Status Table::run_checks(uint32_t recno, std::optional<std::string_view> old,
                         std::string_view rec) {
  if (hooks_held_) return Status::ok();
  for (const auto& h : hooks_)
    if (auto s = h->check(*this, recno, old, rec); !s) return s;
  return Status::ok();
}

// Every hook gets its turn even after one has failed, because the record is already in the file
// and the others must still learn of it. The first error is the one returned.
Status Table::run_applies(uint32_t recno, std::optional<std::string_view> old,
                          std::string_view rec) {
  if (hooks_held_) return Status::ok();
  Status first;
  for (const auto& h : hooks_) {
    Status s = h->apply(*this, recno, old, rec);
    if (!s && first) first = s;
  }
  return first;
}

Status Table::run_rebuilt() {
  if (hooks_held_) return Status::ok();
  for (const auto& h : hooks_)
    if (auto s = h->rebuilt(*this); !s) return s;
  return Status::ok();
}

// Replaces an existing record, while append makes new ones. An error from the final apply step
// comes after the bytes have reached the file, so it does not mean that the record is unchanged.
Status Table::write(const Record& rec) {
  forget_kept();
  if (auto s = require_writable(); !s) return s;
  if (rec.bytes.size() != structure_.record_size)
    return Error(err::kTableDamaged,
                 fmt::format("{}: a record image of {} bytes does not fit records of {}", path_,
                             rec.bytes.size(), structure_.record_size));
  // A caller who holds no lock gets one for the length of this call. A lock the caller took
  // earlier is left in place.
  const bool auto_lock = locking() && !file_locked_ && !holds_record_lock(rec.recno);
  if (auto_lock) {
    if (auto s = lock_record(rec.recno); !s) return s;
  }
  // The destructor runs after the return value is computed, so the record stays locked until the
  // hooks have applied the change.
  struct Unlock {
    Table* t;
    uint32_t recno;
    bool on;
    ~Unlock() {
      if (on) t->unlock_record(recno);
    }
  } unlock{this, rec.recno, auto_lock};

  // The old image is needed by the hooks, and reading it also refuses a record number outside the
  // table.
  Record old;
  if (auto s = read(rec.recno, old); !s) return s;
  if (auto s = run_checks(rec.recno, old.bytes, rec.bytes); !s) return s;
  const uint64_t at = structure_.header_size + uint64_t(rec.recno - 1) * structure_.record_size;
  // The guard is separate from the record lock: readers do not look at record locks, only at this
  // byte, which they hold shared while copying.
  if (locking())
    os::lock_range_blocking(file_->fd(), kGuardOffset + rec.recno, 1, os::LockKind::Exclusive);
  Status w = file_->write_at(at, rec.bytes);
  if (locking()) os::unlock_range(file_->fd(), kGuardOffset + rec.recno, 1);
  if (!w) return w;
  if (auto s = touch_date(); !s) return s;
  return run_applies(rec.recno, old.bytes, rec.bytes);
}

// Adds `rec` at the end, fills in its auto-increment fields and sets its number. If only the apply
// step fails, the record is already in the table.
Status Table::append(Record& rec) {
  forget_kept();
  if (auto s = require_writable(); !s) return s;
  if (rec.bytes.size() != structure_.record_size)
    return Error(err::kTableDamaged,
                 fmt::format("{}: a record image of {} bytes does not fit records of {}", path_,
                             rec.bytes.size(), structure_.record_size));
  // The file lock already includes the header byte, so no second lock is taken, and none is
  // released under it at the end.
  const bool header_lock = locking() && !file_locked_;
  if (header_lock &&
      !os::lock_range(file_->fd(), kLockBase, 1, os::LockKind::Exclusive, lock_wait()))
    return Error(err::kLockFailed,
                 fmt::format("Cannot append to {}: its header is locked by another user", path_));
  struct Unlock {
    int fd;
    bool on;
    ~Unlock() {
      if (on) os::unlock_range(fd, kLockBase, 1);
    }
  } unlock{file_->fd(), header_lock};

  // Under the header lock the count and the auto-increment counters are the file's own.
  std::string head(structure_.header_size, '\0');
  auto n = file_->read_at(0, head.data(), head.size());
  if (!n) return n.status();
  if (*n < head.size())
    return Error(err::kNotATable, fmt::format("{}: the header is truncated", path_));
  const uint32_t count = get_u32(head.data() + 4);
  // Every record the count names is in the file before the count is raised, so a count
  // beyond the file's end is damage: appending after it would write far past the end.
  auto size = file_->size();
  if (!size) return size.status();
  // At the largest 32-bit count, count + 1 would wrap to record 0.
  if (count == UINT32_MAX ||
      structure_.header_size + uint64_t(count) * structure_.record_size > *size)
    return Error(
        err::kTableDamaged,
        fmt::format("{}: the header counts {} records, more than the file holds", path_, count));
  std::vector<std::pair<size_t, uint32_t>> counters;
  for (size_t i = 0; i < structure_.fields.size(); ++i) {
    Field& f = structure_.fields[i];
    if (!f.autoinc() || f.type != 'I') continue;
    // Descriptors are 32 bytes each after the 32-byte prefix, in stored order with system fields
    // counted. Field index 2 starts at 96, and its counter is at 96 + 19 = 115.
    const size_t d = Structure::kPrefix + 32 * i;
    const uint32_t next = get_u32(head.data() + d + 19);
    // The counter replaces whatever the caller had put in the field.
    put_u32(rec.bytes.data() + f.offset, next);
    set_null_bit(rec.bytes, f.null_bit, false);
    // A step of 0 counts as 1. From 41, a step of 0 leaves 42 for the next record and a step of 5
    // leaves 46.
    const uint32_t after = next + (f.autoinc_step ? f.autoinc_step : 1);
    f.autoinc_next = after;
    counters.emplace_back(d + 19, after);
  }
  const uint32_t recno = count + 1;
  // The hooks see the image with its auto-increment values in place. The counters in the file are
  // still untouched, so a refused record uses up no number there.
  if (auto s = run_checks(recno, std::nullopt, rec.bytes); !s) return s;

  std::string image = rec.bytes;
  image.push_back(kEofMark);
  const uint64_t at = structure_.header_size + uint64_t(count) * structure_.record_size;
  // The record and the new end mark go out in one write, starting where the old mark stood.
  if (auto s = file_->write_at(at, image); !s) return s;
  for (const auto& [offset, value] : counters) {
    char b[4];
    put_u32(b, value);
    if (auto s = file_->write_at(offset, std::string_view(b, 4)); !s) return s;
  }
  // The count is raised last. Until then other users do not see the record, and a failure before
  // this point leaves the stored count naming only complete records.
  structure_.record_count = recno;
  if (auto s = write_header_count(); !s) return s;
  if (auto s = touch_date(); !s) return s;
  rec.recno = recno;
  return run_applies(recno, std::nullopt, rec.bytes);
}

// Writes many records at once when nothing has to happen per record: no locking, no active hook
// and no auto-increment field. Otherwise they are appended one by one, and an error then leaves
// the earlier ones in the table.
Status Table::append_all(std::vector<Record>& recs) {
  forget_kept();
  bool plain = !locking();
  for (const auto& h : hooks_)
    if (!h->idle() && !hooks_held_) plain = false;
  for (const Field& f : structure_.fields)
    if (f.autoinc()) plain = false;
  if (!plain) {
    for (Record& r : recs)
      if (auto s = append(r); !s) return s;
    return Status::ok();
  }
  if (recs.empty()) return Status::ok();
  if (auto s = require_writable(); !s) return s;
  // The count in memory is used without reading the header again, because this path is taken only
  // when the table is not locking against others.
  const uint32_t count = structure_.record_count;
  auto size = file_->size();
  if (!size) return size.status();
  if (structure_.header_size + uint64_t(count) * structure_.record_size > *size)
    return Error(
        err::kTableDamaged,
        fmt::format("{}: the header counts {} records, more than the file holds", path_, count));
  if (uint64_t(count) + recs.size() >= UINT32_MAX)
    return Error(err::kTableDamaged, fmt::format("{}: too many records", path_));
  std::string image;
  image.reserve(recs.size() * structure_.record_size + 1);
  // All images are checked and joined before the first byte is written, so one of the wrong size
  // leaves the table as it was.
  for (const Record& r : recs) {
    if (r.bytes.size() != structure_.record_size)
      return Error(err::kTableDamaged,
                   fmt::format("{}: a record image of {} bytes does not fit records of {}", path_,
                               r.bytes.size(), structure_.record_size));
    image += r.bytes;
  }
  image.push_back(kEofMark);
  const uint64_t at = structure_.header_size + uint64_t(count) * structure_.record_size;
  if (auto s = file_->write_at(at, image); !s) return s;
  // Raised only after the records are in the file, as in append.
  structure_.record_count = count + static_cast<uint32_t>(recs.size());
  if (auto s = write_header_count(); !s) return s;
  if (auto s = touch_date(); !s) return s;
  // Numbers follow the order of the list: with 10 records before, three new ones become 11, 12 and
  // 13.
  for (size_t i = 0; i < recs.size(); ++i) recs[i].recno = count + 1 + static_cast<uint32_t>(i);
  return Status::ok();
}

// While hooks are held, no check, apply or rebuilt call reaches them, so whatever they maintain
// lags behind the table until release_hooks.
Status Table::hold_hooks() {
  if (auto s = require_exclusive("a refill"); !s) return s;
  hooks_held_ = true;
  return Status::ok();
}

Status Table::release_hooks() {
  if (!hooks_held_) return Status::ok();
  // Cleared before the call, since run_rebuilt does nothing while hooks are held. Releasing hooks
  // that are not held returns without calling them.
  hooks_held_ = false;
  return run_rebuilt();
}

Status Table::set_deleted(uint32_t recno, bool deleted) {
  if (auto s = require_writable(); !s) return s;
  // Locked before the record is read, so no other user's change can fall between the read and the
  // write. write then finds the lock held and neither takes nor releases one.
  const bool auto_lock = locking() && !file_locked_ && !holds_record_lock(recno);
  if (auto_lock) {
    if (auto s = lock_record(recno); !s) return s;
  }
  Record r;
  Status s = read(recno, r);
  if (s) {
    // The first byte of a record is its deleted mark; the record keeps its place and number. The
    // change goes through write, so the hooks see it too.
    r.bytes[0] = deleted ? '*' : ' ';
    s = write(r);
  }
  if (auto_lock) unlock_record(recno);
  return s;
}

// Record 1 is locked at 0x7FFFFFFD, one below the header byte, and higher numbers go downwards.
// Locks are not counted: locking a record twice adds nothing, and a single unlock releases it.
Status Table::lock_record(uint32_t recno) {
  if (auto s = require_writable(); !s) return s;
  if (holds_record_lock(recno)) return Status::ok();
  if (locking() && !file_locked_ &&
      !os::lock_range(file_->fd(), kLockBase - recno, 1, os::LockKind::Exclusive, lock_wait()))
    return Error(err::kRecordInUse,
                 fmt::format("Record {} of {} is in use by another user", recno, path_));
  // Noted even when no byte was locked, under the file lock for one, so that unlock_file knows
  // which bytes to keep.
  record_locks_.push_back(recno);
  return Status::ok();
}

void Table::unlock_record(uint32_t recno) {
  auto it = std::find(record_locks_.begin(), record_locks_.end(), recno);
  if (it == record_locks_.end()) return;
  record_locks_.erase(it);
  // Under the file lock the byte is part of it; unlocking would punch a hole.
  if (locking() && !file_locked_) os::unlock_range(file_->fd(), kLockBase - recno, 1);
}

// Takes every record byte and the header byte in one range, so record locks and appends by others
// have to wait or fail.
Status Table::lock_file() {
  if (auto s = require_writable(); !s) return s;
  if (file_locked_) return Status::ok();
  if (locking() && !os::lock_range(file_->fd(), kFileLockStart, kFileLockLength,
                                   os::LockKind::Exclusive, lock_wait()))
    return Error(err::kLockFailed,
                 fmt::format("{} is in use by another user and cannot be locked", path_));
  file_locked_ = true;
  return Status::ok();
}

// Gives the file lock back except for the records locked one by one. With records 2 and 5 held, it
// releases bytes 1 to kLockBase - 6, then kLockBase - 4 and - 3, then kLockBase - 1 and kLockBase.
void Table::unlock_file() {
  if (!file_locked_) return;
  file_locked_ = false;
  if (!locking()) return;
  // The record locks the caller keeps stay held as bytes of their own: only the stretches
  // between them are released, so no other process gets a held record in between.
  std::vector<uint64_t> kept;
  kept.reserve(record_locks_.size());
  for (uint32_t r : record_locks_) kept.push_back(kLockBase - r);
  // Higher record numbers have lower bytes, so the list is sorted by byte for the walk upwards
  // through the range.
  std::sort(kept.begin(), kept.end());
  uint64_t from = kFileLockStart;
  for (uint64_t byte : kept) {
    if (byte < from) continue;
    if (byte > from) os::unlock_range(file_->fd(), from, byte - from);
    from = byte + 1;
  }
  const uint64_t end = kFileLockStart + kFileLockLength;
  if (end > from) os::unlock_range(file_->fd(), from, end - from);
}

void Table::unlock_all() {
  // The file lock goes first: once it is off, unlock_record releases the byte of each record that
  // was kept.
  unlock_file();
  while (!record_locks_.empty()) unlock_record(record_locks_.back());
}

bool Table::holds_record_lock(uint32_t recno) const {
  return std::find(record_locks_.begin(), record_locks_.end(), recno) != record_locks_.end();
}

// Changes only bit 0x01 of the table flags and keeps the memo and container bits. The byte is
// written straight to offset 28 of the header.
Status Table::set_structural_index(bool on) {
  if (auto s = require_writable(); !s) return s;
  structure_.table_flags =
      uint8_t(on ? structure_.table_flags | 0x01 : structure_.table_flags & ~0x01);
  const char b = static_cast<char>(structure_.table_flags);
  return file_->write_at(28, std::string_view(&b, 1));
}

// Brings the table to disk before its memo file, and a failure of the first skips the second. A
// read-only table has written nothing, so there is nothing to sync.
Status Table::flush() {
  if (mode_ == OpenMode::ReadOnly) return Status::ok();
  if (auto s = file_->sync(); !s) return s;
  if (memo_) return memo_->sync();
  return Status::ok();
}

}  // namespace rt::dbf

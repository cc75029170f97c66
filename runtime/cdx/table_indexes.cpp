/*
 * Keeps a table's compound index files in step with its records and builds, rebuilds and drops
 * their tags. A record write runs through check(), which tests candidate keys, records the intent
 * and leaves the files locked, and then apply(), which moves the keys, counts the write and ends
 * the intent. Section guards this work: the outermost one locks the files, re-reads those that
 * changed and settles a write left pending, while inner ones only raise depth_. When keys cannot
 * be repaired one by one, reindex() builds the tags again from the records. layout_ and
 * tags_stamp_ move with the set of files and tags, so cached values can be told stale.
 */
#include "runtime/cdx/table_indexes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "runtime/value/ascii.h"

namespace rt::cdx {

namespace fs = std::filesystem;

namespace {

// The file in `folder` whose name equals `name` in any case, or folder/name when none does.
fs::path find_any_case(const fs::path& folder, const std::string& name) {
  // With ec given, a folder that cannot be opened yields an empty walk instead of an exception,
  // and the fallback path is returned.
  std::error_code ec;
  const std::string want = ascii_lower(name);
  // A table opened by its bare file name has an empty parent path, which cannot be walked, so the
  // current folder stands in for it.
  for (const auto& entry : fs::directory_iterator(folder.empty() ? "." : folder, ec))
    if (ascii_lower(entry.path().filename().string()) == want) return entry.path();
  // The fallback is lower-cased, so a file later created under it gets a lower-case name:
  // Orders.cdx is returned as orders.cdx.
  return folder / ascii_lower(name);
}

// A letter or underscore must come first and digits may follow, so _A1 passes and 1A does not. The
// casts matter because the ctype functions have undefined behaviour for a negative char.
bool valid_tag_name(std::string_view name) {
  if (name.empty() || name.size() > kMaxTagName) return false;
  if (!std::isalpha(static_cast<unsigned char>(name[0])) && name[0] != '_') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

std::string table_name(const dbf::Table& t) { return fs::path(t.path()).filename().string(); }

// A tag's key and FOR expressions, compiled before anything is locked or written.
struct TagExpressions {
  Expression key;
  // Left empty when the tag has no FOR text, which lets evaluate() skip the filter and, for plain
  // fields, the whole expression.
  std::optional<Expression> condition;
};

Result<TagExpressions> compile_expressions(const TagSpec& spec, const Settings& settings) {
  auto key = Expression::compile(spec.expression, settings);
  if (!key) return key.error();
  std::optional<Expression> condition;
  if (!spec.condition.empty()) {
    auto c = Expression::compile(spec.condition, settings);
    if (!c) return c.error();
    condition = std::move(*c);
  }
  return TagExpressions{std::move(*key), std::move(condition)};
}

}  // namespace

// The expressions of all tags are bound to this one resolver_, so each evaluation must first point
// it at the right record with set_record().
TableIndexes::TableIndexes(dbf::Table& table, const Settings& settings, Resolver* outer)
    : table_(table),
      settings_(settings),
      outer_(outer),
      resolver_(std::make_unique<RecordResolver>(table, outer)),
      intent_(table.path(), table.mode() != dbf::OpenMode::ReadOnly) {}

// depth_ is still raised here when a check() succeeded and no apply() followed it; the locks kept
// for that write are let go now.
TableIndexes::~TableIndexes() {
  if (depth_ > 0) unlock_all();
  (void)end_count();
}

// For data/Orders.dbf this finds data/ORDERS.CDX if such a file exists, and otherwise gives
// data/orders.cdx, which need not exist.
std::string TableIndexes::structural_path() const {
  const fs::path p(table_.path());
  return find_any_case(p.parent_path(), p.stem().string() + ".cdx").string();
}

// Wraps an error of whatever number, not just damage: number and detail pass through unchanged and
// the message gains the table name, so callers can still branch on the number.
Error TableIndexes::damaged(const Error& e) const {
  return Error(e.number, fmt::format("table {}: {}", table_name(table_), e.message), e.detail);
}

Result<std::shared_ptr<TableIndexes>> TableIndexes::open(dbf::Table& table,
                                                         const Settings& settings, Resolver* outer,
                                                         bool structural) {
  std::shared_ptr<TableIndexes> ix(new TableIndexes(table, settings, outer));
  // Remembered because writes made through such an open must still be counted in the structural
  // file; see begin_count().
  ix->structural_left_out_ = !structural;
  if (structural) {
    const std::string path = ix->structural_path();
    // The header mark matters only when the file is absent. A structural file found on disk is
    // opened even if the mark is not set.
    const bool flagged = table.structure().table_flags & 0x01;
    if (fs::exists(path)) {
      auto cf = CompoundFile::open(path, table.mode() != dbf::OpenMode::ReadOnly);
      // An index we may only read still serves seeks; writes to the table are then refused.
      if (!cf && cf.error().number == err::kFileAccessDenied) cf = CompoundFile::open(path, false);
      if (!cf) return ix->damaged(cf.error());
      if (Status s = ix->attach_file(std::move(*cf), true); !s) return s.error();
    } else if (flagged) {
      return Error(
          err::kStructuralCdxMissing,
          fmt::format("structural index {} of table {} is missing", path, table_name(table)));
    }
  }
  if (ix->has_tags()) {
    // A write left unfinished on the tags is repaired (or refused) before the first use.
    Section settle(*ix, false);
    if (!settle.status()) return settle.status().error();
  }
  // Attached last, so an open that fails on any step above leaves the table without these indexes.
  table.attach(ix);
  return ix;
}

bool TableIndexes::has_tags() const {
  for (const OpenFile& f : files_)
    if (!f.tags.empty()) return true;
  return false;
}

// Names come in file order, then tag order. The list is refilled in place once tags_stamp_ has
// moved, so a reference kept by the caller shows different names after a later call.
const std::vector<std::string>& TableIndexes::tag_names() {
  if (tag_names_stamp_ != tags_stamp_) {
    tag_names_.clear();
    for (const OpenFile& f : files_)
      for (const OpenTag& t : f.tags) tag_names_.push_back(t.name);
    tag_names_stamp_ = tags_stamp_;
  }
  return tag_names_;
}

// Only files whose refresh reports a change are synced, which spares recompiling the tags of the
// others. The first failure stops the walk, leaving later files as they were last read.
Status TableIndexes::refresh_files() {
  for (OpenFile& f : files_) {
    auto changed = f.file->refresh();
    if (!changed) return damaged(changed.error());
    if (*changed)
      if (Status s = sync(f); !s) return s;
  }
  return Status::ok();
}

// The value to compare is layout_ followed by each file's version: layout 2 with versions 7 and 3
// gives {2, 7, 3}. With layout_ in front, equal versions of a different set of files do not match.
// There is no value without the structural file, because a writer that left the tags out counts
// its write only there.
std::optional<std::vector<uint64_t>> TableIndexes::intent_watch() const {
  std::vector<uint64_t> seen{layout_};
  bool structural = false;
  for (const OpenFile& f : files_) {
    structural = structural || f.structural;
    seen.push_back(f.file->version());
  }
  if (!structural) return std::nullopt;
  return seen;
}

// Must run under the writer's lock and before intent_.begin(). When the side file was already
// there nothing is counted, and the write is counted after its keys as usual.
Status TableIndexes::ready_intent(const std::vector<CompoundFile*>& files) {
  auto made = intent_.make_ready();
  if (!made)
    return Error(made.error().number,
                 fmt::format("table {}: {}", table_name(table_), made.error().message));
  if (!*made) return Status::ok();
  // The write that makes the file is counted here, ahead of its record, and not again after
  // its keys: it still counts once, and the writer holds the lock until it is whole.
  for (CompoundFile* f : files) {
    // Raising the counter before the intent is recorded is what lets settle_intent() trust an
    // unchanged counter as proof that no side file has appeared.
    if (Status s = f->touch(); !s) return damaged(s.error());
    counted_ahead_.push_back(f);
  }
  return Status::ok();
}

// Called by the outermost Section with the locks held and the files fresh. On return the same kind
// of lock is held again, though a reader may have given it up for a while in between.
Status TableIndexes::settle_intent(bool exclusive) {
  if (!has_tags()) return Status::ok();
  // A writer makes the side file only after raising the counters seen here (ready_intent), so
  // while they stand where they stood when it was missing, it still is.
  const auto watch = intent_watch();
  // An empty watch never takes this shortcut, so without a structural file the side file is looked
  // for each time.
  if (!intent_.is_open() && watch && intent_missing_at_ == watch) return Status::ok();
  auto p = intent_.pending();
  if (!p) return damaged(p.error());
  if (intent_.is_open())
    intent_missing_at_.reset();
  else
    intent_missing_at_ = watch;
  if (!*p) return Status::ok();
  bool writable = table_.mode() != dbf::OpenMode::ReadOnly;
  // One read-only file is enough to refuse, because a repair touches the keys of every tag and
  // cannot be done in part.
  for (const OpenFile& f : files_) writable = writable && f.file->writable();
  if (!writable)
    return Error(err::kWriteInterrupted,
                 fmt::format("table {}: a write left unfinished by another station is pending "
                             "on its indexes and this open cannot repair it",
                             table_name(table_)));
  if (exclusive) return repair(**p);
  // A reader takes the writer's lock for the repair and goes back to reading after it.
  unlock_all();
  Status s = lock_all(true);
  // No lock was held for a moment, so the trees may have been changed by another station and must
  // be read again before they are edited.
  if (s) s = refresh_files();
  if (s) {
    // The intent is asked for again as well: another station may have finished the same repair in
    // the gap, and then nothing is left to do.
    p = intent_.pending();
    if (!p)
      s = damaged(p.error());
    else if (*p)
      s = repair(**p);
  }
  unlock_all();
  // The shared lock is taken back even if the repair failed, because the calling Section counts as
  // holding it and will release it. The repair's own error is reported after that.
  if (Status back = lock_all(false); !back) return back;
  if (!s) return s;
  // Another writer can get in between the two locks, so what was read under the exclusive lock may
  // be out of date already.
  return refresh_files();
}

// The table decides the outcome, not the intent: the keys are made to match whatever the record
// holds now, so the write may have landed or not. Needs the exclusive lock.
Status TableIndexes::repair(const PendingWrite& p) {
  auto count = table_.refresh_count();
  if (!count) return count.status();
  std::optional<std::string> now;
  // A record past the end is an append that never landed. With 10 records and recno 11, now stays
  // empty and the record's keys are only removed.
  if (p.recno >= 1 && p.recno <= *count) {
    dbf::Record r;
    if (Status s = table_.read(p.recno, r); !s) return s;
    now = std::move(r.bytes);
  }
  const size_t size = table_.structure().record_size;
  // Images of another length cannot be read as records of this table, so no keys are computed from
  // them; the error raised instead leads to the full rebuild below.
  const bool fits = p.new_record.size() == size && (!p.old_record || p.old_record->size() == size);
  Status s = fits ? rekey(p, now)
                  : Error(err::kTableDamaged, "the intent does not fit the table's records");
  // A tree that a kill left half split is rebuilt whole.
  if (!s && (s.error().number == err::kTableDamaged || s.error().number == err::kIndexDoesNotMatch))
    s = reindex();
  if (!s) return s;
  // Cleared only after success. A repair that fails leaves the intent in place, and the next
  // outermost Section meets it again.
  return intent_.clear();
}

// Erases each key the record may have left in a tag (from the old image, the new image and the
// table's present record) and then inserts the one key that is right. If the key went from A to B
// and the table still holds the old record, A and B are erased and A is inserted.
Status TableIndexes::rekey(const PendingWrite& p, const std::optional<std::string>& now) {
  for (OpenFile& f : files_) {
    for (OpenTag& t : f.tags) {
      BTree& tree = f.file->tree(t.index);
      std::vector<std::string> gone;
      for (const std::optional<std::string>* image : {&p.old_record, &now}) {
        if (!*image) continue;
        auto k = evaluate(t, **image, p.recno);
        if (!k) return k.status();
        if (*k) gone.push_back(std::move(**k));
      }
      auto k = evaluate(t, p.new_record, p.recno);
      if (!k) return k.status();
      if (*k) gone.push_back(std::move(**k));
      // The write was cut short somewhere in these keys' pages: a split or a drop of a page
      // stopped half-way there is rebuilt with the whole tag.
      for (const std::string& key : gone)
        if (Status c = tree.check_around(key, p.recno); !c) return damaged(c.error());
      for (const std::string& key : gone)
        if (auto e = tree.erase(key, p.recno); !e) return damaged(e.error());
      if (!now) continue;
      auto want = evaluate(t, *now, p.recno);
      if (!want) return want.status();
      if (!*want) continue;
      // A UNIQUE tag holds one entry per key, so if another record already stands for this key the
      // repaired record gets none.
      if (t.unique) {
        // Record numbers start at 1, so searching with record 0 lands on the first entry of the
        // key, whichever record it belongs to.
        auto pos = tree.lower_bound(**want, 0);
        if (!pos) return damaged(pos.error());
        if (!pos->at_end()) {
          auto e = tree.at(*pos);
          if (!e) return damaged(e.error());
          if (e->key == **want) continue;
        }
      }
      if (Status s = tree.insert(**want, p.recno); !s) return damaged(s.error());
    }
    if (!f.tags.empty())
      if (Status s = f.file->touch(); !s) return damaged(s.error());
  }
  return Status::ok();
}

// The tags are compiled before the file joins files_, so a tag that does not fit the table leaves
// the set of open files as it was.
Status TableIndexes::attach_file(std::unique_ptr<CompoundFile> file, bool structural) {
  OpenFile f;
  f.file = std::move(file);
  f.structural = structural;
  if (Status s = sync(f); !s) return s;
  // The structural file goes in front: find() then prefers its tags over equal names elsewhere,
  // and target_file() relies on finding it first.
  if (structural)
    files_.insert(files_.begin(), std::move(f));
  else
    files_.push_back(std::move(f));
  ++layout_;
  ++tags_stamp_;
  return Status::ok();
}

Status TableIndexes::open_file(const std::string& path) {
  // equivalent() compares the files themselves, so another spelling of the path to an open file
  // does not open it twice.
  for (const OpenFile& f : files_)
    if (fs::equivalent(f.file->path(), path)) return Status::ok();
  auto cf = CompoundFile::open(path, table_.mode() != dbf::OpenMode::ReadOnly);
  if (!cf) return damaged(cf.error());
  return attach_file(std::move(*cf), false);
}

// The structural file stays open. The stamps move only if something was closed, so a call without
// effect does not spoil cached values.
void TableIndexes::close_files() {
  const size_t before = files_.size();
  std::erase_if(files_, [](const OpenFile& f) { return !f.structural; });
  if (files_.size() != before) {
    ++layout_;
    ++tags_stamp_;
  }
}

std::vector<std::string> TableIndexes::file_paths() const {
  std::vector<std::string> out;
  for (const OpenFile& f : files_) out.push_back(f.file->path());
  return out;
}

// Builds an OpenTag from a stored header and proves that it fits the table by evaluating the key
// on a blank record and comparing the key length with the stored one. The caller sets index
// afterwards.
Result<TableIndexes::OpenTag> TableIndexes::compile(const TagInfo& info, CompoundFile& file) {
  OpenTag t;
  t.name = info.name;
  t.key_text = info.header.key_expression;
  t.for_text = info.header.for_expression;
  t.header_offset = info.header_offset;
  t.unique = info.header.unique();
  t.candidate = info.header.candidate();
  t.descending = info.header.descending;
  auto mismatch = [&](const std::string& why) {
    return Error(err::kIndexDoesNotMatch,
                 fmt::format("index {} does not match table {}: tag {} ({}) {}", file.path(),
                             table_name(table_), t.name, t.key_text, why));
  };
  auto key = Expression::compile(t.key_text, settings_);
  if (!key) return mismatch(key.error().message);
  t.key.emplace(key->bind(*resolver_));
  if (!t.for_text.empty()) {
    auto cond = Expression::compile(t.for_text, settings_);
    if (!cond) return mismatch(cond.error().message);
    t.condition.emplace(cond->bind(*resolver_));
  }
  // Held in a local for as long as the sample is evaluated, since the resolver is pointed at its
  // bytes.
  const dbf::Record blank = table_.blank();
  resolver_->set_record(blank.bytes, 0);
  auto sample = t.key->eval(settings_);
  if (!sample) return mismatch(sample.error().message);
  auto format = key_format(*sample, t.key_text);
  if (!format) {
    // A key that is empty on a blank record (TRIM of a field) takes the stored length.
    if (format.error().number != err::kFunctionArgument) return mismatch(format.error().message);
    format = KeyFormat{KeyKind::Text, info.header.key_length};
  }
  // If a 10-byte field was widened to 12 bytes, the expression gives 12-byte keys while the tree
  // holds 10-byte ones. Searches could not match, so the tag is refused here.
  if (format->length != info.header.key_length)
    return mismatch(fmt::format("gives {}-byte keys, the file holds {}-byte keys", format->length,
                                info.header.key_length));
  t.format = *format;
  find_direct(t);
  file.set_pad(t.name, t.format.pad());
  return t;
}

// Finds tags whose key is just one character field, so evaluate() can copy the bytes out of the
// record. Needs t.format to be set already, because the width is compared with it.
void TableIndexes::find_direct(OpenTag& t) const {
  t.direct.reset();
  std::string name = ascii_lower(t.key_text);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  const auto i = table_.field_index(name);
  if (!i) return;
  const dbf::Field& f = table_.field(*i);
  // A 20-byte field at offset 5 with 20-byte keys sets direct to 5, and the key is bytes 5 to 24
  // of the record. Nullable fields and other widths or types go through the expression.
  if (f.type == 'C' && !f.nullable() && f.width == t.format.length) t.direct = f.offset;
}

// Brings f.tags in line with the file's tag list. Tags with unchanged name, offset and texts keep
// their compiled expressions; only the rest are compiled.
Status TableIndexes::sync(OpenFile& f) {
  std::vector<OpenTag> tags;
  const auto& infos = f.file->tags();
  const size_t before = f.tags.size();
  size_t kept = 0;
  for (size_t i = 0; i < infos.size(); ++i) {
    const TagInfo& info = infos[i];
    auto same = std::find_if(f.tags.begin(), f.tags.end(), [&](const OpenTag& t) {
      return t.name == info.name && t.header_offset == info.header_offset &&
             t.key_text == info.header.key_expression && t.for_text == info.header.for_expression;
    });
    if (same != f.tags.end()) {
      // The position in the file's list can shift when tags are added or removed, and access to
      // the tree goes by it, so it is set anew even for a kept tag.
      same->index = i;
      tags.push_back(std::move(*same));
      ++kept;
      continue;
    }
    auto t = compile(info, *f.file);
    if (!t) {
      ++tags_stamp_;  // the tags kept so far were taken out
      return t.status();
    }
    t->index = i;
    tags.push_back(std::move(*t));
  }
  // Both tests are needed. Going from 3 tags to 2 kept ones shows as kept 2 against before 3;
  // keeping 3 and adding one shows as kept 3 against a new size of 4.
  if (kept != tags.size() || kept != before) ++tags_stamp_;
  // The old elements go away here, so an OpenTag pointer obtained from find() must not be used
  // after sync().
  f.tags = std::move(tags);
  return Status::ok();
}

Status TableIndexes::lock_all(bool exclusive, bool after_writers) {
  // A table open exclusively has no other reader or writer of its index files.
  if (sole_open()) {
    exclusive_ = exclusive;
    return Status::ok();
  }
  for (size_t i = 0; i < files_.size(); ++i) {
    // Read-only opens can only share; they never write.
    const bool x = exclusive && files_[i].file->writable();
    if (Status s = files_[i].file->lock(x, after_writers); !s) {
      // All or nothing: the files locked before the failing one are released, so a failed call
      // leaves no lock behind.
      for (size_t k = 0; k < i; ++k) files_[k].file->unlock();
      return s;
    }
  }
  // Records the mode that was asked for, even where a read-only file was given a shared lock
  // instead.
  exclusive_ = exclusive;
  return Status::ok();
}

void TableIndexes::unlock_all() {
  // The promise to the table holds only under the lock, so it is withdrawn before any file is
  // released.
  table_.set_writers_held_off(false);
  if (sole_open()) return;
  for (OpenFile& f : files_) f.file->unlock();
}

// The stamp combines layout_ and version, so that a changed set of files is not mistaken for the
// old one: layout 2 and version 5 give 0x200000005.
void TableIndexes::hold_off_writers() {
  // Every writer locks the structural file exclusively over its record, or is refused when it
  // cannot: that file has tags (a writer with tags in a read-only file is refused), or it
  // counts the write there with its intent (begin_count()).
  // The file's change counter, just read under the lock, counts every record write.
  for (const OpenFile& f : files_)
    if (f.structural && !f.tags.empty())
      table_.set_writers_held_off(true, (layout_ << 32) ^ f.file->version());
}

// An inner Section keeps the lock mode of the outer one. Asking for exclusive inside a shared
// Section does not raise the lock, which is why reindex() looks at exclusive_ itself.
TableIndexes::Section::Section(TableIndexes& ix, bool exclusive, bool after_writers) : ix_(ix) {
  if (ix_.depth_ == 0) {
    status_ = ix_.lock_all(exclusive, after_writers);
    // held_ stays false and depth_ is not raised, so the destructor has nothing to undo.
    if (!status_) return;
  }
  // Set before the files are re-read: status() may end up an error while the locks are held, and
  // reindex() uses that to rebuild a file that cannot be read.
  held_ = true;
  // depth_ is raised before settling, so the Section that reindex() opens during a repair is an
  // inner one and does not settle again.
  if (++ix_.depth_ > 1) return;
  // Only another open can change the files, and an exclusive one has none.
  if (!ix_.sole_open()) status_ = ix_.refresh_files();
  if (status_) status_ = ix_.settle_intent(exclusive);
  if (status_) ix_.hold_off_writers();
}

TableIndexes::Section::~Section() {
  if (!held_) return;  // the lock was never taken
  // A successful check() has raised depth_ once more, and then the locks outlive this Section
  // until apply() lowers it.
  if (--ix_.depth_ == 0) ix_.unlock_all();
}

bool TableIndexes::writers_waiting() const {
  if (sole_open()) return false;
  return std::any_of(files_.begin(), files_.end(),
                     [](const OpenFile& f) { return f.file->writer_waiting(); });
}

// The first match in files_ order wins, which puts the structural file ahead. Stored names must be
// in upper case, since only the sought name is converted. Both pointers are null when no tag
// matches.
std::pair<TableIndexes::OpenFile*, TableIndexes::OpenTag*> TableIndexes::find(
    std::string_view tag) {
  // Asked on every move and key of a walk: the name sought is upper-cased as it is compared,
  // without a copy.
  const auto same = [tag](const std::string& name) {
    if (name.size() != tag.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
      if (name[i] != ascii_upper(tag[i])) return false;
    return true;
  };
  for (OpenFile& f : files_)
    for (OpenTag& t : f.tags)
      if (same(t.name)) return {&f, &t};
  return {nullptr, nullptr};
}

// Takes no lock and re-reads nothing, so the tree is only as fresh as the last outermost Section
// made it.
Result<TableIndexes::TagAccess> TableIndexes::access(std::string_view tag) {
  auto [f, t] = find(tag);
  if (!t)
    return Error(err::kTagNotFound, fmt::format("tag {} is not found in the indexes of table {}",
                                                tag, table_name(table_)));
  return TagAccess{&f->file->tree(t->index), t->format, f->file->generation(), t->unique,
                   f->file.get()};
}

// Has three outcomes: an error, a key, or an empty optional when the FOR condition leaves the
// record out of the tag. Callers must treat the empty one as no entry, not as an empty key.
Result<std::optional<std::string>> TableIndexes::evaluate(OpenTag& tag, std::string_view record,
                                                          uint32_t recno) {
  // The length test keeps a record too short to hold the field away from the plain copy; it goes
  // through the expression instead.
  if (tag.direct && !tag.condition && record.size() >= *tag.direct + tag.format.length)
    return std::optional<std::string>(std::string(record.substr(*tag.direct, tag.format.length)));
  // Resets the shared resolver, so evaluating a second image of the record moves every bound
  // expression to that image.
  resolver_->set_record(record, recno);
  if (tag.condition) {
    auto in = tag.condition->condition(settings_);
    if (!in) return damaged(in.error());
    if (!*in) return std::optional<std::string>();
  }
  auto v = tag.key->eval(settings_);
  if (!v) return damaged(v.error());
  auto k = encode_key(*v, tag.format);
  if (!k)
    return Error(k.error().number, fmt::format("table {}, tag {}: {}", table_name(table_), tag.name,
                                               k.error().message));
  return std::optional<std::string>(std::move(*k));
}

Result<std::optional<std::string>> TableIndexes::key_of(std::string_view tag,
                                                        std::string_view record, uint32_t recno) {
  auto [f, t] = find(tag);
  if (!t)
    return Error(err::kTagNotFound, fmt::format("tag {} is not found in the indexes of table {}",
                                                tag, table_name(table_)));
  return evaluate(*t, record, recno);
}

Result<std::vector<TagDescription>> TableIndexes::tags() {
  // Taken so that the list includes tags that other stations added or dropped since the last read.
  Section section(*this, false);
  if (!section.status()) return section.status().error();
  std::vector<TagDescription> out;
  for (const OpenFile& f : files_)
    for (const OpenTag& t : f.tags)
      out.push_back(TagDescription{t.name, f.file->path(), t.key_text, t.for_text, t.unique,
                                   t.candidate, t.descending, f.structural});
  return out;
}

// Serves a shared open that left the structural file out. Readers with tags learn of record writes
// from that file's counter, so this write has to be counted there although no key is moved. On
// success counting_ is set and the counter's lock is held until end_count() or abandon_count().
Status TableIndexes::begin_count(uint32_t recno, std::optional<std::string_view> old_record,
                                 std::string_view new_record) {
  if (!structural_left_out_ || table_.mode() != dbf::OpenMode::Shared) return Status::ok();
  // The structural file may have been attached since the open, by index_on() for one. Then
  // apply_keys() counts the write and no separate counter is needed.
  for (const OpenFile& f : files_)
    if (f.structural) return Status::ok();
  // The path is worked out once, but its existence is tested on each write until the counter is
  // open, so a structural file created meanwhile is noticed.
  if (!counter_) {
    if (!counter_path_) counter_path_ = structural_path();
    if (!fs::exists(*counter_path_)) return Status::ok();
  }
  const auto refused = [&](const Error& e) {
    const int number = e.number == err::kFileAccessDenied ? err::kFileIsReadOnly : e.number;
    return Error(number, fmt::format("table {} cannot be changed: it is open without its index "
                                     "{}, which cannot count the change ({})",
                                     table_name(table_), *counter_path_, e.message));
  };
  if (!counter_) {
    auto cf = CompoundFile::open(*counter_path_, true);
    if (!cf) return refused(cf.error());
    counter_ = std::move(*cf);
  }
  // Locking comes before refreshing: the counter and the pending intent mean something only while
  // no other writer can change them.
  if (Status s = counter_->lock(true); !s) return refused(s.error());
  Status s = Status::ok();
  if (auto changed = counter_->refresh(); !changed) s = refused(changed.error());
  if (s) {
    // Only an open with the tags can repair what a dead writer left; ours would hide it.
    auto p = intent_.pending();
    if (!p)
      s = damaged(p.error());
    else if (*p)
      s = Error(err::kWriteInterrupted,
                fmt::format("table {} has a write left unfinished on its indexes and this open, "
                            "without them, cannot repair it",
                            table_name(table_)));
  }
  // The intent is recorded with an empty tag list, as this open does not know the tags. Making the
  // side file ready comes first, since that may have to raise the counter.
  if (s && settings_.write_intents) s = ready_intent({counter_.get()});
  if (s && settings_.write_intents)
    if (Status b = intent_.begin(recno, old_record, new_record, {}); !b)
      s = Error(b.error().number,
                fmt::format("table {}: {}", table_name(table_), b.error().message));
  // Each failure after the lock ends here, so the counter is never left locked by a refused write.
  if (!s) {
    counter_->unlock();
    return s;
  }
  counting_ = true;
  return Status::ok();
}

// Without a begun count this does nothing, so the destructor, check() and apply() can all call it
// freely.
Status TableIndexes::end_count() {
  if (!counting_) return Status::ok();
  counting_ = false;
  Status s = is_counted_ahead(counter_.get()) ? Status::ok() : counter_->touch();
  // The intent ends only once the write is counted, and both happen before the unlock. If counting
  // fails, the intent is not ended.
  if (s) s = intent_.end();
  counter_->unlock();
  if (!s) return damaged(s.error());
  return Status::ok();
}

// Used when the keys were refused and no record was written: the intent ends and the counter is
// not raised.
void TableIndexes::abandon_count() {
  if (!counting_) return;
  counting_ = false;
  (void)intent_.end();
  counter_->unlock();
}

// Runs before the record is written. A success leaves locks and an intent behind for apply() to
// finish; a refusal gives up the count it began.
Status TableIndexes::check(const dbf::Table& table, uint32_t recno,
                           std::optional<std::string_view> old_record,
                           std::string_view new_record) {
  if (pending_) {
    // The write our last check() allowed never happened whole (another hook refused it, or
    // the record could not be written): its keys are made what the table holds.
    pending_ = false;
    // The locks and the raised depth_ of that earlier check() are still in force here, so the
    // repair runs under the writer's lock before they are released.
    if (auto p = intent_.pending(); p && *p) (void)repair(**p);
    if (--depth_ == 0) unlock_all();
  }
  // Whether or not that write happened, counting it is safe: readers only read again.
  (void)end_count();
  counted_ahead_.clear();
  if (Status s = begin_count(recno, old_record, new_record); !s) return s;
  Status s = check_keys(table, recno, old_record, new_record);
  if (!s) abandon_count();
  return s;
}

// Nothing in the trees is changed here. Candidate tags are tested first, and the intent is
// recorded only once all of them accept the record.
Status TableIndexes::check_keys(const dbf::Table&, uint32_t recno,
                                std::optional<std::string_view> old_record,
                                std::string_view new_record) {
  if (files_.empty()) return Status::ok();
  // Tested before locking, so a write that cannot be carried through is refused without waiting. A
  // read-only file without tags does not matter.
  for (const OpenFile& f : files_)
    if (!f.file->writable() && !f.tags.empty())
      return Error(err::kFileIsReadOnly,
                   fmt::format("table {} cannot be changed: its index {} is read-only",
                               table_name(table_), f.file->path()));
  Section section(*this, true);
  if (!section.status()) return section.status();
  for (OpenFile& f : files_) {
    for (OpenTag& t : f.tags) {
      if (!t.candidate) continue;
      auto key = evaluate(t, new_record, recno);
      if (!key) return key.status();
      if (!*key) continue;
      if (old_record) {
        auto old_key = evaluate(t, *old_record, recno);
        if (!old_key) return old_key.status();
        // An unchanged key adds no entry, so it cannot create a duplicate and the tree is not
        // searched.
        if (*old_key == *key) continue;
      }
      BTree& tree = f.file->tree(t.index);
      auto pos = tree.lower_bound(**key, 0);
      if (!pos) return damaged(pos.error());
      if (pos->at_end()) continue;
      auto e = tree.at(*pos);
      if (!e) return damaged(e.error());
      // The record's own entry is no violation. If record 7 changes its key to B and the tree
      // holds B for record 3, the write is refused and the message names record 3.
      if (e->key == **key && e->record != recno)
        return Error(err::kUniquenessViolated,
                     fmt::format("Uniqueness of index {} is violated (table {}, record {})", t.name,
                                 table_name(table_), e->record));
    }
  }
  if (settings_.write_intents && has_tags()) {
    std::vector<CompoundFile*> held;
    for (OpenFile& f : files_)
      if (!f.tags.empty()) held.push_back(f.file.get());
    if (Status s = ready_intent(held); !s) return s;
  }
  // Holds both images of the record, which is what rekey() needs to work out every key an
  // interrupted write may have left.
  if (settings_.write_intents && has_tags())
    if (Status s = intent_.begin(recno, old_record, new_record, tag_names()); !s)
      return Error(s.error().number,
                   fmt::format("table {}: {}", table_name(table_), s.error().message));
  // Keep the files locked until apply() has moved the keys.
  ++depth_;
  // Tells apply_keys() that locks and depth_ are already taken. The Section above lowers depth_ by
  // one on return, so the extra step keeps the files locked.
  pending_ = true;
  return Status::ok();
}

Status TableIndexes::apply(const dbf::Table& table, uint32_t recno,
                           std::optional<std::string_view> old_record,
                           std::string_view new_record) {
  Status s = apply_keys(table, recno, old_record, new_record);
  // The count is closed even when the keys failed, because the record is written by now. An error
  // from the keys takes precedence over one from counting.
  if (Status counted = end_count(); s && !counted) s = counted;
  counted_ahead_.clear();
  return s;
}

// Works with or without a check() before it. Each tag loses the old key and gains the new one, and
// every return passes through Release.
Status TableIndexes::apply_keys(const dbf::Table&, uint32_t recno,
                                std::optional<std::string_view> old_record,
                                std::string_view new_record) {
  if (files_.empty()) return Status::ok();
  // After our check() the files are locked and fresh already.
  std::optional<Section> section;
  if (pending_) {
    pending_ = false;
  } else {
    section.emplace(*this, true);
    if (!section->status()) return section->status();
    // Raised once more so that Release has its own step to take back, as after a check(). Release
    // is destroyed before the Section, which then frees the locks.
    ++depth_;
  }
  struct Release {
    TableIndexes* ix;
    ~Release() {
      if (--ix->depth_ == 0) ix->unlock_all();
    }
  } release{this};
  for (OpenFile& f : files_) {
    for (OpenTag& t : f.tags) {
      auto key = evaluate(t, new_record, recno);
      if (!key) return key.status();
      std::optional<std::string> old_key;
      if (old_record) {
        auto k = evaluate(t, *old_record, recno);
        if (!k) return k.status();
        old_key = std::move(*k);
      }
      // Two empty optionals are equal too, so a record that the FOR condition leaves out both
      // before and after the write is passed over.
      if (old_key == *key) continue;
      BTree& tree = f.file->tree(t.index);
      if (old_key)
        if (auto gone = tree.erase(*old_key, recno); !gone) return damaged(gone.error());
      if (!*key) continue;
      if (t.unique) {
        auto pos = tree.lower_bound(**key, 0);
        if (!pos) return damaged(pos.error());
        if (!pos->at_end()) {
          auto e = tree.at(*pos);
          if (!e) return damaged(e.error());
          if (e->key == **key) continue;  // UNIQUE keeps the first record of a key only
        }
      }
      if (Status s = tree.insert(**key, recno); !s) return damaged(s.error());
    }
    // Every record write is counted, also one that moves no key: a reader that keeps the
    // records it read through a tag (cdx::Order) knows by the counter when to read again.
    if (!f.tags.empty() && !is_counted_ahead(f.file.get()))
      if (Status s = f.file->touch(); !s) return damaged(s.error());
  }
  // With the structural file left out, the intent goes once that file has counted the write.
  return counting_ ? Status::ok() : intent_.end();
}

// Gives a value that stays the same across this open's own writes and is meant to move with those
// of others. No value means that the counters cannot tell.
std::optional<uint64_t> TableIndexes::others_stamp() const {
  if (files_.empty()) return std::nullopt;
  uint64_t stamp = layout_;
  for (const OpenFile& f : files_) {
    // A file without tags counts no record writes.
    if (f.tags.empty()) return std::nullopt;
    const std::optional<uint32_t> now = f.file->version_now();
    if (!now) return std::nullopt;
    // Own changes are taken off: version 12 with 4 own changes adds 8, and after one more own
    // write 13 less 5 still adds 8. The cast to 32 bits keeps the difference right when the
    // counter wraps. Multiplying first makes the position of each file count.
    stamp = stamp * 0x100000001b3ull + static_cast<uint32_t>(*now - f.file->own_changes());
  }
  return stamp;
}

Status TableIndexes::rebuilt(const dbf::Table&) {
  if (Status s = reindex(); !s) return s;
  // A rebuilt table header may have lost the mark of its structural index.
  for (const OpenFile& f : files_)
    if (f.structural && !(table_.structure().table_flags & 0x01))
      return table_.set_structural_index(true);
  return Status::ok();
}

// Reads the whole table and returns the tag's keys in tree order, ready for build(). Records left
// out by the FOR condition have no entry.
Result<std::vector<KeyRecord>> TableIndexes::collect(OpenTag& tag) {
  auto count = table_.refresh_count();
  if (!count) return count.error();
  std::vector<KeyRecord> out;
  out.reserve(*count);
  const size_t size = table_.structure().record_size;
  std::string buf;
  constexpr uint32_t kBlock = 4096;
  // With 10000 records the blocks start at 1, 4097 and 8193, and the last one asks for 1808
  // records.
  for (uint32_t first = 1; first <= *count; first += kBlock) {
    auto n = table_.read_block(first, std::min(kBlock, *count - first + 1), buf);
    if (!n) return n.error();
    for (uint32_t i = 0; i < *n; ++i) {
      const std::string_view rec(buf.data() + size_t(i) * size, size);
      auto key = evaluate(tag, rec, first + i);
      if (!key) return key.error();
      if (*key) out.push_back(KeyRecord{std::move(**key), first + i});
    }
    if (*n == 0) break;
  }
  if (Status s = order_keys(tag, out); !s) return s.error();
  return out;
}

Status TableIndexes::order_keys(const OpenTag& tag, std::vector<KeyRecord>& out) const {
  const bool desc = tag.descending;
  auto before = [desc](const KeyRecord& a, const KeyRecord& b) {
    const int c = a.key.compare(b.key);
    if (c != 0) return desc ? c > 0 : c < 0;
    // Equal keys stay in ascending record order even in a descending tag: (A,1), (B,2), (B,5)
    // becomes (B,2), (B,5), (A,1).
    return a.record < b.record;
  };
  // Keys read in record order often come in tree order already, or in its reverse.
  if (std::is_sorted(out.rbegin(), out.rend(), before))
    std::reverse(out.begin(), out.end());
  else if (!std::is_sorted(out.begin(), out.end(), before))
    std::sort(out.begin(), out.end(), before);
  // Neighbours with equal keys are in record order, so the lowest record number is the one that
  // stays.
  if (tag.unique) {
    out.erase(std::unique(out.begin(), out.end(),
                          [](const KeyRecord& a, const KeyRecord& b) { return a.key == b.key; }),
              out.end());
  }
  // After sorting, equal keys are neighbours, so one pass finds a duplicate and both record
  // numbers can be named.
  if (tag.candidate) {
    auto dup =
        std::adjacent_find(out.begin(), out.end(),
                           [](const KeyRecord& a, const KeyRecord& b) { return a.key == b.key; });
    if (dup != out.end())
      return Error(err::kUniquenessViolated,
                   fmt::format("Uniqueness of index {} is violated (table {}, records {} and {})",
                               tag.name, table_name(table_), dup->record, (dup + 1)->record));
  }
  return Status::ok();
}

// The counterpart of compile() for a tag not yet in a file: there is no stored key length to
// compare with, so the format is worked out from a blank record or from the table itself.
Result<TableIndexes::OpenTag> TableIndexes::prepare_tag(
    const TagSpec& spec, const Expression& key, const std::optional<Expression>& condition) {
  OpenTag t;
  t.name = ascii_upper(spec.tag);
  t.key_text = spec.expression;
  t.for_text = spec.condition;
  t.unique = spec.unique;
  t.candidate = spec.candidate;
  t.descending = spec.descending;
  t.key.emplace(key.bind(*resolver_));
  if (condition) t.condition.emplace(condition->bind(*resolver_));
  const dbf::Record blank = table_.blank();
  resolver_->set_record(blank.bytes, 0);
  auto sample = t.key->eval(settings_);
  if (!sample) return sample.error();
  auto format = key_format(*sample, spec.expression);
  if (!format && format.error().number == err::kFunctionArgument) {
    // Empty on a blank record (a trimmed field): as long as the longest key of the table.
    t.format = KeyFormat{KeyKind::Text, kMaxKeyLength};
    auto keys = collect(t);
    if (!keys) return keys.error();
    // Starting at 1 keeps the key length above zero for an empty table or one where every key is
    // blank. Keys such as LI and SMITH, padded to the maximum, give 5 once the trailing spaces are
    // taken off.
    size_t longest = 1;
    for (const KeyRecord& kr : *keys) {
      size_t n = kr.key.size();
      while (n > 0 && kr.key[n - 1] == ' ') --n;
      longest = std::max(longest, n);
    }
    format = KeyFormat{KeyKind::Text, uint16_t(longest)};
  }
  if (!format) return format.error();
  t.format = *format;
  find_direct(t);
  return t;
}

Status TableIndexes::build_tag(OpenFile& f, const TagSpec& spec, const Expression& key,
                               const std::optional<Expression>& condition) {
  auto t = prepare_tag(spec, key, condition);
  if (!t) return t.status();
  // All keys are gathered before store_tag() changes the file, so a failing expression or a
  // duplicate in a candidate tag adds nothing to it.
  auto keys = collect(*t);
  if (!keys) return keys.status();
  return store_tag(f, spec, *t, *keys);
}

Status TableIndexes::store_tag(OpenFile& f, const TagSpec& spec, const OpenTag& t,
                               const std::vector<KeyRecord>& keys) {
  TagHeader h;
  h.key_length = t.format.length;
  h.key_expression = spec.expression;
  h.for_expression = spec.condition;
  h.descending = spec.descending;
  if (spec.unique) h.options |= option::kUnique;
  if (spec.candidate) h.options |= option::kCandidate;
  // The pad belongs to the key format and is given to the file before the tree is built.
  f.file->set_pad(t.name, t.format.pad());
  auto index = f.file->add_tag(t.name, h);
  if (!index) return damaged(index.error());
  // The keys must already be in tree order, which collect() ensures through order_keys().
  if (Status s = f.file->tree(*index).build(keys); !s) return damaged(s.error());
  if (Status s = f.file->touch(); !s) return damaged(s.error());
  return sync(f);
}

Status TableIndexes::check_spec(const TagSpec& spec) const {
  if (!valid_tag_name(spec.tag))
    return Error(err::kSyntax,
                 fmt::format("invalid tag name \"{}\" for table {}", spec.tag, table_name(table_)));
  // The two treat a repeated key in opposite ways: UNIQUE silently keeps one record, CANDIDATE
  // refuses the write.
  if (spec.unique && spec.candidate)
    return Error(err::kSyntax,
                 fmt::format("tag {}: UNIQUE and CANDIDATE exclude each other", spec.tag));
  return Status::ok();
}

Status TableIndexes::index_on(const TagSpec& spec) {
  if (Status s = check_spec(spec); !s) return s;
  auto expressions = compile_expressions(spec, settings_);
  if (!expressions) return expressions.status();
  Section section(*this, true);
  if (!section.status()) return section.status();
  auto target = target_file(spec);
  if (!target) return target.status();
  return build_tag(**target, spec, expressions->key, expressions->condition);
}

// Must be called inside an exclusive Section. A file opened or created here is locked and then
// attached, so the Section's end releases it with the others.
Result<TableIndexes::OpenFile*> TableIndexes::target_file(const TagSpec& spec) {
  OpenFile* target = nullptr;
  if (spec.of_file.empty()) {
    for (OpenFile& f : files_)
      if (f.structural) target = &f;
    if (!target) {
      auto cf = CompoundFile::create(structural_path());
      if (!cf) return damaged(cf.error());
      // Locked like the others until the section ends.
      if (Status s = cf->get()->lock(true); !s) return s;
      if (Status s = attach_file(std::move(*cf), true); !s) return s;
      // attach_file() puts a structural file in front, and a named file, as in the branch below,
      // at the back.
      target = &files_.front();
      if (Status s = table_.set_structural_index(true); !s) return s;
    }
  } else {
    fs::path p(spec.of_file);
    if (!p.has_extension()) p += ".cdx";
    // A relative name is taken from the table's folder, not the current one: extra for
    // data/orders.dbf means data/extra.cdx.
    if (p.is_relative()) p = fs::path(table_.path()).parent_path() / p;
    p = find_any_case(p.parent_path(), p.filename().string());
    for (OpenFile& f : files_)
      if (fs::exists(p) && fs::equivalent(f.file->path(), p)) target = &f;
    if (!target) {
      auto cf =
          fs::exists(p) ? CompoundFile::open(p.string(), true) : CompoundFile::create(p.string());
      if (!cf) return damaged(cf.error());
      if (Status s = cf->get()->lock(true); !s) return s;
      if (Status s = attach_file(std::move(*cf), false); !s) return s;
      target = &files_.back();
    }
  }
  return target;
}

Status TableIndexes::delete_tag(std::string_view name) {
  Section section(*this, true);
  if (!section.status()) return section.status();
  auto [f, t] = find(name);
  if (!t)
    return Error(err::kTagNotFound, fmt::format("tag {} is not found in the indexes of table {}",
                                                name, table_name(table_)));
  if (Status s = f->file->remove_tag(t->name); !s) return damaged(s.error());
  // After this t no longer points to a tag, so its name had to be used before.
  if (Status s = sync(*f); !s) return s;
  return drop_empty_structural();
}

// Only the structural file is removed when its last tag goes; other index files stay open and on
// disk without tags. The header mark is cleared along with it.
Status TableIndexes::drop_empty_structural() {
  for (auto it = files_.begin(); it != files_.end(); ++it) {
    if (!it->structural || !it->file->tags().empty()) continue;
    // Copied before the erase, which destroys the file object that owns the path. The file is
    // deleted only after that object is gone.
    const std::string path = it->file->path();
    files_.erase(it);
    ++layout_;
    ++tags_stamp_;
    std::error_code ec;
    fs::remove(path, ec);
    return table_.set_structural_index(false);
  }
  return Status::ok();
}

// Empties the structural file only; tags in other open index files are kept.
Status TableIndexes::delete_all_tags() {
  Section section(*this, true);
  if (!section.status()) return section.status();
  for (OpenFile& f : files_) {
    if (!f.structural) continue;
    // The list shrinks with each removal, so the first tag is taken again and again rather than
    // walking the list.
    while (!f.file->tags().empty())
      if (Status s = f.file->remove_tag(f.file->tags().front().name); !s) return damaged(s.error());
    if (Status s = sync(f); !s) return s;
  }
  return drop_empty_structural();
}

// Called for a rebuild and also by repair(), where the surrounding Section already holds the
// exclusive lock.
Status TableIndexes::reindex() {
  // A file this open may only read cannot be rebuilt, and one locked only for sharing (inside
  // a reader's Section) would be rebuilt under its readers: nothing is touched then either.
  for (const OpenFile& f : files_)
    if (!f.file->writable())
      return Error(err::kFileIsReadOnly, fmt::format("REINDEX of table {}: index file {} is "
                                                     "read-only",
                                                     table_name(table_), f.file->path()));
  if (depth_ > 0 && !exclusive_)
    return Error(err::kLockFailed,
                 fmt::format("REINDEX of table {}: its index files are locked for reading only",
                             table_name(table_)));
  Section section(*this, true);
  // held() is asked instead of status(), because a failed re-read of a damaged file is no reason
  // to stop here.
  if (!section.held())
    return Error(section.status().error().number,
                 fmt::format("REINDEX of table {}: {}", table_name(table_),
                             section.status().error().message));
  // A damaged file fails the section's re-read; it is rebuilt all the same, from the tags
  // known when it was last read. A tag that no longer builds (its field is gone) is left
  // out and reported once the others are built.
  Status first_failure;
  for (OpenFile& f : files_) {
    // The definitions are copied out first, since the reset and the clearing of f.tags remove the
    // only other place they are held.
    std::vector<TagSpec> specs;
    for (const OpenTag& t : f.tags)
      specs.push_back(
          TagSpec{t.key_text, t.name, {}, t.for_text, t.unique, t.candidate, t.descending});
    if (Status s = f.file->reset(); !s) return damaged(s.error());
    f.tags.clear();
    for (const TagSpec& spec : specs) {
      auto expressions = compile_expressions(spec, settings_);
      const Status s = expressions ? build_tag(f, spec, expressions->key, expressions->condition)
                                   : expressions.status();
      // A Status is true when it is good, so first_failure being true means that no tag has failed
      // yet. Only the first tag left out is reported.
      if (!s && first_failure)
        first_failure =
            Error(s.error().number, fmt::format("REINDEX of table {} left out tag {}: {}",
                                                table_name(table_), spec.tag, s.error().message));
    }
  }
  // When every tag was built from the records themselves, no key of an interrupted write can be
  // left, so the intent is dropped. If a tag was left out, it stays.
  if (first_failure)
    if (Status s = intent_.clear(); !s) return s;
  return first_failure;
}

}  // namespace rt::cdx

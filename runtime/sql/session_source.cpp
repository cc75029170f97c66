#include "runtime/sql/session_source.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "runtime/expr/expression.h"
#include "runtime/expr/operators.h"
#include "runtime/session/keep_selected.h"
#include "runtime/sql/value_codec.h"
#include "runtime/value/array.h"

namespace rt::sql {
namespace {

// Records a key lookup read on its walk, kept for the statement's reads of them.
constexpr size_t kImagesKept = 65536;
// The rows of one key read at once, under one lock of the index; a key of more rows is walked
// in stretches.
constexpr size_t kKeyReadAtOnce = 512;
// Enough for every article or partner a month of documents names, so that a join looks each
// up once; past it the answers start over.
constexpr size_t kAnswersKept = 16384;
// The lookups' hold asks whether writers wait once in so many stretches (a system call), and
// lets go when it has been held this long whatever it finds.
constexpr uint32_t kStretchesBetweenAsks = 8;
constexpr auto kHoldAtMost = std::chrono::milliseconds(50);

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}
std::string trim(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(" \t");
  return std::string(s.substr(a, b - a + 1));
}

using rt::KeepSelected;

std::atomic<int> g_lookup_serial{0};

}  // namespace

class WorkAreaSource::KeepPointer {
 public:
  explicit KeepPointer(WorkArea& a) : a_(a), recno_(a.eof() ? 0 : a.recno()) {}
  ~KeepPointer() {
    if (recno_ > 0) (void)a_.go(recno_);
  }
  KeepPointer(const KeepPointer&) = delete;
  KeepPointer& operator=(const KeepPointer&) = delete;

 private:
  WorkArea& a_;
  int32_t recno_;
};

Result<std::shared_ptr<WorkAreaSource>> WorkAreaSource::open(Session& session, WorkArea& area) {
  auto src = std::make_shared<WorkAreaSource>(session, area);
  const dbf::Table& table = area.table();
  for (size_t i = 0; i < table.field_count(); ++i) {
    const dbf::Field& f = table.field(i);
    src->columns_.push_back({lower(f.name), ColumnType::of(f.type, f.width, f.decimals)});
  }
  src->count_ = static_cast<int64_t>(area.reccount());
  const std::vector<std::string> tags = area.tags();
  if (!tags.empty()) {
    KeepSelected keep(session);
    UseOptions o;
    o.again = true;
    o.in = 0;
    o.alias = fmt::format("rt_sql_{}", ++g_lookup_serial);
    auto lookup = session.use(area.dbf(), o);
    if (!lookup) return lookup.error();
    src->lookup_alias_ = o.alias;
    // A UNIQUE tag holds one row per key: a lookup through it would miss the others.
    std::set<std::string> partial;
    if (auto described = (*lookup)->tag_descriptions()) {
      for (const cdx::TagDescription& d : *described)
        if (d.unique && !d.candidate) partial.insert(upper(d.name));
    }
    for (const std::string& tag : tags) {
      if (partial.count(upper(tag))) continue;
      if (!(*lookup)->set_order(tag)) continue;
      const Order* ord = (*lookup)->current_order();
      if (!ord || !trim(ord->for_expression()).empty() || ord->descending()) continue;
      const std::string key = upper(trim(ord->key_expression()));
      for (size_t c = 0; c < src->columns_.size(); ++c) {
        if (upper(src->columns_[c].name) == key && !src->tags_.count(static_cast<int>(c)))
          src->tags_[static_cast<int>(c)] = tag;
      }
      if (auto compound = CompoundKey::parse(ord->key_expression(), src->columns_)) {
        src->keys_.push_back(std::move(*compound));
        src->key_tags_.push_back(tag);
      }
    }
    (void)(*lookup)->set_order("");
  }
  return src;
}

WorkAreaSource::~WorkAreaSource() {
  hold_.reset();
  if (!lookup_alias_.empty()) (void)session_.close(lookup_alias_);
}

bool WorkAreaSource::load(int64_t row) const {
  if (row == rec_no_) return true;
  if (!window_rows_.empty()) {
    // A lookup's rows are read in their order, mostly.
    size_t i = window_next_;
    if (i >= window_rows_.size() || window_rows_[i] != row)
      i = static_cast<size_t>(std::find(window_rows_.begin(), window_rows_.end(), row) -
                              window_rows_.begin());
    if (i < window_rows_.size()) {
      const size_t size = window_images_.size() / window_rows_.size();
      bytes_ = std::string_view(window_images_).substr(i * size, size);
      rec_no_ = row;
      window_next_ = i + 1;
      return true;
    }
  }
  if (const std::string_view* kept = images_.find(row)) {
    bytes_ = *kept;
    rec_no_ = row;
    return true;
  }
  // The reads below may overwrite or move the bytes the loaded record is viewed in, and may
  // fail: until one succeeds, no record is loaded.
  rec_no_ = 0;
  constexpr uint32_t kReadAhead = 32;
  if (row < block_first_ || row >= block_first_ + block_count_) {
    block_count_ = 0;
    if (row > 0 && row <= count_) {
      auto got = area_.table().read_block(static_cast<uint32_t>(row), kReadAhead, block_);
      if (got && *got > 0) {
        block_first_ = row;
        block_count_ = *got;
      }
    }
  }
  if (block_count_ > 0) {
    const size_t size = block_.size() / block_count_;
    bytes_ = std::string_view(block_).substr(static_cast<size_t>(row - block_first_) * size, size);
  } else if (area_.table().read(static_cast<uint32_t>(row), rec_)) {
    bytes_ = rec_.bytes;
  } else {
    return false;
  }
  rec_no_ = row;
  return true;
}

bool WorkAreaSource::deleted(int64_t row) const { return load(row) && dbf::marked_deleted(bytes_); }

Value WorkAreaSource::value(int64_t row, int column) const {
  const auto& type = columns_[static_cast<size_t>(column)].type;
  if (!load(row)) return Value::null(static_cast<Type>(type.type));
  Value v;
  if (!area_.table().value_into(bytes_, static_cast<size_t>(column), v))
    return Value::null(static_cast<Type>(type.type));
  return v;
}

bool WorkAreaSource::text_at(int64_t row, int column, std::string_view& out) const {
  return load(row) && area_.table().text_in_place(bytes_, static_cast<size_t>(column), out);
}

bool WorkAreaSource::number_text_at(int64_t row, int column, std::string_view& out) const {
  const dbf::Table& t = area_.table();
  if (static_cast<size_t>(column) >= t.field_count()) return false;
  const dbf::Field& f = t.field(static_cast<size_t>(column));
  if (f.type != 'N' || f.nullable() || !load(row) || bytes_.size() < f.offset + f.width)
    return false;
  std::string_view n = bytes_.substr(f.offset, f.width);
  while (!n.empty() && n.front() == ' ') n.remove_prefix(1);
  while (!n.empty() && n.back() == ' ') n.remove_suffix(1);
  // A number written plainly (a sign, the whole digits without a leading zero but a lone
  // one, the decimals after a point) reads as its canonical text without the decimals' zeros
  // at the end, and without its sign when it is zero.
  const size_t first = n.starts_with('-') ? 1 : 0;
  size_t i = first;
  while (i < n.size() && n[i] >= '0' && n[i] <= '9') ++i;
  const size_t whole = i - first;
  if (whole == 0 || (whole > 1 && n[first] == '0')) return false;
  size_t end = i;  // past the last digit the canonical text keeps
  if (i < n.size() && n[i] == '.') {
    const size_t point = i;
    for (++i; i < n.size() && n[i] >= '0' && n[i] <= '9'; ++i)
      if (n[i] != '0') end = i + 1;
    if (i == point + 1) return false;
  }
  if (i != n.size()) return false;
  out = n.substr(0, end);
  if (out == "-0") out.remove_prefix(1);
  return true;
}

namespace {

// The lookup of one value as a text that tells it from every other value; empty for a value
// whose lookups are not kept.
std::string equal_ask(int column, const Value& v) {
  if (v.is_null()) return {};
  // Asked once per row a join reads: made without a format.
  std::string out(1, 'e');
  out += std::to_string(column);
  out += ':';
  out += static_cast<char>(v.type());
  out += ':';
  switch (v.type()) {
    case Type::Character:
      out += v.text();
      return out;
    case Type::Numeric:
    case Type::Float:
    case Type::Currency: {
      char text[kCanonicalDecimalSize];
      out.append(text, canonical_decimal_into(v.number(), text));
      return out;
    }
    case Type::Integer:
      out += std::to_string(v.as_int());
      return out;
    case Type::Date:
      out += std::to_string(v.date().julian());
      return out;
    default:
      return {};
  }
}

}  // namespace

const std::vector<int64_t>* WorkAreaSource::remembered(const std::string& ask) const {
  auto it = answers_.find(ask);
  return it == answers_.end() ? nullptr : &it->second;
}

void WorkAreaSource::remember(std::string ask, const std::vector<int64_t>& rows) const {
  if (answers_.size() >= kAnswersKept) answers_.clear();  // walked_keys_ may stay: no harm
  answers_[std::move(ask)] = rows;
}

std::vector<int64_t> WorkAreaSource::find_equal(int column, const Value& key) const {
  const std::string ask = equal_ask(column, key);
  if (!ask.empty())
    if (const auto* rows = remembered(ask)) return *rows;
  std::vector<int64_t> rows;
  std::optional<std::vector<int64_t>> read;
  if (!key.is_null()) {
    WorkArea* lookup = session_.area(lookup_alias_);
    if (lookup && lookup->set_order(tags_.at(column))) {
      hold_lookups(*lookup);
      read = read_key(*lookup, key, true);
    }
  }
  rows = read ? std::move(*read) : find_range(column, &key, &key);
  if (!ask.empty()) remember(ask, rows);
  return rows;
}

std::vector<int64_t> WorkAreaSource::find_range(int column, const Value* low,
                                                const Value* high) const {
  std::vector<int64_t> out;
  WorkArea* lookup = session_.area(lookup_alias_);
  if (!lookup || !lookup->set_order(tags_.at(column))) return out;
  hold_lookups(*lookup);
  const std::string field = columns_[static_cast<size_t>(column)].name;
  Settings& s = session_.settings();
  if (low && high) {
    // A range closed on both sides is the area's key range (texts compared over the bound's
    // length, so it may hold more rows than the range, never fewer), walked in stretches with
    // the records read on the way; a range the key cannot hold is walked entry by entry.
    const Settings kept = s;
    s.deleted = false;
    s.exact = false;
    s.near = true;
    lookup->clear_key();
    std::optional<std::vector<int64_t>> rows;
    if (lookup->set_key_range(*low, *high)) rows = walk_stretches(*lookup);
    lookup->clear_key();
    s.deleted = kept.deleted;
    s.exact = kept.exact;
    s.near = kept.near;
    if (rows) return std::move(*rows);
  }
  const bool near = s.near;
  if (low) {
    s.near = true;  // a missed key leaves the pointer on the next one, where the range begins
    auto r = lookup->seek(*low);
    s.near = near;
    if (!r) return out;
  } else if (!lookup->go_top()) {
    return out;
  }
  Settings exact = s;
  exact.exact = true;
  while (!lookup->eof()) {
    auto v = lookup->value(field);
    if (!v) break;
    if (high) {
      auto c = compare_values(*v, *high, exact);
      if (!c || *c > 0) break;
    }
    out.push_back(lookup->recno());
    if (!lookup->skip(1)) break;
  }
  stretch_read();
  return out;
}

std::optional<std::vector<int64_t>> WorkAreaSource::find_key(
    size_t key, const std::vector<KeyMatch>& leading) const {
  if (key >= keys_.size()) return std::nullopt;
  const std::optional<std::string> prefix = keys_[key].prefix(leading, session_.settings());
  if (!prefix) return std::nullopt;
  const std::optional<size_t> begun = keys_[key].begun_only(leading);
  if (begun) {
    // A column given by its beginning that one value of the tag begins so (the kind of the
    // lines asked for by the header's shorter kind) is that value: the lookup is of the whole
    // key then, as the same lookup with the value given whole would be.
    const std::vector<Value>* values = completions(key, *begun, *prefix);
    if (!values) return std::nullopt;
    if (values->empty()) return std::vector<int64_t>{};
    if (values->size() == 1) {
      std::vector<KeyMatch> whole = leading;
      whole[*begun] = {values->front(), false};
      return find_key(key, whole);
    }
  }
  // The prefix alone tells the rows apart only when it holds every value: a value that only
  // begins its column ends it, and the values after it narrow the walk too.
  std::string ask = "k" + std::to_string(key);
  ask += ':';
  ask += *prefix;
  if (begun) {
    for (size_t i = 0; i < leading.size(); ++i) {
      const std::string part = equal_ask(static_cast<int>(i), leading[i].value);
      if (part.empty()) {
        ask.clear();
        break;
      }
      ask += (leading[i].prefix ? "|b" : "|") + part;
    }
  }
  const bool whole = !begun;
  // The same lookup again (the lines of a document asking for its header, one by one) finds
  // its rows in the window still.
  if (whole && !window_ask_.empty() && ask == window_ask_)
    return std::vector<int64_t>(window_rows_.begin(), window_rows_.end());
  // A compound lookup's answer is kept only when it is walked below: until one was, the kept
  // answers hold none.
  if (!ask.empty() && walked_keys_)
    if (const auto* rows = remembered(ask)) return *rows;
  WorkArea* lookup = session_.area(lookup_alias_);
  if (!lookup || !lookup->set_order(key_tags_[key])) return std::nullopt;
  hold_lookups(*lookup);
  if (whole) {
    if (auto rows = read_key(*lookup, Value::character(*prefix), false)) {
      window_ask_ = std::move(ask);
      return rows;
    }
  }
  // Rows with the delete mark are the engine's to hide, by its own settings; a seek lands on
  // the first key not before the one sought.
  Settings& s = session_.settings();
  const Settings kept = s;
  s.deleted = false;
  s.exact = false;
  s.near = true;
  // A whole prefix was read at once above, and had too many rows for it.
  auto out = walk_key(*lookup, key, leading, *prefix, !whole);
  s.deleted = kept.deleted;
  s.exact = kept.exact;
  s.near = kept.near;
  lookup->clear_key();
  if (!out) return std::nullopt;
  if (!ask.empty()) {
    remember(ask, *out);
    walked_keys_ = true;
  }
  return out;
}

std::optional<std::vector<int64_t>> WorkAreaSource::walk_key(WorkArea& lookup, size_t key,
                                                             const std::vector<KeyMatch>& leading,
                                                             const std::string& prefix,
                                                             bool read_first) const {
  const CompoundKey& ck = keys_[key];
  const std::optional<size_t> begun = ck.begun_only(leading);
  if (!begun) {
    if (read_first)
      if (auto rows = read_key(lookup, Value::character(prefix), true)) return rows;
    lookup.clear_key();
    if (!lookup.set_key(Value::character(prefix))) return std::nullopt;
    return walk_stretches(lookup);
  }
  // A column given only by its beginning, with values after it: each of its values in the tag
  // that begins so is taken whole in turn, so the values after it narrow the walk too.
  const size_t i = *begun;
  const std::vector<Value>* found = completions(key, i, prefix);
  if (!found) return std::nullopt;
  const std::vector<Value> values = *found;  // the walks below may ask for others
  std::vector<int64_t> out;
  for (const Value& v : values) {
    std::vector<KeyMatch> whole = leading;
    whole[i] = {v, false};
    auto full = ck.prefix(whole, session_.settings());
    if (!full) return std::nullopt;
    auto rows = walk_key(lookup, key, whole, *full, true);
    if (!rows) return std::nullopt;
    out.insert(out.end(), rows->begin(), rows->end());
  }
  return out;
}

const std::vector<Value>* WorkAreaSource::completions(size_t key, size_t i,
                                                      const std::string& prefix) const {
  // Where the seeks land depends only on the tag and the text sought: the lookups of many
  // documents of one kind ask for the same values, kept for the statement.
  std::string ask = std::to_string(key);
  ask += ':';
  ask += std::to_string(i);
  ask += ':';
  ask += prefix;
  if (auto kept = completions_.find(ask); kept != completions_.end()) return &kept->second;
  WorkArea* lookup = session_.area(lookup_alias_);
  if (!lookup || !lookup->set_order(key_tags_[key])) return nullptr;
  hold_lookups(*lookup);
  const CompoundKey& ck = keys_[key];
  Settings& s = session_.settings();
  const Settings kept = s;
  s.deleted = false;
  s.exact = false;
  s.near = true;  // a seek lands on the first key not before the one sought
  std::vector<Value> values;
  bool told = true;
  std::string from = prefix;
  while (told) {
    lookup->clear_key();
    auto sought = lookup->seek(Value::character(from));
    if (!sought) {
      told = false;
      break;
    }
    if (lookup->eof()) break;
    // The key of the row landed on, up to that column, and the column's value there.
    std::string head;
    Value value;
    for (size_t j = 0; j <= i; ++j) {
      auto field = lookup->value(columns_[static_cast<size_t>(ck.components()[j].column)].name);
      auto part = field ? ck.component_text(j, *field, s) : std::nullopt;
      if (!part) {
        told = false;
        break;
      }
      head += *part;
      value = std::move(*field);
    }
    // Past the prefix, the values are all found.
    if (!told || head.compare(0, prefix.size(), prefix) != 0) break;
    values.push_back(std::move(value));
    // On to the first key after every key that begins with this value.
    std::string next = std::move(head);
    while (!next.empty() && static_cast<unsigned char>(next.back()) == 0xFF) next.pop_back();
    if (next.empty()) break;
    next.back() = static_cast<char>(static_cast<unsigned char>(next.back()) + 1);
    // A tag that does not order keys by their bytes could lead the walk back: read every row.
    if (next <= from) told = false;
    from = std::move(next);
  }
  lookup->clear_key();
  s.deleted = kept.deleted;
  s.exact = kept.exact;
  s.near = kept.near;
  if (!told) return nullptr;
  if (completions_.size() >= kAnswersKept) completions_.clear();
  return &completions_.emplace(std::move(ask), std::move(values)).first->second;
}

std::optional<std::vector<int64_t>> WorkAreaSource::read_key(WorkArea& lookup, const Value& key,
                                                             bool keep) const {
  Order* order = lookup.current_order();
  if (!order) return std::nullopt;
  // The window's images are read over: the record loaded may be viewed in them.
  if (!keep) {
    rec_no_ = 0;
    window_next_ = 0;
    window_ask_.clear();
  }
  std::vector<uint32_t>& rows = keep ? key_rows_ : window_rows_;
  std::string& images = keep ? key_images_ : window_images_;
  auto got = order->records_with_key(key, kKeyReadAtOnce, rows, images);
  stretch_read();
  const size_t size = area_.table().structure().record_size;
  if (!got || !*got || images.size() != **got * size) {
    rows.clear();
    return std::nullopt;
  }
  const size_t n = **got;
  std::vector<int64_t> out(rows.begin(), rows.end());
  if (!keep) return out;
  if (images_.puts() + n > kImagesKept) images_.clear();
  rec_no_ = 0;  // the record loaded may be one whose image goes or is read anew
  for (size_t i = 0; i < n; ++i)
    images_.put(out[i], std::string_view(images).substr(i * size, size));
  return out;
}

std::optional<std::vector<int64_t>> WorkAreaSource::walk_stretches(WorkArea& lookup) const {
  std::vector<int64_t> out;
  int32_t from = 0;
  for (size_t want = first_stretch_;; want = std::min<size_t>(want * 2, 4096)) {
    std::vector<std::string>& images = stretch_images_;
    // The pointer left at the end: the walk has nothing to put back, so it reads nothing more.
    if (!lookup.go_eof()) return std::nullopt;
    auto rows = lookup.visible_records(from, 1, want, &images);
    stretch_read();
    if (!rows) return std::nullopt;
    if (images_.puts() + rows->size() > kImagesKept) images_.clear();
    rec_no_ = 0;  // the record loaded may be one whose image goes or is read anew
    for (size_t i = 0; i < rows->size(); ++i) {
      out.push_back((*rows)[i]);
      if (i < images.size() && !images[i].empty()) images_.put((*rows)[i], images[i]);
    }
    if (rows->size() < want) break;
    from = rows->back();
  }
  // The next walk reads as many as this one found at first, and one more to see the end.
  first_stretch_ = std::clamp<size_t>(out.size() + 1, 2, 4096);
  return out;
}

void WorkAreaSource::hold_lookups(WorkArea& lookup) const {
  if (hold_) return;
  Order* order = lookup.current_order();
  if (!order) return;
  hold_ = order->hold_for_walk();
  held_since_ = std::chrono::steady_clock::now();
  held_stretches_ = 0;
}

void WorkAreaSource::stretch_read() const {
  if (!hold_) return;
  if (std::chrono::steady_clock::now() - held_since_ >= kHoldAtMost ||
      (++held_stretches_ % kStretchesBetweenAsks == 0 && hold_->writers_wait()))
    hold_.reset();
}

void WorkAreaSource::forget_reads() {
  // The loaded record may be viewed in a kept image or the block: it goes with them.
  rec_no_ = 0;
  block_count_ = 0;
  window_rows_.clear();
  window_ask_.clear();
  hold_.reset();
  answers_.clear();
  walked_keys_ = false;
  completions_.clear();
  images_.clear();
}

Status WorkAreaSource::set_value(int64_t row, int column, const Value& v) {
  KeepPointer keep(area_);
  if (Status s = area_.go(static_cast<int32_t>(row)); !s) return s;
  forget_reads();
  return area_.replace({{columns_[static_cast<size_t>(column)].name, v}});
}

Result<int64_t> WorkAreaSource::append(const std::vector<Value>& values) {
  forget_reads();  // whether or not the append succeeds
  if (Status s = area_.append_blank(); !s) return s.error();
  NameValues nv;
  for (size_t c = 0; c < values.size() && c < columns_.size(); ++c)
    nv.emplace_back(columns_[c].name, values[c]);
  if (Status s = area_.replace(nv); !s) return s.error();
  return static_cast<int64_t>(area_.recno());
}

Status WorkAreaSource::set_deleted(int64_t row) {
  KeepPointer keep(area_);
  if (Status s = area_.go(static_cast<int32_t>(row)); !s) return s;
  forget_reads();
  return area_.delete_records();
}

namespace {

// A name the file system cannot hold (too long, say) is a table that is not there.
bool file_exists(const std::string& file) {
  std::error_code ec;
  return std::filesystem::exists(file, ec);
}

// A table named without its extension is its .dbf file, as USE reads it.
std::string with_table_extension(std::string file) {
  if (!file_exists(file) && file_exists(file + ".dbf")) file += ".dbf";
  return file;
}

}  // namespace

Result<std::shared_ptr<RowSource>> SessionSources::find(const TableRef& table) {
  WorkArea* area = nullptr;
  if (table.path.get() != nullptr || !table.path_text.empty()) {
    auto path = evaluate(table.path_text, session_, session_.settings());
    if (!path) return path.error();
    if (!path->is_text())
      return Error(
          err::kDataTypeMismatch,
          fmt::format("the table expression ({}) does not give a file name", table.path_text));
    KeepSelected keep(session_);
    UseOptions o;
    o.in = 0;
    auto opened = session_.use(with_table_extension(trim(path->text())), o);
    if (!opened) return opened.error();
    area = *opened;
  } else {
    area = session_.area(table.name);
    if (!area) {
      const std::string file = with_table_extension(table.name);
      if (!file_exists(file))
        return Error(
            err::kAliasNotFound,
            fmt::format("alias {} is not found and there is no table of that name", table.name));
      KeepSelected keep(session_);
      UseOptions o;
      o.in = 0;
      auto opened = session_.use(file, o);
      if (!opened) return opened.error();
      area = *opened;
    }
  }
  auto src = WorkAreaSource::open(session_, *area);
  if (!src) return src.error();
  return std::shared_ptr<RowSource>(std::move(src).value());
}

ParamValues session_params(Session& session) {
  return [&session](const std::string& name) -> std::optional<Value> {
    NameRef ref;
    ref.name = name;
    ref.variable_only = true;
    auto slot = session.bind(ref);
    if (!slot) return std::nullopt;
    auto v = session.value(*slot);
    if (!v) return std::nullopt;
    return *v;
  };
}

namespace {

std::vector<dbf::FieldSpec> field_specs(const std::vector<Column>& cols) {
  std::vector<dbf::FieldSpec> specs;
  for (const Column& c : cols) {
    dbf::FieldSpec f;
    f.name = c.name.substr(0, 10);
    f.type = c.type.type;
    f.width = c.type.width;
    f.decimals = c.type.decimals;
    f.nullable = true;
    if (f.type == 'C' && f.width > 254) f.type = 'M';
    if (f.type == 'C' && f.width < 1) f.width = 1;
    if (f.type == 'M' || f.type == 'D' || f.type == 'T' || f.type == 'L' || f.type == 'I' ||
        f.type == 'Y' || f.type == 'B')
      f.width = 0;
    if (f.type == 'B') f.decimals = 0;
    specs.push_back(std::move(f));
  }
  return specs;
}

Status fill(WorkArea& area, const QueryResult& r) {
  dbf::Table& t = area.table();
  for (const auto& row : r.rows) {
    dbf::Record rec = t.blank();
    for (size_t c = 0; c < row.size(); ++c)
      if (Status s = t.set(rec, c, row[c]); !s) return s;
    if (Status s = t.append(rec); !s) return s;
  }
  return area.go_top();
}

}  // namespace

Result<QueryResult> execute(Session& session, std::string_view statement) {
  SessionSources sources(session);
  const ParamValues params = session_params(session);
  auto r = run(statement, sources, params, session.settings(), &session);
  if (!r) return r;
  QueryResult& q = *r;
  if (q.kind != Translation::Kind::Select || q.into.kind == Target::Kind::None) return r;
  std::string name = q.into.name;
  if (q.into.name_is_expression) {
    auto v = evaluate(name, session, session.settings());
    if (!v) return v.error();
    if (!v->is_text())
      return Error(err::kDataTypeMismatch, fmt::format("INTO ({}) does not give a name", name));
    name = trim(v->text());
  }
  switch (q.into.kind) {
    case Target::Kind::Cursor: {
      if (session.area(name)) (void)session.close(name);
      auto area = session.create_cursor(name, field_specs(q.columns));
      if (!area) return area.error();
      if (Status s = fill(**area, q); !s) return s.error();
      break;
    }
    case Target::Kind::Table: {
      if (std::filesystem::path(name).extension().empty()) name += ".dbf";
      auto area = session.create_table(name, field_specs(q.columns));
      if (!area) return area.error();
      if (Status s = fill(**area, q); !s) return s.error();
      break;
    }
    case Target::Kind::Array: {
      if (q.rows.empty()) break;
      auto arr = session.declare_array(lower(name));
      if (!arr) return arr.error();
      if (Status s = (*arr)->dimension(q.rows.size(), q.columns.size()); !s) return s.error();
      for (size_t i = 0; i < q.rows.size(); ++i)
        for (size_t c = 0; c < q.columns.size(); ++c)
          if (Status s = (*arr)->set(i + 1, c + 1, q.rows[i][c]); !s) return s.error();
      break;
    }
    case Target::Kind::None:
      break;
  }
  return r;
}

}  // namespace rt::sql

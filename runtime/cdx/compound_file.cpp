#include "runtime/cdx/compound_file.h"

#include <fmt/format.h>

#include <algorithm>

#include "runtime/cdx/bytes.h"
#include "runtime/value/ascii.h"

namespace rt::cdx {

namespace {

constexpr KeyShape kDirectoryShape{kMaxTagName, ' '};

std::string trim_right(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

}  // namespace

std::string tag_key(std::string_view name) {
  std::string key = ascii_upper(name.substr(0, kMaxTagName));
  key.resize(kMaxTagName, ' ');
  return key;
}

CompoundFile::CompoundFile(PageFile file) : file_(std::move(file)) {}

Result<std::unique_ptr<CompoundFile>> CompoundFile::open(const std::string& path, bool writable) {
  auto f = PageFile::open(path, writable ? PageFile::Mode::ReadWrite : PageFile::Mode::ReadOnly);
  if (!f) return f.error();
  std::unique_ptr<CompoundFile> cf(new CompoundFile(std::move(*f)));
  if (Status s = cf->load_directory(); !s) return s.error();
  return cf;
}

Result<std::unique_ptr<CompoundFile>> CompoundFile::create(const std::string& path) {
  auto f = PageFile::open(path, PageFile::Mode::Create);
  if (!f) return f.error();
  std::unique_ptr<CompoundFile> cf(new CompoundFile(std::move(*f)));
  if (Status s = cf->write_new(0); !s) return s.error();
  if (Status s = cf->load_directory(); !s) return s.error();
  return cf;
}

Status CompoundFile::write_new(uint32_t version) {
  TagHeader h;
  h.version = version;
  h.root = kHeaderSize;
  h.free_list = 0;
  h.key_length = kMaxTagName;
  h.options = option::kCompact | option::kCompound | option::kDirectory;
  HeaderBytes bytes;
  if (Status s = h.serialize(bytes); !s) return s;
  if (Status s = file_.write_raw(0, bytes.data(), bytes.size()); !s) return s;
  return BTree::write_empty_root(file_, kHeaderSize, kDirectoryShape);
}

Status CompoundFile::load_directory() {
  file_.invalidate();
  ++generation_;
  HeaderBytes bytes;
  if (Status s = file_.read_raw(0, bytes.data(), bytes.size()); !s)
    return Error(err::kTableDamaged,
                 fmt::format("index file {} is damaged: its header cannot be read", path()));
  auto h = TagHeader::parse(bytes, path(), 0);
  if (!h) return h.status();
  if (h->key_length != kMaxTagName || !(h->options & option::kCompound))
    return Error(err::kTableDamaged, fmt::format("index file {} is not a compound index", path()));
  directory_header_ = *h;
  seen_version_ = h->version;
  directory_ = std::make_unique<BTree>(file_, 0, h->root, kDirectoryShape, false);

  std::vector<TagInfo> tags;
  auto pos = directory_->first();
  for (size_t guard = 0; pos && !pos->at_end(); pos = directory_->next(*pos), ++guard) {
    if (guard > 10'000)
      return Error(
          err::kTableDamaged,
          fmt::format("index file {} is damaged: its tag list holds over 10000 tags", path()));
    auto e = directory_->at(*pos);
    if (!e) return e.status();
    TagInfo info;
    info.name = trim_right(e->key.str());
    info.header_offset = e->record;
    // The header of a tag lies past the file's own (which takes the first two pages).
    if (info.header_offset % kPageSize != 0 || info.header_offset < kHeaderSize)
      return Error(err::kTableDamaged,
                   fmt::format("index file {} is damaged: tag {} has a bad header offset {}",
                               path(), info.name, info.header_offset));
    HeaderBytes tb;
    if (Status s = file_.read_raw(info.header_offset, tb.data(), tb.size()); !s)
      return Error(err::kTableDamaged,
                   fmt::format("index file {} is damaged: the header of tag {} at offset {} "
                               "cannot be read",
                               path(), info.name, info.header_offset));
    auto th = TagHeader::parse(tb, path(), info.header_offset);
    if (!th)
      return Error(th.error().number, fmt::format("{} (tag {})", th.error().message, info.name));
    info.header = *th;
    tags.push_back(std::move(info));
  }
  if (!pos) return pos.status();
  std::sort(tags.begin(), tags.end(),
            [](const TagInfo& a, const TagInfo& b) { return a.header_offset < b.header_offset; });
  tags_ = std::move(tags);
  trees_.clear();
  trees_.resize(tags_.size());
  return Status::ok();
}

Result<bool> CompoundFile::refresh() {
  uint8_t head[12];
  if (Status s = file_.read_raw(0, head, sizeof head); !s) return s.error();
  if (get_le32(&head[8]) == seen_version_) return false;
  if (Status s = load_directory(); !s) return s.error();
  return true;
}

std::optional<uint32_t> CompoundFile::version_now() const {
  uint8_t v[4];
  if (Status s = file_.read_raw(8, v, sizeof v); !s) return std::nullopt;
  return get_le32(v);
}

std::optional<bool> CompoundFile::changing() const {
  auto held = file_.locked_for_writing();
  if (!held) return std::nullopt;
  return *held;
}

Status CompoundFile::touch() {
  // Writers hold the file's exclusive lock and refreshed under it, so the counter on disk is
  // the one last seen.
  const uint32_t next = seen_version_ + 1;
  const uint8_t out[4] = {uint8_t(next), uint8_t(next >> 8), uint8_t(next >> 16),
                          uint8_t(next >> 24)};
  if (Status s = file_.write_raw(8, out, 4); !s) return s;
  seen_version_ = next;
  ++own_changes_;
  ++generation_;
  return Status::ok();
}

Status CompoundFile::reset() {
  uint8_t v[4] = {};
  (void)file_.read_raw(8, v, 4);
  if (Status s = file_.truncate(0); !s) return s;
  if (Status s = write_new(get_le32(v) + 1); !s) return s;
  ++own_changes_;
  return load_directory();
}

int CompoundFile::find(std::string_view name) const {
  const std::string want = trim_right(ascii_upper(name));
  for (size_t i = 0; i < tags_.size(); ++i)
    if (tags_[i].name == want) return int(i);
  return -1;
}

void CompoundFile::set_pad(std::string_view name, char pad) {
  const std::string key = trim_right(ascii_upper(name));
  pads_[key] = pad;
  const int i = find(key);
  if (i >= 0) trees_[size_t(i)].reset();
}

BTree& CompoundFile::tree(size_t i) {
  if (!trees_[i]) {
    const TagInfo& t = tags_[i];
    auto it = pads_.find(t.name);
    const char pad = it == pads_.end() ? ' ' : it->second;
    // The root may have moved since the directory was read (a build or a split of our own).
    uint8_t root[4];
    uint32_t at = t.header.root;
    if (file_.read_raw(t.header_offset, root, 4)) at = get_le32(root);
    trees_[i] =
        std::make_unique<BTree>(file_, t.header_offset, at, KeyShape{t.header.key_length, pad},
                                t.header.descending, t.name);
  }
  return *trees_[i];
}

BTree& CompoundFile::directory() { return *directory_; }

Result<size_t> CompoundFile::add_tag(std::string_view name, TagHeader header) {
  if (name.empty() || name.size() > kMaxTagName)
    return Error(err::kSyntax, fmt::format("invalid tag name \"{}\" in {}", name, path()));
  if (header.key_length == 0 || header.key_length > kMaxKeyLength)
    return Error(err::kSyntax, fmt::format("key of tag {} in {} is {} bytes long (at most {})",
                                           name, path(), header.key_length, kMaxKeyLength));
  if (find(name) >= 0)
    if (Status s = remove_tag(name); !s) return s.error();
  auto base = file_.allocate(3);
  if (!base) return base.error();
  header.root = *base + kHeaderSize;
  header.options |= option::kCompact | option::kCompound;
  HeaderBytes bytes;
  if (Status s = header.serialize(bytes); !s) return s.error();
  if (Status s = file_.write_raw(*base, bytes.data(), bytes.size()); !s) return s.error();
  if (Status s = BTree::write_empty_root(file_, header.root, {header.key_length, ' '}); !s)
    return s.error();
  if (Status s = directory().insert(tag_key(name), *base); !s) return s.error();
  if (Status s = touch(); !s) return s.error();
  if (Status s = load_directory(); !s) return s.error();
  return size_t(find(name));
}

Status CompoundFile::remove_tag(std::string_view name) {
  const int i = find(name);
  if (i < 0)
    return Error(err::kTagNotFound, fmt::format("tag {} not found in index file {}", name, path()));
  auto removed = directory().erase(tag_key(name), tags_[size_t(i)].header_offset);
  if (!removed) return removed.status();
  if (Status s = touch(); !s) return s;
  return load_directory();
}

}  // namespace rt::cdx

#include "runtime/cdx/write_intent.h"

#include <fmt/format.h>

#include <cstring>
#include <filesystem>

#include "runtime/os/file.h"
#include "runtime/value/ascii.h"

namespace rt::cdx {

namespace fs = std::filesystem;

namespace {

// Layout: magic, state byte, body length (u32), check sum of the body (u32), body. The body:
// recno (u32), has-old byte, record size (u32), old record, new record, tag count (u16), each
// tag as a length byte and its name.
constexpr char kMagic[4] = {'I', 'T', 'N', '1'};
constexpr size_t kStateAt = 4;
constexpr size_t kHeadSize = 13;
constexpr char kActive = '1';
constexpr char kCleared = '0';

void put32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
uint32_t get32(const char* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}
void put32_at(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t fnv1a(std::string_view s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

std::optional<PendingWrite> decode_body(std::string_view body) {
  PendingWrite p;
  size_t at = 0;
  auto need = [&](size_t n) { return body.size() - at >= n; };
  if (!need(9)) return std::nullopt;
  p.recno = get32(body.data());
  const bool has_old = body[4] != 0;
  const uint32_t size = get32(body.data() + 5);
  at = 9;
  if (!need(size_t(size) * (has_old ? 2 : 1) + 2)) return std::nullopt;
  if (has_old) {
    p.old_record = std::string(body.substr(at, size));
    at += size;
  }
  p.new_record = std::string(body.substr(at, size));
  at += size;
  const unsigned count = static_cast<unsigned char>(body[at]) |
                         (unsigned(static_cast<unsigned char>(body[at + 1])) << 8);
  at += 2;
  for (unsigned i = 0; i < count; ++i) {
    if (!need(1)) return std::nullopt;
    const size_t n = static_cast<unsigned char>(body[at++]);
    if (!need(n)) return std::nullopt;
    p.tags.emplace_back(body.substr(at, n));
    at += n;
  }
  return p;
}

}  // namespace

WriteIntent::WriteIntent(const std::string& table_path, bool writable)
    : path_(path_for(table_path)), writable_(writable) {}

WriteIntent::~WriteIntent() = default;

std::string WriteIntent::path_for(const std::string& table_path) {
  const fs::path p(table_path);
  return (p.parent_path() / (ascii_lower(p.stem().string()) + ".itn")).string();
}

Status WriteIntent::ensure_open(bool create) {
  if (file_) return Status::ok();
  auto f = create ? os::File::open_or_create(path_)
                  : os::File::open(path_, writable_ ? os::File::Access::ReadWrite
                                                    : os::File::Access::ReadOnly);
  if (!f) return f.status();
  file_ = std::make_unique<os::File>(std::move(*f));
  return Status::ok();
}

Result<bool> WriteIntent::make_ready() {
  if (file_) return false;
  if (!writable_) return Error(err::kFileIsReadOnly, fmt::format("{} cannot be written", path_));
  const Status found = ensure_open(false);
  if (found) return false;
  if (found.error().number != err::kFileNotFound) return found.error();
  if (Status s = ensure_open(true); !s) return s.error();
  return true;
}

Status WriteIntent::begin(uint32_t recno, std::optional<std::string_view> old_record,
                          std::string_view new_record, const std::vector<std::string>& tags) {
  if (!writable_) return Error(err::kFileIsReadOnly, fmt::format("{} cannot be written", path_));
  if (Status s = ensure_open(true); !s) return s;
  buf_.assign(kMagic, sizeof kMagic);
  buf_.push_back(kActive);
  put32(buf_, 0);
  put32(buf_, 0);
  put32(buf_, recno);
  buf_.push_back(old_record ? 1 : 0);
  put32(buf_, static_cast<uint32_t>(new_record.size()));
  if (old_record) buf_.append(*old_record);
  buf_.append(new_record);
  const size_t count = std::min<size_t>(tags.size(), 0xFFFF);
  buf_.push_back(static_cast<char>(count & 0xFF));
  buf_.push_back(static_cast<char>(count >> 8));
  for (size_t i = 0; i < count; ++i) {
    const std::string_view t = std::string_view(tags[i]).substr(0, 255);
    buf_.push_back(static_cast<char>(t.size()));
    buf_.append(t);
  }
  const std::string_view body = std::string_view(buf_).substr(kHeadSize);
  put32_at(buf_, 5, static_cast<uint32_t>(body.size()));
  put32_at(buf_, 9, fnv1a(body));
  if (Status s = file_->write_at(0, buf_); !s) return s;
  active_ = true;
  return Status::ok();
}

Status WriteIntent::end() {
  if (!active_) return Status::ok();
  active_ = false;
  return file_->write_at(kStateAt, std::string_view(&kCleared, 1));
}

Status WriteIntent::clear() {
  active_ = false;
  if (!file_) {
    if (Status s = ensure_open(false); !s)
      return s.error().number == err::kFileNotFound ? Status::ok() : s;
  }
  return file_->write_at(kStateAt, std::string_view(&kCleared, 1));
}

Result<std::optional<PendingWrite>> WriteIntent::pending() {
  if (!file_) {
    if (Status s = ensure_open(false); !s) {
      if (s.error().number == err::kFileNotFound) return std::optional<PendingWrite>();
      return s.error();
    }
  }
  // Every use of the tags asks, and the file is cleared nearly always: its head alone tells,
  // in one read (a read past the end of the file would take another).
  buf_.resize(kHeadSize);
  auto n = file_->read_at(0, buf_.data(), buf_.size());
  if (!n) return n.error();
  if (*n < kHeadSize || std::memcmp(buf_.data(), kMagic, sizeof kMagic) != 0 ||
      buf_[kStateAt] != kActive)
    return std::optional<PendingWrite>();
  const uint32_t length = get32(buf_.data() + 5);
  const size_t whole = kHeadSize + size_t(length);
  buf_.resize(whole);
  n = file_->read_at(0, buf_.data(), buf_.size());
  if (!n) return n.error();
  if (*n < whole) return std::optional<PendingWrite>();
  const std::string_view body = std::string_view(buf_).substr(kHeadSize, length);
  if (fnv1a(body) != get32(buf_.data() + 9)) return std::optional<PendingWrite>();
  return decode_body(body);
}

}  // namespace rt::cdx

// Whole-table operations of rt::dbf::Table, all needing exclusive use: pack, memo pack, zap
// and the structure changes, which rebuild the table beside itself and swap it in.
#include <fmt/format.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "runtime/dbf/bytes.h"
#include "runtime/dbf/field_codec.h"
#include "runtime/dbf/memo_file.h"
#include "runtime/dbf/table.h"
#include "runtime/os/file.h"
#include "runtime/os/path_map.h"
#include "runtime/value/blanks.h"

namespace rt::dbf {

namespace {

constexpr char kEofMark = 0x1A;
constexpr uint32_t kBatch = 4096;

std::string_view trim(std::string_view s) { return rt::trim_blanks(s); }

bool text_type(char t) {
  return t == 'C' || t == 'V' || t == 'M' || t == 'Q' || t == 'G' || t == 'W';
}
bool number_type(char t) { return t == 'N' || t == 'F' || t == 'I' || t == 'Y' || t == 'B'; }

// A value of one field type made fit for another by the rules of a record copy; Unknown
// when it does not convert (the new field stays blank).
Value convert(const Value& v, char to) {
  if (v.is_null()) return v;
  if (text_type(to)) {
    if (v.is_text() || v.type() == Type::Varbinary || v.type() == Type::General ||
        v.type() == Type::Blob)
      return Value::character(v.text());
    if (v.is_number()) return Value::character(v.number().to_string());
    if (v.type() == Type::Date || v.type() == Type::DateTime)
      return Value::character(v.date().dtos());
    if (v.type() == Type::Logical) return Value::character(v.logical() ? "T" : "F");
    return {};
  }
  if (number_type(to)) {
    if (v.is_number()) return v;
    if (v.is_text()) {
      const auto d = Decimal::parse(trim(v.text()));
      return Value::numeric(d.value_or(Decimal(0)));
    }
    return {};
  }
  if (to == 'D' || to == 'T') {
    if (v.type() == Type::Date || v.type() == Type::DateTime) return v;
    if (v.is_text()) {
      if (auto d = Date::from_dtos(trim(v.text()).substr(0, 8))) return Value::date(*d);
    }
    return {};
  }
  if (to == 'L') return v.type() == Type::Logical ? v : Value();
  return {};
}

std::string base_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

Status rename_file(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec)
    return Error(err::kFileAccessDenied,
                 fmt::format("Cannot rename {} to {}: {}", from, to, ec.message()));
  return Status::ok();
}

}  // namespace

Status Table::pack() {
  forget_kept();
  if (auto s = require_exclusive("PACK"); !s) return s;
  layout_stamp_ = next_layout_stamp();
  std::string buf;
  uint32_t kept = 0;
  const uint32_t count = structure_.record_count;
  const uint16_t rs = structure_.record_size;
  for (uint32_t first = 1; first <= count; first += kBatch) {
    auto n = read_block(first, kBatch, buf);
    if (!n) return n.status();
    std::string out;
    for (uint32_t i = 0; i < *n; ++i) {
      if (buf[size_t(i) * rs] == '*') continue;
      out.append(buf, size_t(i) * rs, rs);
    }
    if (!out.empty()) {
      if (auto s = file_->write_at(structure_.header_size + uint64_t(kept) * rs, out); !s) return s;
      kept += static_cast<uint32_t>(out.size() / rs);
    }
  }
  const uint64_t end = structure_.header_size + uint64_t(kept) * rs;
  if (auto s = file_->write_at(end, std::string_view(&kEofMark, 1)); !s) return s;
  if (auto s = file_->truncate(end + 1); !s) return s;
  structure_.record_count = kept;
  if (auto s = write_header_count(); !s) return s;
  if (auto s = touch_date(); !s) return s;
  if (auto s = pack_memo(); !s) return s;
  return run_rebuilt();
}

Status Table::pack_memo() {
  forget_kept();
  if (auto s = require_exclusive("PACK MEMO"); !s) return s;
  if (!memo_) return Status::ok();
  const std::string memo_path = memo_->path();
  const std::string tmp = memo_path + ".pack";
  auto fresh = MemoFile::create(tmp, memo_->block_size());
  if (!fresh) return fresh.status();
  std::vector<size_t> memo_fields;
  for (const Field& f : structure_.fields)
    if (f.is_memo()) memo_fields.push_back(&f - structure_.fields.data());
  // New pointers are gathered first and written after the new memo file is complete, so a
  // failure leaves the table pointing into the old one.
  std::vector<std::pair<uint32_t, std::string>> rewrites;
  for (uint32_t r = 1; r <= structure_.record_count; ++r) {
    Record rec;
    if (auto s = read(r, rec); !s) return s;
    bool changed = false;
    for (size_t fi : memo_fields) {
      const Field& f = structure_.fields[fi];
      char* p = rec.bytes.data() + f.offset;
      const uint32_t old = memo_pointer(f, std::string_view(p, f.width)).value_or(0);
      if (old == 0) continue;
      uint32_t type = MemoFile::kText;
      auto content = memo_->read(old, &type);
      if (!content) return content.status();
      auto block = (*fresh)->write(0, *content, static_cast<MemoFile::BlockType>(type), {});
      if (!block) return block.status();
      if (*block != old) {
        put_memo_pointer(f, *block, p);
        changed = true;
      }
    }
    if (changed) rewrites.emplace_back(r, std::move(rec.bytes));
  }
  if (auto s = (*fresh)->sync(); !s) return s;
  fresh->reset();
  for (const auto& [r, bytes] : rewrites) {
    const uint64_t at = structure_.header_size + uint64_t(r - 1) * structure_.record_size;
    if (auto s = file_->write_at(at, bytes); !s) return s;
  }
  if (auto s = rename_file(tmp, memo_path); !s) return s;
  auto reopened = MemoFile::open(memo_path, true, false);
  if (!reopened) return reopened.status();
  memo_ = std::move(*reopened);
  return Status::ok();
}

Status Table::zap() {
  forget_kept();
  if (auto s = require_exclusive("ZAP"); !s) return s;
  layout_stamp_ = next_layout_stamp();
  if (auto s = file_->write_at(structure_.header_size, std::string_view(&kEofMark, 1)); !s)
    return s;
  if (auto s = file_->truncate(structure_.header_size + 1); !s) return s;
  structure_.record_count = 0;
  if (auto s = write_header_count(); !s) return s;
  if (auto s = touch_date(); !s) return s;
  if (memo_) {
    if (auto s = memo_->clear(); !s) return s;
  }
  return run_rebuilt();
}

std::vector<FieldSpec> Table::specs() const {
  std::vector<FieldSpec> out;
  for (size_t i = 0; i < field_count(); ++i) {
    out.push_back(FieldSpec::of(field(i)));
  }
  return out;
}

Status Table::add_column(const FieldSpec& spec) {
  auto all = specs();
  std::vector<int> source;
  for (size_t i = 0; i < all.size(); ++i) source.push_back(static_cast<int>(i));
  all.push_back(spec);
  source.push_back(-1);
  return rebuild(all, source);
}

Status Table::alter_column(std::string_view name, const FieldSpec& spec) {
  const auto idx = field_index(name);
  if (!idx) return Error(err::kFieldNotFound, fmt::format("{}: no field {}", path_, name));
  auto all = specs();
  std::vector<int> source;
  for (size_t i = 0; i < all.size(); ++i) source.push_back(static_cast<int>(i));
  FieldSpec s = spec;
  if (s.name.empty()) s.name = all[*idx].name;
  all[*idx] = s;
  return rebuild(all, source);
}

Status Table::drop_column(std::string_view name) {
  const auto idx = field_index(name);
  if (!idx) return Error(err::kFieldNotFound, fmt::format("{}: no field {}", path_, name));
  auto all = specs();
  std::vector<int> source;
  for (size_t i = 0; i < all.size(); ++i) source.push_back(static_cast<int>(i));
  all.erase(all.begin() + static_cast<long>(*idx));
  source.erase(source.begin() + static_cast<long>(*idx));
  return rebuild(all, source);
}

Status Table::rebuild(const std::vector<FieldSpec>& specs, const std::vector<int>& source) {
  if (auto s = require_exclusive("ALTER TABLE"); !s) return s;
  const std::string base = base_of(path_);
  const std::string tmp = base + ".alter.dbf";
  CreateOptions options;
  options.code_page = code_page();
  options.older_level = structure_.older_level();
  if (memo_) options.memo_block_size = memo_->block_size();
  auto made = Table::create(tmp, specs, options, settings_);
  if (!made) return made.status();
  Table& nt = **made;
  const std::string tmp_path = nt.path_;
  const std::string tmp_memo = os::sibling(tmp_path, ".fpt");
  const uint16_t rs = nt.structure_.record_size;
  std::string out;
  for (uint32_t r = 1; r <= structure_.record_count; ++r) {
    Record old;
    if (auto s = read(r, old); !s) return s;
    Record nr = nt.blank();
    nr.bytes[0] = old.bytes[0];
    for (size_t i = 0; i < source.size(); ++i) {
      if (source[i] < 0) continue;
      auto v = value(old, static_cast<size_t>(source[i]));
      if (!v) return v.status();
      const Value c = convert(*v, nt.field(i).type);
      if (c.is_unknown()) continue;
      if (c.is_null() && !nt.field(i).nullable()) continue;
      // What does not fit the new field (a number too wide) leaves it blank.
      if (!nt.set(nr, i, c)) {
        Record blank = nt.blank();
        const Field& f = nt.field(i);
        std::memcpy(nr.bytes.data() + f.offset, blank.bytes.data() + f.offset, f.width);
      }
    }
    out += nr.bytes;
    if (out.size() >= size_t(kBatch) * rs || r == structure_.record_count) {
      const uint64_t at = nt.structure_.header_size + uint64_t(nt.structure_.record_count) * rs;
      if (auto s = nt.file_->write_at(at, out); !s) return s;
      nt.structure_.record_count += static_cast<uint32_t>(out.size() / rs);
      out.clear();
    }
  }
  const uint64_t end = nt.structure_.header_size + uint64_t(nt.structure_.record_count) * rs;
  if (auto s = nt.file_->write_at(end, std::string_view(&kEofMark, 1)); !s) return s;
  if (auto s = nt.write_header_count(); !s) return s;
  made->reset();

  // The old files stay behind as backups, as the platform leaves them.
  if (auto s = rename_file(path_, base + ".bak"); !s) return s;
  const bool had_memo = memo_ != nullptr;
  if (had_memo) {
    if (auto s = rename_file(memo_->path(), base + ".tbk"); !s) return s;
  }
  if (auto s = rename_file(tmp_path, path_); !s) return s;
  if (std::filesystem::exists(tmp_memo)) {
    if (auto s = rename_file(tmp_memo, os::sibling(path_, ".fpt")); !s) return s;
  }
  auto reopened = open_mapped(path_, OpenMode::Exclusive, settings_);
  if (!reopened) return reopened.status();
  adopt(**reopened);
  return run_rebuilt();
}

void Table::adopt(Table& other) {
  forget_kept();
  structure_ = std::move(other.structure_);
  visible_ = std::move(other.visible_);
  make_blank_image(blank_image_);
  layout_stamp_ = next_layout_stamp();
  file_ = std::move(other.file_);
  memo_ = std::move(other.memo_);
  repaired_ = false;
}

}  // namespace rt::dbf

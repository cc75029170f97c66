#include "runtime/dbc/property_list.h"

#include <fmt/format.h>

namespace rt::dbc {
namespace {
constexpr size_t kPropertyHeader = 7;
}

Result<PropertyList> PropertyList::decode(std::string_view memo, std::string_view where) {
  PropertyList list;
  size_t at = 0;
  while (at < memo.size()) {
    if (memo.size() - at < kPropertyHeader)
      return Error(err::kTableDamaged,
                   fmt::format("{}: property list cut short at byte {}", where, at));
    const auto* b = reinterpret_cast<const unsigned char*>(memo.data() + at);
    const size_t length = b[0] | (size_t{b[1]} << 8) | (size_t{b[2]} << 16) | (size_t{b[3]} << 24);
    if (length < kPropertyHeader || length > memo.size() - at)
      return Error(
          err::kTableDamaged,
          fmt::format("{}: property at byte {} has impossible length {}", where, at, length));
    list.items_.emplace_back(
        b[6], std::string(memo.substr(at + kPropertyHeader, length - kPropertyHeader)));
    at += length;
  }
  return list;
}

std::string PropertyList::encode() const {
  std::string out;
  for (const auto& [id, value] : items_) {
    const size_t length = value.size() + kPropertyHeader;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
    out.push_back(1);
    out.push_back(0);
    out.push_back(static_cast<char>(id));
    out += value;
  }
  return out;
}

const std::string* PropertyList::find(uint8_t id) const {
  for (const auto& [i, v] : items_)
    if (i == id) return &v;
  return nullptr;
}

std::optional<std::string> PropertyList::text(uint8_t id) const {
  const std::string* v = find(id);
  if (!v) return std::nullopt;
  std::string t = *v;
  if (!t.empty() && t.back() == '\0') t.pop_back();
  return t;
}

std::optional<bool> PropertyList::flag(uint8_t id) const {
  const std::string* v = find(id);
  if (!v || v->empty()) return std::nullopt;
  return (*v)[0] != 0;
}

std::optional<int32_t> PropertyList::number(uint8_t id) const {
  const std::string* v = find(id);
  if (!v || v->empty() || v->size() > 4) return std::nullopt;
  uint32_t n = 0;
  for (char c : *v) n = (n << 8) | static_cast<unsigned char>(c);
  return static_cast<int32_t>(n);
}

void PropertyList::set_raw(uint8_t id, std::string v) {
  for (auto& [i, old] : items_) {
    if (i == id) {
      old = std::move(v);
      return;
    }
  }
  items_.emplace_back(id, std::move(v));
}

void PropertyList::set_text(uint8_t id, std::string_view v) {
  std::string t(v);
  t.push_back('\0');
  set_raw(id, std::move(t));
}

void PropertyList::set_flag(uint8_t id, bool v) { set_raw(id, std::string(1, v ? 1 : 0)); }

void PropertyList::set_number(uint8_t id, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  std::string b;
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((u >> shift) & 0xFF));
  set_raw(id, std::move(b));
}

}  // namespace rt::dbc

#include "runtime/mem/mem_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "runtime/value/ascii.h"

namespace rt::mem {
namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kShortName = 10;
constexpr char kEnd = 0x1A;
constexpr size_t kMaxCLength = 0xFFFF;      // what bytes 15..16 hold for a C value
constexpr int32_t kLastJulian = 5'373'484;  // 31.12.9999
constexpr double kMsPerDay = DateTime::kMsPerDay;

void put_double(std::string& out, double d) {
  static_assert(std::endian::native == std::endian::little);
  char b[8];
  std::memcpy(b, &d, 8);
  out.append(b, 8);
}

// The 32-byte header, and the extended name after it when the name is long.
void put_header(std::string& out, std::string_view name, char type, uint32_t length,
                uint8_t decimals) {
  const std::string up = ascii_upper(name);
  const bool long_name = up.size() > kShortName;
  char h[kHeaderSize] = {};
  std::memcpy(h, up.data(), std::min(up.size(), kShortName));
  h[11] = long_name ? ascii_lower(type) : type;
  h[13] = static_cast<char>(length >> 24);
  h[14] = static_cast<char>(length >> 16);
  h[15] = static_cast<char>(length >> 8);
  h[16] = static_cast<char>(length);
  h[17] = static_cast<char>(decimals);
  out.append(h, kHeaderSize);
  if (long_name) {
    const auto n = static_cast<uint16_t>(std::min<size_t>(up.size(), 0xFFFF));
    out.push_back(static_cast<char>(n & 0xFF));
    out.push_back(static_cast<char>(n >> 8));
    out.append(up, 0, n);
  }
}

// Width of a number as it displays: sign, integer digits, point and decimals.
uint32_t width_of(const Decimal& d) { return static_cast<uint32_t>(d.to_string().size()); }

// Writes one scalar under `name`; false when the format has no place for it.
bool put_value(std::string& out, std::string_view name, const Value& v) {
  if (v.is_null() || v.is_unknown()) return false;
  if (v.is_number()) {
    Decimal d;
    if (v.type() == Type::Double) {
      d = Decimal::from_double(v.as_double()).value_or(Decimal());
    } else {
      d = v.number();
    }
    put_header(out, name, 'N', width_of(d), static_cast<uint8_t>(d.scale()));
    put_double(out, v.type() == Type::Double ? v.as_double() : d.to_double());
    return true;
  }
  switch (v.type()) {
    case Type::Character:
    case Type::Memo:
    case Type::Varchar: {
      const std::string& t = v.text();
      const size_t length = t.size() + 1;
      put_header(out, name, length > kMaxCLength ? 'H' : 'C', static_cast<uint32_t>(length), 0);
      out.append(t);
      out.push_back('\0');
      return true;
    }
    case Type::Date:
      put_header(out, name, 'D', 0, 0);
      put_double(out, v.date().julian());
      return true;
    case Type::DateTime: {
      const DateTime t = v.datetime();
      put_header(out, name, 'T', 0, 0);
      put_double(out, t.is_empty() ? 0.0 : t.date().julian() + t.ms_of_day() / kMsPerDay);
      return true;
    }
    case Type::Logical:
      put_header(out, name, 'L', 1, 0);
      out.push_back(v.logical() ? 1 : 0);
      return true;
    default:
      return false;
  }
}

// Array elements the format cannot hold are written as .F., so positions stay. An array
// with more rows or columns than the 16-bit dimensions hold is left out.
void put_array(std::string& out, std::string_view name, const Array& a) {
  if (a.rows() > 0xFFFF || a.cols() > 0xFFFF) return;
  put_header(out, name, 'A', 0, 0);
  const auto rows = static_cast<uint16_t>(a.rows());
  const auto cols = static_cast<uint16_t>(a.cols());
  const char dims[4] = {static_cast<char>(rows & 0xFF), static_cast<char>(rows >> 8),
                        static_cast<char>(cols & 0xFF), static_cast<char>(cols >> 8)};
  out.append(dims, 4);
  for (const Value& e : a.elements()) {
    if (!put_value(out, name, e)) put_value(out, name, Value::logical(false));
  }
}

class Reader {
 public:
  Reader(std::string_view image, std::string_view source) : in_(image), source_(source) {}

  Error damaged(size_t at, std::string_view what) const {
    return Error(
        err::kMemFileInvalid,
        fmt::format("Memory variable file {} is invalid: {} at offset {}", source_, what, at));
  }

  size_t pos() const { return pos_; }
  bool at_end_mark() const { return pos_ < in_.size() && in_[pos_] == kEnd; }
  bool exhausted() const { return pos_ >= in_.size(); }

  struct Header {
    size_t at = 0;
    std::string name;
    char type = 0;  // upper case
    uint32_t length = 0;
    uint8_t decimals = 0;
  };

  Result<Header> header() {
    Header h;
    h.at = pos_;
    if (in_.size() - pos_ < kHeaderSize) return damaged(pos_, "truncated variable header");
    const auto* b = reinterpret_cast<const unsigned char*>(in_.data() + pos_);
    const size_t n = strnlen(reinterpret_cast<const char*>(b), 11);
    h.name.assign(reinterpret_cast<const char*>(b), n);
    const char t = static_cast<char>(b[11]);
    h.length = (uint32_t{b[13]} << 24) | (uint32_t{b[14]} << 16) | (uint32_t{b[15]} << 8) | b[16];
    h.decimals = b[17];
    pos_ += kHeaderSize;
    const bool long_name = t >= 'a' && t <= 'z';
    h.type = long_name ? static_cast<char>(t - 'a' + 'A') : t;
    if (std::string_view("CHNDTLA").find(h.type) == std::string_view::npos)
      return damaged(h.at,
                     fmt::format("unknown type byte 0x{:02X}", static_cast<unsigned char>(t)));
    if (long_name) {
      if (in_.size() - pos_ < 2) return damaged(pos_, "truncated long name");
      const size_t len = static_cast<unsigned char>(in_[pos_]) |
                         (static_cast<size_t>(static_cast<unsigned char>(in_[pos_ + 1])) << 8);
      pos_ += 2;
      if (len == 0 || in_.size() - pos_ < len) return damaged(pos_, "bad long name length");
      h.name.assign(in_.data() + pos_, len);
      pos_ += len;
    }
    if (h.name.empty()) return damaged(h.at, "empty variable name");
    return h;
  }

  Result<Value> scalar(const Header& h) {
    switch (h.type) {
      case 'C':
      case 'H': {
        if (h.length == 0) return damaged(h.at, "text of length 0");
        if (in_.size() - pos_ < h.length) return damaged(pos_, "truncated text");
        std::string t(in_.data() + pos_, h.length - 1);
        pos_ += h.length;
        return Value::character(std::move(t));
      }
      case 'N': {
        auto d = number(h);
        if (!d) return d.error();
        auto dec = Decimal::from_double(*d, std::min<int>(h.decimals, Decimal::kMaxScale));
        if (!dec) return damaged(h.at, "number out of range");
        return Value::numeric(*dec);
      }
      case 'D': {
        auto d = number(h);
        if (!d) return d.error();
        auto jd = julian(h, *d);
        if (!jd) return jd.error();
        return Value::date(Date::from_julian(*jd));
      }
      case 'T': {
        auto d = number(h);
        if (!d) return d.error();
        auto jd = julian(h, std::floor(*d));
        if (!jd) return jd.error();
        if (*jd == 0) return Value::datetime(DateTime());
        int32_t day = *jd;
        auto ms = static_cast<long long>(std::llround((*d - day) * kMsPerDay));
        if (ms >= DateTime::kMsPerDay) {  // rounding up to the next midnight
          ++day;
          ms -= DateTime::kMsPerDay;
        }
        return Value::datetime(DateTime(Date::from_julian(day), static_cast<int32_t>(ms)));
      }
      case 'L': {
        if (exhausted()) return damaged(pos_, "truncated logical");
        const auto b = static_cast<unsigned char>(in_[pos_++]);
        if (b > 1) return damaged(pos_ - 1, "logical byte not 0 or 1");
        return Value::logical(b == 1);
      }
      default:
        return damaged(h.at, "array where a value belongs");
    }
  }

  Result<std::pair<size_t, size_t>> dimensions(const Header& h) {
    if (in_.size() - pos_ < 4) return damaged(pos_, "truncated array dimensions");
    const auto* b = reinterpret_cast<const unsigned char*>(in_.data() + pos_);
    const size_t rows = b[0] | (size_t{b[1]} << 8);
    const size_t cols = b[2] | (size_t{b[3]} << 8);
    pos_ += 4;
    const size_t count = rows * std::max<size_t>(cols, 1);
    // Each element takes at least a header and one data byte.
    if (rows == 0 || count > (in_.size() - pos_) / (kHeaderSize + 1) ||
        count > Array::kMaxElements)
      return damaged(h.at, fmt::format("impossible array size [{}, {}]", rows, cols));
    return std::pair{rows, cols};
  }

 private:
  Result<double> number(const Header& h) {
    if (in_.size() - pos_ < 8) return damaged(pos_, "truncated number");
    double d;
    std::memcpy(&d, in_.data() + pos_, 8);
    pos_ += 8;
    if (!std::isfinite(d)) return damaged(h.at, "number is not finite");
    return d;
  }

  Result<int32_t> julian(const Header& h, double d) {
    if (d < 0 || d > kLastJulian || d != std::floor(d)) return damaged(h.at, "impossible date");
    return static_cast<int32_t>(d);
  }

  std::string_view in_;
  std::string_view source_;
  size_t pos_ = 0;
};

}  // namespace

std::string encode(const std::vector<Variable>& vars, const Selection& which) {
  std::string out;
  for (const Variable& v : vars) {
    if (!which.selects(v.name)) continue;
    if (v.is_array()) {
      put_array(out, v.name, v.array());
    } else {
      put_value(out, v.name, v.value());
    }
  }
  out.push_back(kEnd);
  return out;
}

Result<std::vector<Variable>> decode(std::string_view image, std::string_view source,
                                     const Selection& which) {
  Reader r(image, source);
  std::vector<Variable> vars;
  while (!r.at_end_mark()) {
    if (r.exhausted()) return r.damaged(r.pos(), "no end mark (0x1A)");
    auto h = r.header();
    if (!h) return h.error();
    Variable v{h->name, Value()};
    if (h->type == 'A') {
      auto dims = r.dimensions(*h);
      if (!dims) return dims.error();
      Array a(dims->first, dims->second);
      for (size_t i = 1; i <= a.size(); ++i) {
        auto eh = r.header();
        if (!eh) return eh.error();
        auto e = r.scalar(*eh);
        if (!e) return e.error();
        a.at(i) = std::move(*e);
      }
      v.content = std::move(a);
    } else {
      auto e = r.scalar(*h);
      if (!e) return e.error();
      v.content = std::move(*e);
    }
    if (which.selects(v.name)) vars.push_back(std::move(v));
  }
  return vars;
}

Status save(const std::string& path, const std::vector<Variable>& vars, const Selection& which) {
  const std::string image = encode(vars, which);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return Error(err::kFileAccessDenied, fmt::format("Cannot create file {}", path));
  f.write(image.data(), static_cast<std::streamsize>(image.size()));
  f.close();
  if (!f) return Error(err::kFileAccessDenied, fmt::format("Cannot write file {}", path));
  return Status::ok();
}

Result<std::vector<Variable>> restore(const std::string& path, const Selection& which) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return Error(err::kFileNotFound, fmt::format("File {} does not exist", path));
  const std::string image((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (f.bad()) return Error(err::kFileAccessDenied, fmt::format("Cannot read file {}", path));
  return decode(image, path, which);
}

void merge(std::vector<Variable>& vars, std::vector<Variable> restored, bool additive) {
  if (!additive) {
    vars = std::move(restored);
    return;
  }
  for (Variable& r : restored) {
    auto it = std::find_if(vars.begin(), vars.end(),
                           [&](const Variable& v) { return ascii_iequal(v.name, r.name); });
    if (it != vars.end()) {
      *it = std::move(r);
    } else {
      vars.push_back(std::move(r));
    }
  }
}

}  // namespace rt::mem

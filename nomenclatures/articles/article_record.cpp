/*
 * Holds article values as a list of name and value pairs, searched without regard to case, and
 * lends them to the session as variables. blank() also keeps each field's type and width, which
 * clear() and padded() need later to rebuild a field's full form. A Scope puts itself in front of
 * the session's resolver and hands on what it does not know.
 */
#include "nomenclatures/articles/article_record.h"

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace nom {

namespace {

// The record's own slots, apart from any slot of the resolver behind it.
constexpr rt::Slot kBase = INT64_MIN + 1024;

// Any type other than C, L and D gets the number 0.
rt::Value blank_of(char type, int width) {
  switch (type) {
    case 'C':
      return rt::Value::character(std::string(static_cast<size_t>(width), ' '));
    case 'L':
      return rt::Value::logical(false);
    case 'D':
      return rt::Value::date(rt::Date());
    default:
      return rt::Value::numeric(rt::Decimal(0));
  }
}

}  // namespace

// Names are stored in lower case in both lists, which lets padded() compare them directly. A name
// added later by set() has no entry in blanks_.
ArticleRecord ArticleRecord::blank(const std::vector<rt::FieldInfo>& fields) {
  ArticleRecord r;
  for (const rt::FieldInfo& f : fields) {
    const std::string name = rt::ascii_lower(f.name);
    r.blanks_.push_back({name, Blank{f.type, f.width}});
    r.values_.emplace_back(name, blank_of(f.type, f.width));
  }
  return r;
}

bool ArticleRecord::has(std::string_view name) const {
  for (const auto& [n, v] : values_)
    if (rt::ascii_iequal(n, name)) return true;
  return false;
}

rt::Value ArticleRecord::get(std::string_view name) const {
  for (const auto& [n, v] : values_)
    if (rt::ascii_iequal(n, name)) return v;
  return rt::Value::null(rt::Type::Unknown);
}

void ArticleRecord::set(std::string_view name, rt::Value value) {
  for (auto& [n, v] : values_) {
    if (rt::ascii_iequal(n, name)) {
      v = std::move(value);
      return;
    }
  }
  values_.emplace_back(rt::ascii_lower(name), std::move(value));
}

// A name without a stored blank falls back on its present value: a text becomes empty, anything
// else 0. A name the record lacks is added by this.
void ArticleRecord::clear(std::string_view name) {
  for (const auto& [n, b] : blanks_) {
    if (rt::ascii_iequal(n, name)) {
      set(name, blank_of(b.type, b.width));
      return;
    }
  }
  const rt::Value v = get(name);
  set(name, v.is_text() ? rt::Value::character("") : rt::Value::numeric(rt::Decimal(0)));
}

std::string ArticleRecord::text(std::string_view name) const {
  const rt::Value v = get(name);
  if (!v.is_text() || v.is_null()) return {};
  return std::string(rt::trim_right_blanks(v.text()));
}

rt::Decimal ArticleRecord::number(std::string_view name) const {
  const rt::Value v = get(name);
  if (!v.is_number() || v.is_null()) return rt::Decimal(0);
  return v.number();
}

// A text "SURUB" in a field of width 10 gets five blanks; one already longer than its field is not
// cut.
rt::NameValues ArticleRecord::padded() const {
  rt::NameValues out = values_;
  for (auto& [n, v] : out) {
    if (!v.is_text() || v.is_null()) continue;
    for (const auto& [bn, b] : blanks_) {
      if (bn != n || b.type != 'C') continue;
      std::string t = v.text();
      if (t.size() < static_cast<size_t>(b.width)) t.resize(static_cast<size_t>(b.width), ' ');
      v = rt::Value::character(std::move(t));
    }
  }
  return out;
}

rt::NameValues ArticleRecord::for_area(const rt::WorkArea& area) const {
  rt::NameValues out;
  for (const auto& [n, v] : values_)
    if (area.field_index(n)) out.emplace_back(n, v);
  return out;
}

// Keeps only a reference to the values, so the list must outlive the scope and must not be a
// temporary. Nested scopes have to end in reverse order, since each puts back the resolver it
// found.
ArticleRecord::Scope::Scope(rt::Session& session, const rt::NameValues& values)
    : session_(session), was_(session.outer()), values_(values) {
  session_.set_outer(this);
}

ArticleRecord::Scope::~Scope() { session_.set_outer(was_); }

// The slot is kBase plus the position in the list, so the list must not be reordered between bind
// and value. Names under an alias other than "m" go straight to the earlier resolver.
rt::Result<rt::Slot> ArticleRecord::Scope::bind(const rt::NameRef& ref) {
  if (ref.alias.empty() || rt::ascii_iequal(ref.alias, "m")) {
    for (size_t i = 0; i < values_.size(); ++i)
      if (rt::ascii_iequal(values_[i].first, ref.name)) return kBase + static_cast<rt::Slot>(i);
  }
  if (!was_) return rt::Error(rt::err::kVariableNotFound, std::string(ref.name));
  return was_->bind(ref);
}

// A slot outside the record's range was handed out by was_, so was_ is not null here: without it
// bind returns an error and gives no slot.
rt::Result<rt::Value> ArticleRecord::Scope::value(rt::Slot slot) {
  if (slot >= kBase && slot < kBase + static_cast<rt::Slot>(values_.size()))
    return values_[static_cast<size_t>(slot - kBase)].second;
  return was_->value(slot);
}

// Null equals only null. A number and a logical compare by truth, so 1 equals true and 0 equals
// false; other mixed types are different.
bool same_value(const rt::Value& a, const rt::Value& b) {
  if (a.is_null() || b.is_null()) return a.is_null() == b.is_null();
  if (a.is_text() && b.is_text())
    return rt::trim_right_blanks(a.text()) == rt::trim_right_blanks(b.text());
  if (a.is_number() && b.is_number()) return a.number() == b.number();
  if (a.type() == rt::Type::Logical && b.type() == rt::Type::Logical)
    return a.logical() == b.logical();
  if (a.is_number() && b.type() == rt::Type::Logical) return (a.number() != 0) == b.logical();
  if (b.is_number() && a.type() == rt::Type::Logical) return (b.number() != 0) == a.logical();
  if (a.type() == rt::Type::Date && b.type() == rt::Type::Date)
    return a.date().julian() == b.date().julian();
  return false;
}

}  // namespace nom

/*
 * Compares three values of each tracked field, the stored one, the memory one and the one in the
 * control, and marks on the window where they part. fREADWH must run first, because it builds the
 * FDO objects that the other steps walk. CHECK then rereads the stored values, repaints each
 * control and rebuilds ch_, the list of changed names. fDEL uses that list to put values back,
 * while WRFISDOC takes memory afresh once a document is saved; both end in a new CHECK.
 */
#include "transactions/tracked_fields/tracked_fields.h"

#include <fmt/format.h>

#include "runtime/value/ascii.h"

namespace trans {
namespace {

std::string right_trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Items are lowered and empty ones dropped, but blanks around a name are kept: "a,,B" gives a and
// b, while "a, b" gives a second item that starts with a blank.
std::vector<std::string> split(std::string_view list) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at <= list.size()) {
    const size_t comma = list.find(',', at);
    const std::string item =
        rt::ascii_lower(list.substr(at, comma == std::string_view::npos ? list.npos : comma - at));
    if (!item.empty()) out.push_back(item);
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  return out;
}

// Matches whole items, so ag is not found in a list holding agent. The name must already be in
// lower case, since only the list is lowered.
bool in_list(std::string_view list, std::string_view name) {
  for (const std::string& s : split(list)) {
    if (s == name) return true;
  }
  return false;
}

// Gives the field that leads the group n belongs to, or an empty string when it is in none: nrpl
// gives flpl, and serb gives ndel.
std::string ref_of(const std::string& n) {
  if (in_list("flpl,srpl,nrpl,dtpl,supl", n)) return "flpl";
  if (in_list("ag,agent", n)) return "agent";
  if (in_list("lfv_pdelegat,ndel,serb,numb,elib,mijl,nrmi", n)) return "ndel";
  return {};
}

std::string shown(const rt::Value& v) {
  if (v.is_null()) return ".NULL.";
  if (v.is_text()) return right_trimmed(v.text());
  if (v.is_number()) return v.number().to_string();
  if (v.type() == rt::Type::Logical) return v.logical() ? ".T." : ".F.";
  if (v.type() == rt::Type::Date) return v.date().is_empty() ? "" : v.date().dtos();
  return {};
}

// A colour halfway to white, for a disabled control's text.
uint32_t lighter(uint32_t c) {
  // Works on one colour byte at a time so nothing carries into its neighbour: 0 becomes 127, 128
  // becomes 191 and 255 stays.
  auto half = [](uint32_t x) { return x + (255 - x) / 2; };
  return half(c & 0xff) | half((c >> 8) & 0xff) << 8 | half((c >> 16) & 0xff) << 16;
}

}  // namespace

// Null equals nothing but null. Trailing blanks do not count, so a padded field from the table
// matches the unpadded text of a control.
bool same_value(const rt::Value& a, const rt::Value& b) {
  if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
  if (a.is_text() && b.is_text()) return right_trimmed(a.text()) == right_trimmed(b.text());
  if (a.is_number() && b.is_number()) return a.number() == b.number();
  if (a.type() != b.type()) return false;
  if (a.type() == rt::Type::Logical) return a.logical() == b.logical();
  if (a.type() == rt::Type::Date) return a.date() == b.date();
  return shown(a) == shown(b);
}

// The letters stand for stored, memory and control in that order, equal letters meaning equal
// values. Stored 7, memory 3, control 3 is abb; 3, 3, 9 is bbc; 9, 3, 9 is cbc.
FieldState field_state(const rt::Value& sv, const rt::Value& mv, const rt::Value& cv) {
  const bool s_m = same_value(sv, mv), m_c = same_value(mv, cv), c_s = same_value(cv, sv);
  if (s_m && m_c) return FieldState::ccc;
  if (s_m) return FieldState::bbc;
  if (m_c) return FieldState::abb;
  if (c_s) return FieldState::cbc;
  return FieldState::abc;
}

uint32_t state_colour(FieldState s) {
  switch (s) {
    case FieldState::abc:
      return rgb(255, 0, 255);
    case FieldState::bbc:
      return rgb(255, 0, 0);
    case FieldState::cbc:
      return rgb(0, 0, 255);
    case FieldState::abb:
      return rgb(255, 128, 0);
    case FieldState::ccc:
      break;
  }
  return 0;
}

FDO::FDO(TrackedControl& ox, std::string name, rt::Value mv, rt::Value sv)
    : ox_(ox),
      name_(std::move(name)),
      ref_(ref_of(name_)),
      excs_(in_list("flpl,ndel,serb,numb,elib,mijl,nrmi", name_)),
      mv_(std::move(mv)),
      sv_(std::move(sv)),
      ev_(ox.value()) {}

// The value a revert would set. An untouched control takes the stored value; a changed one first
// returns to memory. With stored 7, memory 3 and control 9 this gives 3, and after that revert it
// gives 7.
rt::Value FDO::rv() const { return same_value(ox_.value(), mv_) ? sv_ : mv_; }

void FDO::refresh() {
  et_ = field_state(sv_, mv_, ox_.value());
  if (et_ == FieldState::ccc) {
    ox_.set_border(FDMS::bordercolor_);
    ox_.set_forecolor(rgb(0, 0, 0));
    ox_.set_disabled_forecolor(rgb(122, 122, 122));
    ox_.set_tooltip("*");
    return;
  }
  const uint32_t c = state_colour(et_);
  if (ox_.is_textbox()) {
    ox_.set_border(c);
    ox_.set_special_effect(1);
  } else {
    ox_.set_forecolor(c);
    ox_.set_disabled_forecolor(lighter(c));
  }
  ox_.set_tooltip(shown(rv()));
  ox_.set_status("[" + shown(sv_) + "] (" + shown(mv_) + ") - dublu click pt revenire");
}

// Memory moves along with the control, so afterwards the field can differ only from the stored
// value.
void FDO::DORV(const rt::Value& value) {
  ox_.set_value(value);
  mv_ = value;
}

FDMS::FDMS(lib::Messages& messages, Reader database, Reader memory)
    : messages_(messages), database_(std::move(database)), memory_(std::move(memory)) {}

std::string FDMS::m_lst() const {
  std::string out = g_lst;
  for (const std::string* l : {&s_lst, &v_lst}) {
    if (!l->empty()) out += "," + *l;
  }
  return out;
}

void FDMS::fREADWH(const std::vector<TrackedControl*>& controls) {
  ex_.clear();
  const std::string all = m_lst();
  for (TrackedControl* c : controls) {
    if (!c) continue;
    // Lowering comes before the prefix test, so a control bound to M.Disc is tracked as disc.
    std::string name = rt::ascii_lower(c->bound());
    if (name.rfind("m.", 0) == 0) name = name.substr(2);
    if (!in_list(all, name)) continue;
    rt::Value mv = memory_ ? memory_(name).value_or(c->value()) : c->value();
    // Falls back on mv, so this must be worked out before mv is moved into the FDO below.
    rt::Value sv = database_ ? database_(name).value_or(mv) : mv;
    ex_.push_back(std::make_unique<FDO>(*c, name, std::move(mv), std::move(sv)));
  }
  states_.clear();
  for (const std::string& s : split(v_lst)) {
    if (auto v = database_ ? database_(s) : std::nullopt) states_.emplace_back(s, *v);
  }
  (void)CHECK();
}

std::optional<rt::Value> FDMS::state_value(std::string_view name) const {
  for (const auto& [n, v] : states_) {
    if (n == name) return v;
  }
  return std::nullopt;
}

int FDMS::CHECK(bool withexc) {
  ch_.clear();
  for (auto& f : ex_) {
    if (database_) {
      // When the reader has no value, the last known stored value stays in use.
      if (auto v = database_(f->name())) f->set_sv(*v);
    }
    const rt::Value cv = f->control().value();
    bool changed = !same_value(cv, f->mv());
    if (!same_value(cv, f->sv())) {
      // An exempt field filled in over an empty stored value is excused from this comparison
      // alone; a difference from memory, found above, still counts, and refresh colours the field
      // either way.
      const bool excused = withexc && f->exempt() && f->sv().empty() && !cv.empty();
      if (!excused) changed = true;
    }
    f->refresh();
    if (changed) ch_.push_back(f->name());
  }
  return static_cast<int>(ch_.size());
}

int FDMS::fDEL(bool talk) {
  // Brings ch_ and the stored values up to date, since rv() may choose the stored one. The loop
  // relies on ch_ staying as it is until the CHECK at the end.
  CHECK();
  int reverted = 0;
  for (auto& f : ex_) {
    if (std::find(ch_.begin(), ch_.end(), f->name()) == ch_.end()) continue;
    f->DORV(f->rv());
    f->refresh();
    ++reverted;
  }
  if (talk) messages_.ww(1, fmt::format("{} schimbari anulate", reverted));
  CHECK();
  return reverted;
}

// Writes nothing to the header itself: it accepts the current variables as the new memory values,
// so what remains marked is what still differs from the stored header.
int FDMS::WRFISDOC() {
  for (auto& f : ex_) {
    std::optional<rt::Value> mv = memory_ ? memory_(f->name()) : std::nullopt;
    f->set_mv(mv.value_or(f->control().value()));
  }
  states_.clear();
  for (const std::string& s : split(v_lst)) {
    if (auto v = database_ ? database_(s) : std::nullopt) states_.emplace_back(s, *v);
  }
  return CHECK();
}

void FDMS::fENA(TrackedControl& c, std::string_view mode) const {
  // Any mode other than exactly "ena" disables the control, and so does a validated document.
  c.set_enabled(mode == "ena" && !validated);
}

}  // namespace trans

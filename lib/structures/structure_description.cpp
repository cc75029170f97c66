/*
 * Reads field-list text such as "cod c(10), val n(10.2)" into DB_FIELD values and turns them into
 * table field specs and name lists. COLL_LIST_FIELD::parse cuts the text at its commas, doadd has
 * DB_FIELD::parse read each item, and add refuses a name already present. The first faulty item
 * ends the reading, and its error is what the caller gets. The letter case of a name carries
 * meaning, so it is judged before the name is stored in capitals.
 */
#include "lib/structures/structure_description.h"

#include <fmt/format.h>

#include <charconv>

#include "runtime/value/ascii.h"

namespace lib {

namespace {

constexpr int kMaxCharWidth = 254;
// The type letters a local table can hold.
constexpr std::string_view kTypeLetters = "CNDLMITFBYGVQW";

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// The first two blank-separated words of an item.
std::pair<std::string_view, std::string_view> first_words(std::string_view item) {
  // A word that is not there stays empty; DB_FIELD::parse reports a missing name or type from
  // that.
  std::string_view words[2];
  size_t i = 0;
  for (int w = 0; w < 2; ++w) {
    while (i < item.size() && is_blank(item[i])) ++i;
    const size_t b = i;
    while (i < item.size() && !is_blank(item[i])) ++i;
    words[w] = item.substr(b, i - b);
  }
  return {words[0], words[1]};
}

rt::Error bad_item(std::string_view item, std::string_view why) {
  return rt::Error(rt::err::kSyntax, fmt::format("Field list item '{}': {}", trim(item), why));
}

// A whole number written in an item; empty text is refused unless `empty_is_zero`.
std::optional<int> whole_number(std::string_view s, bool empty_is_zero = false) {
  s = trim(s);
  if (s.empty()) return empty_is_zero ? std::optional<int>(0) : std::nullopt;
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number must use up the whole text, so "1x" is refused, as are negative and overflowing
  // values.
  if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}

}  // namespace

std::string_view mark_text(FieldMark m) {
  switch (m) {
    case FieldMark::None:
      return "";
    case FieldMark::Add:
      return "add";
    case FieldMark::Alter:
      return "alter";
    case FieldMark::Alte:
      return "alte";
    case FieldMark::Drop:
      return "drop";
  }
  return "";
}

// "No" and "Nrdo" qualify; "NO", "no" and a single "N" do not, because the last character has to
// be a small letter.
bool is_autoinc_name(std::string_view name) {
  return !name.empty() && is_upper(name.front()) && is_lower(name.back());
}

// Looks at the first letter only, so "NO" passes here although is_autoinc_name refuses it.
bool ekey(std::string_view item) {
  const auto name = first_words(item).first;
  return !name.empty() && is_upper(name.front());
}

rt::Result<DB_FIELD> DB_FIELD::parse(std::string_view item) {
  const auto [name, type_word] = first_words(item);
  if (name.empty()) return bad_item(item, "no field name");
  if (type_word.empty()) return bad_item(item, "no type after the field name");
  DB_FIELD f;
  f.descr = std::string(trim(item));
  f.name = rt::ascii_upper(name);
  f.ftype = rt::ascii_upper(type_word.front());
  if (kTypeLetters.find(f.ftype) == std::string_view::npos)
    return bad_item(item, fmt::format("unknown type '{}'", type_word.front()));
  // Uses the name as written, because f.name is already in capitals and would never qualify.
  f.autoinc = is_autoinc_name(name);
  f.tag = FieldMark::Add;

  const size_t open = type_word.find('(');
  if (open != std::string_view::npos) {
    const size_t close = type_word.find(')', open);
    if (close == std::string_view::npos) return bad_item(item, "unclosed parenthesis");
    const std::string_view inside = type_word.substr(open + 1, close - open - 1);
    // The list parser keeps commas inside parentheses, so "n(10,2)" arrives here in one piece and
    // gets a message about the right form.
    if (inside.find(',') != std::string_view::npos)
      return bad_item(item, "width and decimals are written (width.decimals)");
    const size_t point = inside.find('.');
    if (point == std::string_view::npos) {
      const auto w = whole_number(inside);
      if (!w) return bad_item(item, "the width is not a whole number");
      f.fwidth = *w;
      // C is left as it is, so the check further down can refuse the item and quote the width that
      // was written.
      if (f.ftype != 'C' && f.fwidth > kMaxCharWidth) f.fwidth = kMaxCharWidth;
    } else {
      const auto w = whole_number(inside.substr(0, point));
      // Decimals may be left empty: "n(10.)" reads as width 10 and decimals 0.
      const auto d = whole_number(inside.substr(point + 1), true);
      if (!w) return bad_item(item, "the width is not a whole number");
      if (!d) return bad_item(item, "the decimals are not a whole number");
      f.fwidth = *w;
      f.fdecim = *d;
    }
  }
  if (f.ftype == 'C' && f.fwidth > kMaxCharWidth)
    return bad_item(item, fmt::format("a character field holds at most {} characters, not {}",
                                      kMaxCharWidth, f.fwidth));
  return f;
}

DB_FIELD DB_FIELD::of(std::string_view name, char type, int width, int decimals) {
  DB_FIELD f;
  f.name = std::string(name);
  f.ftype = rt::ascii_upper(type);
  f.fwidth = width;
  f.fdecim = decimals;
  // Written with a point, the form DB_FIELD::parse reads; type_text uses a comma and is not meant
  // to be parsed back.
  f.descr = fmt::format("{} {}({}.{})", f.name, f.ftype, width, decimals);
  return f;
}

std::string DB_FIELD::type_text() const { return fmt::format("{}({},{})", ftype, fwidth, fdecim); }

rt::dbf::FieldSpec DB_FIELD::spec() const {
  rt::dbf::FieldSpec s;
  s.name = rt::ascii_upper(name);
  s.type = ftype;
  s.decimals = fdecim;
  // Types of a fixed width take it from the type, whatever the description writes.
  switch (ftype) {
    case 'D':
    case 'L':
    case 'M':
    case 'T':
    case 'I':
    case 'G':
    case 'Y':
      // The 0 stands for "taken from the type", so m(10) and a plain m give the same spec.
      s.width = 0;
      s.decimals = 0;
      break;
    default:
      s.width = fwidth;
  }
  return s;
}

rt::Result<COLL_LIST_FIELD> COLL_LIST_FIELD::parse(std::string_view text) {
  COLL_LIST_FIELD list;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    // One step past the end a comma is made up, so the last item is closed like the others.
    const char c = i < text.size() ? text[i] : ',';
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    // The end of the text closes an item even inside an open parenthesis; "cod c(10" thus reaches
    // DB_FIELD::parse, which reports it as unclosed.
    if (c != ',' || (depth > 0 && i < text.size())) continue;
    const std::string_view item = text.substr(start, i - start);
    start = i + 1;
    // Empty items, as from a doubled or trailing comma, are passed over, and an empty text gives
    // an empty list.
    if (trim(item).empty()) continue;
    if (auto s = list.doadd(item); !s) return s.error();
  }
  return list;
}

rt::Status COLL_LIST_FIELD::add(DB_FIELD f) {
  // find ignores case, so "No" and "no" are the same field here. On a refusal the list stays
  // unchanged.
  if (find(f.name))
    return rt::Error(rt::err::kCollectionKeyExists,
                     fmt::format("Field list: the field {} is given twice", f.name));
  fields_.push_back(std::move(f));
  return rt::Status::ok();
}

rt::Status COLL_LIST_FIELD::doadd(std::string_view item) {
  auto f = DB_FIELD::parse(item);
  if (!f) return f.status();
  f->tag = FieldMark::Add;
  return add(std::move(*f));
}

const DB_FIELD* COLL_LIST_FIELD::find(std::string_view name) const {
  for (const auto& f : fields_) {
    if (rt::ascii_iequal(f.name, name)) return &f;
  }
  return nullptr;
}

DB_FIELD* COLL_LIST_FIELD::find(std::string_view name) {
  // as_const selects the const overload; without it this method would call itself. Casting const
  // away is allowed since the object is not const here.
  return const_cast<DB_FIELD*>(std::as_const(*this).find(name));
}

std::string COLL_LIST_FIELD::flist(std::string_view alias, std::string_view exclusions) const {
  // The commas at both ends make whole names match: excluding "no" leaves NOTA in. The exclusions
  // have to be written without blanks around their commas.
  const std::string excl = "," + rt::ascii_upper(exclusions) + ",";
  std::string out;
  for (const auto& f : fields_) {
    const std::string up = rt::ascii_upper(f.name);
    if (excl.find("," + up + ",") != std::string::npos) continue;
    if (!out.empty()) out += ',';
    if (!alias.empty()) out += fmt::format("{}.", alias);
    out += up;
  }
  return out;
}

std::string COLL_LIST_FIELD::plh(const DB_FIELD& f) {
  if (f.ftype != 'N' && f.ftype != 'F') return fmt::format("spac({})", f.fwidth);
  // max keeps decimals larger than the width from giving a negative count, which would turn into a
  // huge length.
  std::string out(static_cast<size_t>(std::max(0, f.fwidth - f.fdecim)), '0');
  if (f.fdecim > 0) out += "." + std::string(static_cast<size_t>(f.fdecim), '0');
  return out;
}

std::string COLL_LIST_FIELD::imask(const DB_FIELD& f) {
  std::string out = plh(f);
  for (char& c : out) {
    if (c == '0') c = '9';
  }
  return out;
}

}  // namespace lib

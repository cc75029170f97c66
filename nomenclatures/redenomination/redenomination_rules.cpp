/*
 * Derives the settings, names, key formulas and report fields of a new firm from those of an
 * existing one by rewriting text, and divides amounts as exact decimals. new_firm_paths combines
 * the name functions with replace_component; adjust_layout_field runs rd9, widen_mask and rto in
 * turn, then applies fixed substitutions of its own. No function changes state shared between
 * calls. Many matches are on literal text, so blanks inside an expression matter.
 */
#include "nomenclatures/redenomination/redenomination_rules.h"

#include <fmt/format.h>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "runtime/value/codepage.h"

namespace nom {

namespace {

bool is_sep(char c) { return c == '/' || c == '\\'; }

std::string lower(std::string_view s) { return rt::cp::lower(s, rt::CodePage::Cp1250); }
std::string upper(std::string_view s) { return rt::cp::upper(s, rt::CodePage::Cp1250); }

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // expanded again. `from` must not be empty, or the loop would never end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

bool begins_with(std::string_view text, std::string_view head) {
  // Only `text` is lowered, so `head` must be passed in lower case.
  return rt::ascii_lower(text.substr(0, head.size())) == head;
}

}  // namespace

std::string new_firm_folder(std::string_view lsoc) {
  // The underscore counts among the eight, which leaves seven characters of the name.
  return ("_" + lib::trimmed(lsoc)).substr(0, 8);
}

std::string replace_component(std::string_view path_in, std::string_view from,
                              std::string_view to) {
  const std::string path = lib::trimmed(path_in);
  const std::string name = lib::trimmed(from);
  if (name.empty()) return path;
  std::string out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !is_sep(path[end])) ++end;
    // "/vz/repo/" is cut into "", "vz", "repo" and "". The empty pieces cannot equal the non-empty
    // name, so separators at either end come through unchanged.
    const std::string_view part(path.data() + start, end - start);
    if (rt::ascii_iequal(part, name))
      out += replace_all(std::string(to), "%", part);
    else
      out += part;
    if (end >= path.size()) break;
    out += path[end];
    start = end + 1;
  }
  return out;
}

std::string last_folder(std::string_view path_in) {
  std::string path = lib::trimmed(path_in);
  while (!path.empty() && is_sep(path.back())) path.pop_back();
  const size_t at = path.find_last_of("/\\");
  std::string name = at == std::string::npos ? path : path.substr(at + 1);
  // "C:\" has lost its separator by now and would otherwise pass for a folder called "C:".
  if (name.size() == 2 && name[1] == ':') return {};  // a drive alone
  return name;
}

std::string old_firm_soc_name(std::string_view firma) { return "." + lower(lib::trimmed(firma)); }

std::string old_firm_vzini_name(std::string_view firma) {
  const std::string name = lower(lib::trimmed(firma));
  return !name.empty() && name[0] == '.' ? name : "." + name;
}

std::string new_firm_vzini_name(std::string_view firma) {
  std::string name(firma);
  if (const size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot, 1);
  return upper(lib::trimmed(name));
}

bool made_from(std::string_view existing, std::string_view current) {
  auto bare = [](std::string_view f) {
    std::string t = lib::trimmed(f);
    if (!t.empty() && t[0] == '.') t.erase(0, 1);
    return lower(lib::trimmed(t));
  };
  return bare(existing) == bare(current);
}

FirmPaths new_firm_paths(const FirmPaths& old, std::string_view lsoc, std::string_view variant) {
  const std::string spdir = new_firm_folder(lsoc);
  FirmPaths p = old;
  p.apath = replace_component(old.apath, lsoc, spdir);
  p.dpath = replace_component(old.dpath, lsoc, spdir);
  p.ppath = replace_component(old.ppath, lsoc, spdir);
  p.rpath = replace_component(old.rpath, "REPO", "_%");
  p.stpath = replace_component(old.stpath, "STRU", "_%");
  // The inner call guarantees a leading dot, and that is the one the outer call removes. Dots
  // inside the name survive: "Alfa S.R.L." becomes ".alfa s.r.l.", then "ALFA S.R.L.".
  p.firma = new_firm_vzini_name(old_firm_vzini_name(old.firma));
  const std::string v = lib::trimmed(variant);
  if (v == "ik" || v == "im") {
    // The name to replace is taken from mpath and reused for mdpath, whose own last folder may be
    // a subfolder such as DATE.
    const std::string last = last_folder(old.mpath);
    if (!last.empty()) {
      const std::string renamed = ("_" + last).substr(0, 8);
      p.mpath = replace_component(old.mpath, last, renamed);
      if (v == "ik") p.mdpath = replace_component(old.mdpath, last, renamed);
    }
  }
  return p;
}

std::string gprog_expr(std::string_view expr) {
  std::string e(expr);
  // Case and spacing must match exactly. The "m." forms need their own calls because "str(prun"
  // does not occur inside "str(m.prun".
  e = replace_all(e, "str(prun,14,3)", "str(prun,14,4)");
  e = replace_all(e, "str(prvp,13,2)", "str(prvp,14,4)");
  e = replace_all(e, "str(m.prun,14,3)", "str(m.prun,14,4)");
  e = replace_all(e, "str(m.prvp,13,2)", "str(m.prvp,14,4)");
  return e;
}

rt::Decimal divided(const rt::Decimal& value, int decimals) {
  // Dividing by 10000 moves the point four places, so four extra decimals hold the whole quotient
  // and round() is the only rounding.
  return value.divide(rt::Decimal(kRedenominationFactor), value.scale() + 4).round(decimals);
}

PictureParts rd9(std::string_view picture) {
  PictureParts p;
  const size_t first = picture.find('9');
  if (first == std::string_view::npos) {
    p.before = std::string(picture);
    return p;
  }
  const size_t last = picture.rfind('9');
  p.before = std::string(picture.substr(0, first));
  p.mask = std::string(picture.substr(first, last - first + 1));
  p.after = std::string(picture.substr(last + 1));
  return p;
}

std::string widen_mask(std::string_view mask_in, int z) {
  const std::string mask(mask_in);
  const std::string nines(static_cast<size_t>(z), '9');
  // A mask with more than z decimals also stops here: ".99" is found in "99.999".
  if (mask.find("." + nines) != std::string::npos) return mask;
  if (mask.size() <= static_cast<size_t>(z) + 1) return mask;
  const size_t dot = mask.find('.');
  std::string longer;
  size_t check = 0;  // 1-based position in the old mask of the first kept character
  if (dot == std::string::npos) {
    longer = mask + "." + nines;
    // z + 1 characters are added at the end and as many dropped at the front. With z = 2,
    // "99,999,999" grows to "99,999,999.99" and its last ten characters are "999,999.99".
    check = static_cast<size_t>(z) + 2;
  } else {
    size_t have = 0;
    for (size_t i = dot + 1; i < mask.size(); ++i)
      if (mask[i] == '9') ++have;
    if (have >= static_cast<size_t>(z)) return mask;
    const size_t missing = static_cast<size_t>(z) - have;
    longer = mask + std::string(missing, '9');
    check = missing + 1;
  }
  size_t keep = mask.size();
  // A mask must not start with a separator: "999,999" would give ",999.99", so one character less
  // is kept and the result is "999.99".
  if (check >= 1 && check <= mask.size() && (mask[check - 1] == ',' || mask[check - 1] == '.'))
    --keep;
  return longer.substr(longer.size() - keep);
}

RoundingRewrite rto(std::string_view expr, int z) {
  std::string p = lib::trimmed(expr);
  // One character is written per call, so z must lie between 0 and 9.
  const char digit = static_cast<char>('0' + z);
  // Stepping only past "roun" lets calls nested in the arguments be found too. Edits replace one
  // character by another, so positions stay valid.
  for (size_t at = p.find("roun"); at != std::string::npos; at = p.find("roun", at + 4)) {
    size_t i = at + 4;
    if (i < p.size() && (p[i] == 'd' || p[i] == 'D')) ++i;
    if (i >= p.size() || p[i] != '(')
      return {std::string(expr), fmt::format("Bad sintax (1) [{}]", lib::trimmed(expr))};
    int depth = 0;
    size_t close = std::string::npos;
    for (size_t j = i; j < p.size(); ++j) {
      if (p[j] == '(') ++depth;
      if (p[j] == ')' && --depth == 0) {
        close = j;
        break;
      }
    }
    if (close == std::string::npos)
      return {std::string(expr), fmt::format("Bad sintax (2) [{}]", lib::trimmed(expr))};
    // Applies only when a single character stands between the last comma and the parenthesis;
    // "roun(a,10)" and "roun(a)" stay as they are.
    if (close >= 2 && p[close - 2] == ',') p[close - 1] = digit;
  }
  return {p, {}};
}

LayoutField adjust_layout_field(const LayoutField& in, int zpftva,
                                std::vector<std::string>* messages) {
  LayoutField out = in;
  auto rounding = [&](int z) {
    RoundingRewrite r = rto(out.expr, z);
    if (!r.error.empty() && messages) messages->push_back(r.error);
    out.expr = r.expr;
  };
  const std::string e0 = lib::trimmed(in.expr);
  const int z = begins_with(e0, "prvar") ? 4 : 2;
  const PictureParts parts = rd9(in.picture);
  if (!parts.has_mask()) {
    rounding(z);
  } else {
    const std::string mask = widen_mask(parts.mask, z);
    // A mask that needs no widening leaves the expression alone too, so three decimals set by the
    // table below survive a second pass.
    if (mask != parts.mask) {
      out.picture = parts.before + mask + parts.after;
      rounding(z);
    }
  }
  // Read after the rounding step, so the table row with "roun(sctvae,2)" also matches an
  // expression whose decimals were just set to 2.
  const std::string e = lib::trimmed(out.expr);
  struct Row {
    const char* head;
    const char* expr;
    const char* picture;  // nullptr: unchanged
  };
  static const Row kRows[] = {
      {"sftvae-sdftvae", "roun(sftvae-sdftvae,2)", nullptr},
      {"svtvae-sdvtvae", "roun(svtvae-sdvtvae,2)", nullptr},
      {"svtva2", "roun(svtva2,3)", "99,999,999.999"},
      {"iif(empty(fisdoc.disc),0,svtva1)", "iif(empty(fisdoc.disc),0,roun(svtva1,3))",
       "@Z 99,999,999.999"},
      {"sdvtva1", "roun(sdvtva1,3)", "@Z 99,999,999.999"},
      {"sctvae-sdctvae", "roun(sftvae-sdftvae,2)+roun(svtvae-sdvtvae,2)", "99,999,999.99"},
      {"roun(sctvae,2)-roun(sdctvae,2)", "roun(sftvae-sdftvae,2)+roun(svtvae-sdvtvae,2)",
       "99,999,999.99"},
  };
  if (begins_with(e, "prvar")) {
    const std::string s = "str(prvar,14,4)";
    // With zpftva 2 the last two decimals are cut off when they are "00". The bounds keep both
    // right() and left() lengths positive.
    if (zpftva > 0 && zpftva < 14) {
      out.expr = fmt::format(R"(iif(right({0},{1})="{2}",left({0},{3}),{0}))", s, zpftva,
                             std::string(static_cast<size_t>(zpftva), '0'), 14 - zpftva);
    } else {
      out.expr = s;
    }
    // The new expression yields text, so the numeric picture goes.
    out.picture.clear();
    return out;
  }
  for (const Row& r : kRows) {
    // The first matching head wins and the whole expression is replaced, including whatever
    // followed the head.
    if (!begins_with(e, r.head)) continue;
    out.expr = r.expr;
    if (r.picture) out.picture = r.picture;
    break;
  }
  return out;
}

}  // namespace nom

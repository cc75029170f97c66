/*
 * Composes the per-row colour, size and bold expressions of grid columns as text, and numbers the
 * rows of a cursor within runs of equal keys. The builders nest iif calls in the strings of a
 * ColumnLook, and eval_rgb turns rgb calls into numbers so that dfca_ can cut such a text at its
 * commas. nrg holds the counting rule that nrg1 and NRG::fillnr share; donrg wraps nrg1 with a
 * choice of area and order. NRG's styling reads the numbers from the field nrf, so fillnr has to
 * run before the painted rows show their runs correctly.
 */
#include "lib/browse/grid_colours.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "lib/browse/default_progress.h"
#include "lib/collections/list_procs.h"
#include "lib/cursors/cursor_info.h"
#include "runtime/expr/expression.h"
#include "runtime/value/ascii.h"

namespace lib {

namespace {

// Resolves no name: an rgb call of eval_rgb is made of constants.
class NoNames : public rt::Resolver {
 public:
  rt::Result<rt::Slot> bind(const rt::NameRef&) override {
    return rt::Error(rt::err::kFunctionArgument, "no names here");
  }
  rt::Result<rt::Value> value(rt::Slot) override {
    return rt::Error(rt::err::kFunctionArgument, "no names here");
  }
};

// Strips blanks only, not tabs; a text of blanks alone gives an empty string.
std::string trim(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

rt::Error no_colour(const ColumnLook& col) {
  return rt::Error(rt::err::kFunctionArgument,
                   fmt::format("coloana {} nu are o expresie de culoare", col.caption));
}

}  // namespace

std::string iif_text(std::string_view condition, std::string_view a, std::string_view b) {
  return fmt::format("iif({},{},{})", condition, a, b);
}

std::string dfc(ColumnLook& col, std::string_view condition, std::string_view colour1,
                std::optional<std::string_view> colour2) {
  // Nesting the expression in force makes the latest condition win: after "a" with 255 and then
  // "b" with 1 the text is iif(b,1,iif(a,255,0)).
  const std::string otherwise = colour2                         ? std::string(*colour2)
                                : col.dynamic_forecolor.empty() ? std::string("0")
                                                                : col.dynamic_forecolor;
  col.dynamic_forecolor = iif_text(condition, colour1, otherwise);
  return col.dynamic_forecolor;
}

std::string dybc(ColumnLook& col, std::string_view condition, std::string_view colour1,
                 std::optional<std::string_view> colour2) {
  // The default is the plain back colour and not dynamic_backcolor, so a second call without
  // colour2 replaces the first condition where dfc would nest it.
  const std::string otherwise = colour2 ? std::string(*colour2) : std::to_string(col.backcolor);
  col.dynamic_backcolor = iif_text(condition, colour1, otherwise);
  return col.dynamic_backcolor;
}

std::string dyfs(ColumnLook& col, std::string_view condition, int size1, std::optional<int> size2) {
  // With font size 9, a size1 of -2 gives 7, and -8 gives 1, which is raised to 2. The lower limit
  // applies to size1 alone; size2 is written as given.
  int first = size1 < 0 ? col.fontsize + size1 : size1;
  first = std::max(first, 2);
  const int second = size2.value_or(col.fontsize);
  col.dynamic_fontsize = iif_text(condition, std::to_string(first), std::to_string(second));
  return col.dynamic_fontsize;
}

rt::Result<std::string> dfcx(ColumnLook& col,
                             const std::vector<std::pair<std::string, std::string>>& pairs,
                             std::string_view otherwise) {
  if (pairs.size() > 7) {
    return rt::Error(
        rt::err::kFunctionArgument,
        fmt::format("dfcx: {} conditii pentru coloana {}, cel mult 7", pairs.size(), col.caption));
  }
  std::string e(otherwise);
  // Built from the last pair inwards, so the first pair ends outermost and is tested first: (a,1),
  // (b,2) with default 0 gives iif(a,1,iif(b,2,0)).
  for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) e = iif_text(it->first, it->second, e);
  col.dynamic_forecolor = e;
  return e;
}

rt::Result<std::string> dfca(ColumnLook& col, std::string_view condition, std::string_view colour1,
                             std::optional<std::string_view> colour2) {
  // Tested before anything is written, so a refused column keeps its look. An empty expression
  // would otherwise leave iif without its third argument.
  if (!colour2 && col.dynamic_forecolor.empty()) return no_colour(col);
  const std::string other = colour2 ? std::string(*colour2) : col.dynamic_forecolor;
  col.dynamic_forecolor = iif_text(condition, colour1, other);
  return col.dynamic_forecolor;
}

rt::Result<std::string> dfca1(ColumnLook& col, std::string_view condition, std::string_view colour1,
                              std::optional<std::string_view> colour2) {
  if (!colour2 && col.dynamic_forecolor.empty()) return no_colour(col);
  const std::string kept = colour2 ? std::string(*colour2) : col.dynamic_forecolor;
  // The branches are swapped against dfca: colour1 paints the rows where the condition fails.
  col.dynamic_forecolor = iif_text(condition, kept, colour1);
  return col.dynamic_forecolor;
}

rt::Result<std::string> dfca_(ColumnLook& col, std::string_view condition,
                              std::string_view colour) {
  // Both colours are evaluated before the column is touched, so an error in either leaves it as it
  // was. Without this step the last comma could be one inside rgb(r,g,b), and the cut below would
  // split a colour.
  auto present = eval_rgb(col.dynamic_forecolor.empty() ? "0" : col.dynamic_forecolor);
  if (!present) return present.error();
  auto added = eval_rgb(colour);
  if (!added) return added.error();
  const std::string cond = rt::ascii_lower(condition);
  const std::string& p = *present;
  const size_t comma = p.rfind(',');
  const size_t close = p.rfind(')');
  std::string out;
  if (comma == std::string::npos || close == std::string::npos || close < comma) {
    out = iif_text(cond, *added, p);
  } else {
    // With iif(a,255,iif(b,1,0)) in force, the piece after the last comma up to the last bracket
    // is "0)". Wrapped for condition c and colour 2 it becomes iif(c,2,0)), and the final bracket
    // put back gives iif(a,255,iif(b,1,iif(c,2,0))). The surplus bracket travels with the piece,
    // which keeps the nesting balanced at any depth.
    const std::string last = p.substr(comma + 1, close - comma - 1);
    out = p.substr(0, comma + 1) + iif_text(cond, *added, last) + p.substr(close);
  }
  col.dynamic_forecolor = out;
  return out;
}

rt::Result<std::string> eval_rgb(std::string_view text) {
  std::string s = rt::ascii_lower(text);
  constexpr char kFill = '\x01';
  NoNames names;
  const rt::Settings settings;
  for (size_t at = s.find("rgb("); at != std::string::npos; at = s.find("rgb(", at)) {
    // Takes the first closing bracket, so a call with brackets inside its arguments is cut short
    // and fails to evaluate.
    const size_t close = s.find(')', at);
    if (close == std::string::npos) {
      return rt::Error(rt::err::kFunctionArgument,
                       fmt::format("rgb neinchis in expresia de culoare {}", text));
    }
    const std::string call = s.substr(at, close - at + 1);
    auto v = rt::evaluate(call, names, settings);
    if (!v || !v->is_number()) {
      return rt::Error(rt::err::kFunctionArgument,
                       fmt::format("{} nu da o culoare in expresia {}", call, text));
    }
    std::string number = std::to_string(v->number().to_int64());
    // Pads the number to the length of the call it replaces: rgb(255,0,0) has 12 characters and
    // becomes nine fill characters and 255. The fill is erased once all calls are done, so it does
    // not reach the result.
    if (number.size() < call.size()) number.insert(0, call.size() - number.size(), kFill);
    s.replace(at, call.size(), number);
    at += number.size();
  }
  s.erase(std::remove(s.begin(), s.end(), kFill), s.end());
  return s;
}

int nc2rgb(int64_t colour, int component) {
  if (component < 1 || component > 3) return 0;
  // Each part takes eight bits, red lowest: for 197121 (1, 2, 3), component 2 shifts to 770 and
  // the mask leaves 2.
  return static_cast<int>((colour >> (8 * (component - 1))) & 0xFF);
}

int64_t coladd1(int64_t colour, int offset) {
  int64_t out = 0;
  for (int c = 1; c <= 3; ++c) {
    // Parts are clamped one by one, so none carries into its neighbour: 197121 with offset -2
    // turns (1, 2, 3) into (0, 0, 1), which is 65536. Adding in 64 bits keeps a large offset from
    // overflowing.
    const int64_t part = std::clamp<int64_t>(nc2rgb(colour, c) + int64_t{offset}, 0, 255);
    out |= part << (8 * (c - 1));
  }
  return out;
}

std::string coladd(int64_t colour, int offset) { return std::to_string(coladd1(colour, offset)); }

int nrg(const rt::Value& key, rt::Value& previous, int& counter) {
  // Keys a, a, b starting from a counter of 0 give 1, 2, 1. Only the preceding key is remembered,
  // so a key that comes back later starts a new run at 1.
  const int n = key.identical(previous) ? counter + 1 : 1;
  previous = key;
  counter = n;
  return n;
}

std::string nrg_order_message(std::string_view field) {
  return "marcarea nu functioneaza cu ordonare dupa [" + rt::ascii_upper(field) + "]";
}

rt::Result<bool> nrg1(rt::Session& session, std::string_view key_expression,
                      std::string_view number_field, lib::Messages& messages,
                      const Progress& progress) {
  rt::WorkArea* area = session.current();
  if (area == nullptr) return rt::Error(rt::err::kAliasNotFound, "nrg1: nicio tabela selectata");
  // The second comparison asks for at least one letter, since a name without letters equals its
  // own upper case. This must be read from number_field before the name is lowered.
  const bool on_wait_line = !number_field.empty() &&
                            rt::ascii_upper(number_field) == number_field &&
                            rt::ascii_lower(number_field) != number_field;
  const std::string field = rt::ascii_lower(trim(number_field));
  if (!area->field_index(field)) {
    return rt::Error(rt::err::kFunctionArgument,
                     fmt::format("nrg1: {} nu are campul {}", area->alias(), field));
  }
  // Writing numbers into the field the active index is built on would move records within the
  // order being walked. The tag's whole key is compared with the field, without regard to case or
  // outer blanks.
  const std::string tag = area->order();
  if (!tag.empty()) {
    auto tags = area->tag_descriptions();
    if (!tags) return tags.error();
    for (const auto& t : *tags) {
      if (rt::ascii_upper(t.name) == rt::ascii_upper(tag) &&
          rt::ascii_lower(trim(t.key)) == field) {
        messages.ww(-1, nrg_order_message(field));
        return false;
      }
    }
  }
  // Bound once and evaluated for each record. A name or syntax that does not bind ends here,
  // before a display is made or a record is changed.
  auto key = area->bind(key_expression);
  if (!key) return key.error();
  const uint32_t total = area->reccount();
  std::unique_ptr<ProgressDisplay> display;
  // Held in a local, so each return below closes it.
  if (!on_wait_line && !progress) display = default_progress(kNrgReady, total);
  rt::Value previous;
  int counter = 0;
  uint32_t done = 0;
  rt::Status s = area->go_top();
  while (s && !area->eof()) {
    auto v = key->eval(session.settings());
    if (!v) {
      messages.ww(0);
      return rt::Error(v.error().number,
                       fmt::format("nrg1: {}: {}", key_expression, v.error().message));
    }
    // The first record starts a run whatever its key.
    int n = 1;
    if (done == 0) {
      previous = *v;
      counter = 1;
    } else {
      n = nrg(*v, previous, counter);
    }
    s = area->replace({{field, rt::Value::numeric(rt::Decimal(n))}});
    if (!s) break;
    // Counted after the write has succeeded, so progress reports finished records.
    ++done;
    if (on_wait_line) {
      messages.ww(1, fmt::format("{}/{}", area->recno(), total));
    } else if (progress) {
      progress(done, total);
    } else if (display) {
      display->step(done, total);
    }
    s = area->skip(1);
  }
  messages.ww(0);
  // Records numbered before a failure keep their new numbers. After a full run the pointer stands
  // at the end of the file; a caller that needs its old place must restore it, as donrg does.
  if (!s) return s.error();
  return true;
}

rt::Result<bool> donrg(rt::Session& session, std::string_view key_field,
                       std::string_view number_field, lib::Messages& messages,
                       std::string_view alias, std::string_view tag,
                       std::string_view index_expression) {
  const int was_selected = session.selected();
  rt::WorkArea* area = alias.empty() ? session.current() : session.area(alias);
  if (area == nullptr) {
    return rt::Error(rt::err::kAliasNotFound, fmt::format("donrg: alias {} nu e deschis", alias));
  }
  if (auto s = session.select(area->number()); !s) return s.error();
  const bool eof = area->eof();
  // 0 stands for end of file, and put_back then moves to no record.
  const int32_t recno = eof ? 0 : area->recno();
  const std::string old_order = area->order();
  const std::string want = rt::ascii_upper(trim(tag));
  // Used by the failure path and the normal one alike. Results are ignored here, so a failed
  // restore does not hide the outcome of the numbering.
  auto put_back = [&] {
    (void)area->set_order(old_order);
    if (recno > 0) trygo(session, recno, area->alias());
    (void)session.select(was_selected);
  };
  // Skipped when the wanted tag is already in force, in which case index_expression is not looked
  // at; nor is it when the alias has a tag of that name.
  if (rt::ascii_upper(old_order) != want) {
    const auto tags = area->tags();
    const bool has = std::any_of(tags.begin(), tags.end(),
                                 [&](const std::string& t) { return rt::ascii_upper(t) == want; });
    rt::Status s;
    if (has) {
      s = area->set_order(want);
    } else {
      rt::cdx::TagSpec spec;
      spec.expression = std::string(index_expression.empty() ? key_field : index_expression);
      spec.tag = want;
      s = area->index_on(spec);
      if (s) s = area->set_order(want);
    }
    // A failed index or order gives false and its error is dropped. A missing alias, a failed
    // select and the errors of nrg1 come back as errors.
    if (!s) {
      put_back();
      return false;
    }
  }
  auto done = nrg1(session, key_field, number_field, messages);
  put_back();
  return done;
}

// Empty pieces are dropped, so ",dest,blocat," gives two names. The loop allows start to equal the
// size, which lets an empty list or a trailing comma end through the same path.
NRG::NRG(std::string bflds_lst_) : bflds_lst(std::move(bflds_lst_)) {
  size_t start = 0;
  while (start <= bflds_lst.size()) {
    size_t end = bflds_lst.find(',', start);
    if (end == std::string::npos) end = bflds_lst.size();
    std::string name = trim(std::string_view(bflds_lst).substr(start, end - start));
    if (!name.empty()) bflds_.push_back(std::move(name));
    start = end + 1;
  }
}

// The caption is lowered and the stored names are only trimmed, so the list has to be given in
// lower case.
bool NRG::excluded(std::string_view caption) const {
  const std::string c = rt::ascii_lower(trim(caption));
  return std::find(bflds_.begin(), bflds_.end(), c) != bflds_.end();
}

rt::Status NRG::fillnr(rt::Session& session, lib::Messages& messages) {
  rt::WorkArea* area = session.area(ali);
  // A missing alias or number field counts as success with nothing done.
  if (area == nullptr || !area->field_index(nrf)) return {};
  messages.ww(1, kNrgReady);
  const bool eof = area->eof();
  const int32_t recno = eof ? 0 : area->recno();
  rt::Value previous;
  // Starting at 0 gives the first record number 1 on either path of nrg: 0 + 1 if its key equals
  // the empty value, else a fresh 1.
  int counter = 0;
  rt::Status s;
  // Goes by record number and not by the active order, so rows of one key form a run only where
  // they are stored next to each other.
  for (uint32_t r = 1; s && r <= area->reccount(); ++r) {
    s = area->go(static_cast<int32_t>(r));
    if (!s) break;
    auto key = area->value(fld);
    if (!key) {
      s = key.error();
      break;
    }
    const int n = nrg(*key, previous, counter);
    s = area->replace({{nrf, rt::Value::numeric(rt::Decimal(n))}});
  }
  messages.ww(0);
  // Reached after a failure too, since the loop breaks instead of returning; the pointer is put
  // back before the error is given.
  if (recno > 0) {
    trygo(session, recno, area->alias());
  } else {
    (void)area->go_eof();
  }
  return s;
}

void NRG::cxprepare(rt::Session& session, std::vector<ColumnLook>& columns) {
  rt::WorkArea* area = session.area(ali);
  if (area == nullptr || !area->field_index(nrf)) return;
  // The flags keep a repeated call from wrapping the size expression a second time. They are set
  // apart, so switching dofb on later adds the bold without touching the sizes.
  if (dofs && !dfsok) {
    dfs(1, columns);
    dfsok = true;
  }
  if (dofb && !dfbok) {
    dfb(1, columns);
    dfbok = true;
  }
}

void NRG::cxrestore(std::vector<ColumnLook>& columns) {
  // Runs whatever the flags say; a column with no saved expression is left alone. Clearing the
  // flags lets the next cxprepare apply both again.
  dfs(-1, columns);
  dfb(-1, columns);
  dfsok = false;
  dfbok = false;
}

void NRG::dfs(int mode, std::vector<ColumnLook>& columns) const {
  for (ColumnLook& c : columns) {
    if (excluded(c.caption)) continue;
    if (mode != 1) {
      if (c.dynamicfontsize_) c.dynamic_fontsize = *c.dynamicfontsize_;
      continue;
    }
    // With font size 9 and fsize_offset 2 a plain column gets iif(nr<2,9,7). If it is in the small
    // font list with an offset of 1, base is 8 and the text iif(nr<2,8,6). An expression already
    // in force takes the place of base for first rows, and following rows still get the number.
    int base = c.fontsize;
    if (smallfont_lst && smallfont_offset && !smallfont_lst->empty() &&
        isin(rt::ascii_lower(trim(c.caption)), *smallfont_lst)) {
      base = std::max(0, c.fontsize - *smallfont_offset);
    }
    // Saved before the change and not overwritten, so applying twice still restores what stood
    // before the first time.
    if (!c.dynamicfontsize_) c.dynamicfontsize_ = c.dynamic_fontsize;
    const std::string smaller = std::to_string(std::max(0, base - fsize_offset));
    const std::string cond = nrf + "<2";
    c.dynamic_fontsize = c.dynamic_fontsize.empty() ? iif_text(cond, std::to_string(base), smaller)
                                                    : iif_text(cond, c.dynamic_fontsize, smaller);
  }
}

void NRG::dfb(int mode, std::vector<ColumnLook>& columns) const {
  for (ColumnLook& c : columns) {
    if (excluded(c.caption)) continue;
    if (mode != 1) {
      if (c.dynamicfontbold_) c.dynamic_fontbold = *c.dynamicfontbold_;
      continue;
    }
    if (!c.dynamicfontbold_) c.dynamicfontbold_ = c.dynamic_fontbold;
    // Replaces the bold expression where dfs wraps the size, so the column's own condition is out
    // of force until the restore. A row still numbered 0 is not bold, though "<2" gives it the
    // full size.
    c.dynamic_fontbold = nrf + "=1";
  }
}

}  // namespace lib

/*
 * Turns the three lookup boxes into SQL condition fragments that name bound parameters instead of
 * carrying the typed text. tb_valid and chk_click build a box's fragment with flti and pass it to
 * the filter object's flx_check, which joins it with the others. The ticks and texts live in the
 * filter object, so the container is refreshed after a change.
 */
#include "lists/flt/ctbkx.h"

#include "lib/values/text_helpers.h"
#include "lists/flt/flt.h"

namespace lists {

// Mode 2 with param flt_lopa gives concat(?flt_lopa, '%') in the server form and ?flt_lopa + '%'
// in the other. The ESCAPE mark must stay the one pattern_value writes.
std::string like_condition(bool server, const std::string& column, const std::string& param,
                           int mode) {
  const std::string p = "?" + param;
  std::string pattern;
  if (server) {
    pattern = mode == 2   ? "concat(" + p + ", '%')"
              : mode == 3 ? "concat('%', " + p + ")"
                          : "concat('%', " + p + ", '%')";
  } else {
    pattern = mode == 2 ? p + " + '%'" : mode == 3 ? "'%' + " + p : "'%' + " + p + " + '%'";
  }
  return "lower(" + column + ") LIKE lower(" + pattern + ") ESCAPE '!'";
}

// With blanks as wildcards, " a_b c " becomes a!_b%c; without, a!_b c.
std::string pattern_value(std::string_view typed, bool blanks_are_wildcards) {
  std::string out;
  for (char c : lib::trimmed(typed)) {
    if (c == '!' || c == '%' || c == '_') {
      out += '!';
      out += c;
    } else if (c == ' ' && blanks_are_wildcards) {
      out += '%';
    } else {
      out += c;
    }
  }
  return out;
}

FltBox* Ctbkx::box(std::string_view key) const {
  for (FltBox* b : boxes_)
    if (b->nev == key) return b;
  return nullptr;
}

int& Ctbkx::tick(const FltBox& box) const {
  if (box.nev == "grupa") return o_.totg;
  if (box.nev == "dema") return o_.totd;
  return o_.totl;
}

std::string Ctbkx::flti(std::string_view key, bool exact, bool on, int mode) const {
  if (!on) return {};
  const bool server = o_.server();
  const std::string a = o_.row_alias();
  if (key == "lopa") {
    if (exact) return a + ".lp = ?flt_lp";
    if (lib::trimmed(o_.lopa).empty()) return {};
    return like_condition(server, "rtrim(lp.lopa)", "flt_lopa", mode);
  }
  if (key == "grupa") {
    if (exact) return "nm.grup = ?flt_grup";
    if (lib::trimmed(o_.den).empty()) return {};
    return like_condition(server, "rtrim(gr.den)", "flt_den", mode);
  }
  if (key == "dema") {
    if (exact) return a + ".artnr = ?flt_artnr";
    if (lib::trimmed(o_.dema).empty()) return {};
    return like_condition(server,
                          server ? "rtrim(concat(rtrim(nm.dema), ' ', rtrim(nm.cath)))"
                                 : "rtrim(rtrim(nm.dema) + ' ' + rtrim(nm.cath))",
                          "flt_dema", mode);
  }
  return {};
}

void Ctbkx::tb_valid(FltBox& box) {
  const bool was_exact = box.exact;
  int& on = tick(box);
  const bool was_on = on != 0;
  // The condition text names parameters only, so retyping a name can leave it unchanged; the old
  // text is kept to notice that.
  const std::string before = o_.flt();
  box.flt = flti(box.nev, false, was_on, box.mode());
  box.exact = false;
  o_.flx_check(was_on, box.nev, box.flt);
  if (o_.c_flt) o_.c_flt->refresh_bound();
  // The fragment built above is empty for an unticked box; typing ticks it, and chk_click builds
  // the pattern, exact being already false.
  if (!was_on) {
    on = 1;
    chk_click(box);
  }
  // A text that changed has re-queried already; the same text needs the new value read.
  if (!was_exact && was_on && o_.flt() == before) o_.refresh_list();
  if (o_.c_flt) o_.c_flt->refresh_bound();
}

void Ctbkx::chk_click(FltBox& box) {
  const bool on = tick(box) != 0;
  box.flt = flti(box.nev, box.exact, on, box.mode());
  o_.flx_check(on, box.nev, box.flt);
  if (o_.c_flt) o_.c_flt->refresh_bound();
}

}  // namespace lists

/*
 * Fills the codcv and codem variables and their names, from a code table or from a pick list. Both
 * codes share the same helpers, steered by kCv or kEm. setcodcv and setcodem load a code directly,
 * with a default for a blank one, while codcvch and codemch go through pick, which builds a cursor
 * of the offered codes and copies the chosen row back. kbri leaves that cursor open and selected,
 * and kbre later takes the row from it, so the cursor must still be the selected area at that
 * point.
 */
#include "data/documents/document_codes.h"

#include <fmt/format.h>

#include "data/records/field_reads.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace data {
namespace {

std::string trimmed(std::string_view s) { return std::string(rt::trim_blanks(s)); }

// One of the two code tables and its pick list.
struct Codes {
  const char* table;   // codcv / codem
  const char* name;    // dencv / denem
  const char* cursor;  // codcv_ / codem_
  const char* title;
  bool cv;  // the document-type codes (VAT on collection, stvai)
};
constexpr Codes kCv{"codcv", "dencv", "codcv_", "Tip document", true};
constexpr Codes kEm{"codem", "denem", "codem_", "Cod emis", false};

// Returns a reference into the shared variables, so an assignment to the result changes what the
// callers see.
std::string& code_of(CodeVars& v, const Codes& k) { return k.cv ? v.codcv : v.codem; }
std::string& name_of(CodeVars& v, const Codes& k) { return k.cv ? v.dencv : v.denem; }

// A null or a value that is not a number counts as 0, so such a row is treated as not flagged;
// only a failed read is an error.
rt::Result<int> flag_of(const rt::WorkArea& a, std::string_view f) {
  auto v = a.value(f);
  if (!v) return v.error();
  if (v->is_null() || !v->is_number()) return 0;
  return static_cast<int>(v->number().to_int64());
}

// The code table of the program root, open under its own name.
rt::Result<rt::WorkArea*> code_table(DocumentCodes& d, const Codes& k) {
  // A table already open under this name is used as it is; otherwise the opener is called.
  if (rt::WorkArea* a = d.session.area(k.table)) return a;
  auto o = d.openers.rootpcu(k.table, k.table);
  if (!o) return o.error();
  rt::WorkArea* a = d.session.area(k.table);
  // The opener can report success without the alias being there; this turns that case into an
  // error instead of a null pointer for the callers.
  if (!a) return rt::Error(rt::err::kNoTableInUse, fmt::format("{} did not open", k.table));
  return a;
}

// Finds the row of `code` (letter case counts) in `a`; whether it was found. Not found: the
// row is where it was.
rt::Result<bool> find_code(rt::WorkArea& a, std::string_view field, std::string_view code) {
  // Record numbers start at 1, so 0 can stand for not found.
  int32_t at = 0;
  auto walked = each_row(a, [&]() -> rt::Result<bool> {
    auto t = text_of(a, field);
    if (!t) return t.error();
    // Both sides are trimmed, because a code read from a fixed-width field may carry blanks that
    // the variable does not.
    if (trimmed(*t) != trimmed(code)) return true;
    at = a.recno();
    // Stops the walk at the first match, so of two rows with the same code the earlier one wins.
    return false;
  });
  if (!walked) return walked.error();
  if (at == 0) return false;
  if (auto s = a.go(at); !s) return s.error();
  return true;
}

// Step 1 of the pick lists: the cursor of the codes the list offers, on code `c` when there.
rt::Result<bool> build_list(DocumentCodes& d, const Codes& k, std::string_view h,
                            std::string_view c) {
  auto t = code_table(d, k);
  if (!t) return t.error();
  rt::WorkArea& a = **t;
  // With h "r" only rows with cump 1 are offered, with "v" only rows with vanz 1. Any other value
  // offers every row and adds the column la, which tells the two uses apart.
  const bool all = h != "r" && h != "v";
  if (d.session.used(k.cursor)) (void)d.session.close(k.cursor);
  std::string fields = fmt::format("{} C(3), {} C(60), descr C(254)", k.table, k.name);
  if (all) fields += ", la C(4)";
  auto cur = d.session.create_cursor(k.cursor, fields);
  if (!cur) return cur.error();
  rt::WorkArea& out = **cur;
  auto walked = each_row(a, [&]() -> rt::Result<bool> {
    auto code = text_of(a, k.table);
    auto name = text_of(a, k.name);
    auto descr = text_of(a, "descr");
    auto vanz = flag_of(a, "vanz");
    auto cump = flag_of(a, "cump");
    if (!code) return code.error();
    if (!name) return name.error();
    if (!descr) return descr.error();
    if (!vanz) return vanz.error();
    if (!cump) return cump.error();
    if (h == "r" && *cump != 1) return true;
    if (h == "v") {
      if (*vanz != 1) return true;
      const std::string t = trimmed(*code);
      const bool capital = !t.empty() && t[0] >= 'A' && t[0] <= 'Z';
      // In the "v" list with tvainc 0 only codes that start with a capital A to Z remain: INT is
      // offered and int is not.
      if (d.vars.tvainc == 0 && !capital) return true;
    }
    if (auto s = out.append_blank(); !s) return s.error();
    rt::NameValues row = {{k.table, rt::Value::character(*code)},
                          {k.name, rt::Value::character(*name)},
                          {"descr", rt::Value::character(*descr)}};
    if (all) row.push_back({"la", rt::Value::character(codcvla(*vanz, *cump))});
    if (auto s = out.replace(row); !s) return s.error();
    return true;
  });
  if (!walked) return walked.error();
  // Sets the position for the case where the code is not in the list: find_code then leaves the
  // cursor on its first row.
  if (auto s = out.go_top(); !s) return s.error();
  return find_code(out, k.table, c);
}

// Copies the current row of the list into the variables. It does nothing unless the list's cursor
// is the selected area, and at the end of the cursor, as with an empty list, the variables keep
// their values. The cursor is closed only in text mode.
rt::Status take_row(DocumentCodes& d, const Codes& k, bool text_mode) {
  rt::WorkArea* cur = d.session.current();
  if (!cur || rt::ascii_lower(cur->alias()) != k.cursor) return {};
  if (!cur->eof()) {
    auto code = text_of(*cur, k.table);
    auto name = text_of(*cur, k.name);
    if (!code) return code.error();
    if (!name) return name.error();
    code_of(d.vars, k) = *code;
    name_of(d.vars, k) = *name;
  }
  if (text_mode) return d.session.close(k.cursor);
  return {};
}

// Mode i builds the list and returns with it selected; e takes the row of a list opened that way,
// if the screen is windowed; s changes no code and only refreshes. The plain mode does the whole
// selection in one call and closes the cursor itself.
rt::Status pick(DocumentCodes& d, const Codes& k, std::string_view h, std::string_view c,
                PickMode mode) {
  rt::Status out = [&]() -> rt::Status {
    if (mode == PickMode::e) {
      if (d.screen.windowed()) return take_row(d, k, false);
      return {};
    }
    if (mode == PickMode::s) return {};
    rt::KeepSelected keep(d.session);
    auto found = build_list(d, k, h, c);
    if (!found) return found.error();
    if (mode == PickMode::i) {
      // In this mode the list must stay selected for the later call that takes its row, so the
      // caller's area is not restored.
      keep.release();
      return d.session.select(k.cursor);
    }
    const std::string keys = d.screen.keys();
    // No key command is bound while the list is prepared. The inner function returns its errors
    // into s, so the cursor is closed and the old keys are bound again on failure too.
    d.screen.bind("");
    rt::Status s = [&]() -> rt::Status {
      rt::WorkArea* cur = d.session.area(k.cursor);
      if (auto sel = d.session.select(k.cursor); !sel) return sel;
      // A code that is in the list is accepted without showing it, and its name is read from the
      // same row.
      if (!*found) {
        if (auto top = cur->go_top(); !top) return top;
        // With tvainc on, the list opens on int when that code is offered; otherwise it stays on
        // the first row.
        if (d.vars.tvainc != 0) {
          auto at = find_code(*cur, k.table, "int");
          if (!at) return at.error();
        }
        d.screen.bind(k.cv ? "clcodcv" : "clcodem");
        d.screen.list(d.session, k.cursor, k.title);
        d.screen.bind("");
        // take_row reads only from the selected area, and showing the list may have changed it.
        if (auto sel = d.session.select(k.cursor); !sel) return sel;
      }
      return take_row(d, k, false);
    }();
    if (d.session.used(k.cursor)) (void)d.session.close(k.cursor);
    d.screen.bind(keys);
    return s;
  }();
  if (out && (mode == PickMode::plain || mode == PickMode::s)) d.screen.refresh();
  // Runs in every mode and after an error as well, from whatever codcv now holds: int gives 1,
  // while INT and any other code give 0.
  if (k.cv) d.vars.stvai = trimmed(d.vars.codcv) == "int" ? 1 : 0;
  return out;
}

bool is_kind(const CodeVars& v, std::initializer_list<const char*> kinds) {
  // Only the first two characters of fetr count, so vax is taken as va.
  const std::string k = trimmed(v.fetr.substr(0, std::min<size_t>(v.fetr.size(), 2)));
  for (const char* x : kinds) {
    if (k == x) return true;
  }
  return false;
}

rt::Status load(DocumentCodes& d, const Codes& k, std::string_view cv, bool blank_unknown) {
  // Opening the code table may change the selected area; the caller's is put back on return.
  rt::KeepSelected keep(d.session);
  auto t = code_table(d, k);
  if (!t) return t.error();
  auto found = find_code(**t, k.table, cv);
  if (!found) return found.error();
  if (!*found) {
    // An unknown codcv clears the code and its name, while an unknown codem leaves both as they
    // were; setcodcv and setcodem choose this with the last argument.
    if (blank_unknown) {
      code_of(d.vars, k).clear();
      name_of(d.vars, k).clear();
    }
    return {};
  }
  auto code = text_of(**t, k.table);
  auto name = text_of(**t, k.name);
  if (!code) return code.error();
  if (!name) return name.error();
  code_of(d.vars, k) = *code;
  name_of(d.vars, k) = *name;
  return {};
}

}  // namespace

// Chooses the default codcv and sets stvai to match, 1 for int and 0 for INT. For example, kind va
// with fldo FA, tvainc 1 and cstva 0 gives INT; with cstva absent the same document gives int.
std::string intx(CodeVars& v) {
  const bool sale = is_kind(v, {"va", "vr"});
  const std::string fo = v.fldo ? trimmed(*v.fldo) : std::string();
  // A missing fldo counts as not cash. The three codes are compared in capitals, so the letter
  // case of fldo matters.
  const bool cash = v.fldo && (fo == "BO" || fo == "MN" || fo == "BF");
  const bool a = v.tvainc != 0 && !cash && !(sale && v.cstva && *v.cstva == 0);
  // With tvainc off, only kinds re and rp can still get int, and only when fstva is present and 1.
  const bool b = v.tvainc == 0 && is_kind(v, {"re", "rp"}) && v.fstva && *v.fstva == 1;
  v.stvai = a || b ? 1 : 0;
  return a || b ? "int" : "INT";
}

// For other kinds the default is blank, so setcodem looks for a row with a blank code and keeps
// the current codem when there is none.
std::string cdmx(const CodeVars& v) { return is_kind(v, {"re", "va", "vr"}) ? "OBS" : "  "; }

rt::Status setcodcv(DocumentCodes& d, std::string_view cv) {
  // Only a blank code goes through intx and so sets stvai; a code that is given leaves stvai
  // alone.
  const std::string code = trimmed(cv).empty() ? intx(d.vars) : std::string(cv);
  return load(d, kCv, code, true);
}

rt::Status setcodem(DocumentCodes& d, std::string_view cv) {
  const std::string code = trimmed(cv).empty() ? cdmx(d.vars) : std::string(cv);
  return load(d, kEm, code, false);
}

// Only the value 1 counts as on: (1,1) gives V/C, (1,0) VANZ, (0,1) CUMP and (0,2) the dash. A new
// text must fit in the four characters of la.
std::string codcvla(int v, int c) {
  if (v == 1 && c == 1) return "V/C";
  if (v == 1) return "VANZ";
  if (c == 1) return "CUMP";
  return " - ";
}

rt::Status codcvch(DocumentCodes& d, std::string_view h, std::string_view c, PickMode mode) {
  return pick(d, kCv, h, c, mode);
}

rt::Status codemch(DocumentCodes& d, std::string_view h, std::string_view c, PickMode mode) {
  return pick(d, kEm, h, c, mode);
}

// pick binds this command's name while the list is shown.
rt::Status clcodcv(DocumentCodes& d, bool text_mode) { return take_row(d, kCv, text_mode); }
rt::Status clcodem(DocumentCodes& d, bool text_mode) { return take_row(d, kEm, text_mode); }

bool codcvwh(DocumentCodes& d) {
  const std::string w = rt::ascii_lower(d.screen.window());
  if (w == "wtrre") {
    d.screen.bind("codcvch r none");
  } else if (w == "wtrva") {
    d.screen.bind("codcvch v none");
  } else {
    d.screen.bind("codcvch_");
  }
  return true;
}

// In a window other than these two the bound command is left as it was, whereas codcvwh then binds
// the general list.
bool codemwh(DocumentCodes& d) {
  const std::string w = rt::ascii_lower(d.screen.window());
  if (w == "wtrre") d.screen.bind("codemch r none");
  if (w == "wtrva") d.screen.bind("codemch v none");
  return true;
}

namespace {

rt::Result<bool> valid(DocumentCodes& d, const Codes& k, std::string_view h, bool enter) {
  // A copy, because pick receives only a view of the code and writes the chosen one into the same
  // variable.
  const std::string value = code_of(d.vars, k);
  rt::Status s = pick(d, k, h, value, PickMode::plain);
  // Comes after pick has bound the earlier keys again, and before the error check, so no command
  // stays bound either way.
  d.screen.bind("");
  if (!s) return s.error();
  const std::string w = rt::ascii_lower(d.screen.window());
  // True needs both enter and one of the two windows; false is an ordinary answer here, not a
  // failed selection.
  return enter && (w == "wtrva" || w == "wtrre");
}

}  // namespace

rt::Result<bool> codcvv(DocumentCodes& d, std::string_view h, bool enter) {
  return valid(d, kCv, h, enter);
}
rt::Result<bool> codemv(DocumentCodes& d, std::string_view h, bool enter) {
  return valid(d, kEm, h, enter);
}

rt::Status kbri(DocumentCodes& d, std::string_view tbkn) {
  const std::string lower = rt::ascii_lower(tbkn);
  // The two codcv names must match letter for letter, while the codem names match in any case. A
  // name that is none of the four does nothing.
  if (tbkn == "txtCodcv15") return codcvch(d, "v", d.vars.codcv, PickMode::i);
  if (tbkn == "txtCodcvre") return codcvch(d, "r", d.vars.codcv, PickMode::i);
  if (lower == "tbkcodemv") return codemch(d, "v", d.vars.codem, PickMode::i);
  if (lower == "tbkcodemr") return codemch(d, "r", d.vars.codem, PickMode::i);
  return {};
}

namespace {

// Serves both kbre and kbrs. Their modes return before a list is built, so here the form name only
// decides between codcv and codem, and the "v" or "r" and the code passed on are not read.
rt::Status closed(DocumentCodes& d, std::string_view form, PickMode mode) {
  const std::string lower = rt::ascii_lower(form);
  if (form == "Frmgkccv") return codcvch(d, "v", d.vars.codcv, mode);
  if (form == "Frmgkccr") return codcvch(d, "r", d.vars.codcv, mode);
  if (lower == "frmgkcev") return codemch(d, "v", d.vars.codem, mode);
  if (lower == "frmgkcer") return codemch(d, "r", d.vars.codem, mode);
  return {};
}

}  // namespace

rt::Status kbre(DocumentCodes& d, std::string_view frmgkn) {
  return closed(d, frmgkn, PickMode::e);
}
// Takes no row: for a known form it refreshes the screen and, for codcv, works out stvai again.
rt::Status kbrs(DocumentCodes& d, std::string_view frmgkn) {
  return closed(d, frmgkn, PickMode::s);
}

}  // namespace data

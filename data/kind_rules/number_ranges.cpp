/*
 * Checks and hands out document and receipt numbers against the ranges of the kinds table. eplaja
 * gathers the manual ranges into the cursor plaja; chkplj looks a number up there and leaves the
 * cursor on the range that holds it; nrdoerr and nrdonext then read that current row. chknrdo
 * joins the check, the question to the user and the reread of the kind row by rdoc. For a new
 * number, selmx finds the highest one in use and enrdo1 tests whether a candidate is taken, on the
 * server when sqcmd is set and otherwise in the local headers.
 */
#include "data/kind_rules/number_ranges.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <tuple>

#include "data/records/field_reads.h"
#include "lib/values/local_names.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/blanks.h"

namespace data {
namespace {

std::string trimmed(std::string_view s) { return std::string(rt::trim_blanks(s)); }

// Gives the digits without decimals and does not pad them to a width.
std::string seven(const rt::Decimal& n) { return n.to_string(0); }

// The document key of a header: kind and form in two positions each, number in seven.
std::string doc_key_text(std::string_view fetr, std::string_view fldo, const rt::Decimal& nrdo) {
  // Kind va, form FA and number 12 give "vaFA" followed by five blanks and "12". The widths are
  // minimums: a longer part is not cut.
  return fmt::format("{:<2}{:<2}{:>7}", rt::trim_blanks(fetr), rt::trim_blanks(fldo),
                     nrdo.to_string(0));
}

bool in(const rt::Decimal& n, const rt::Decimal& lo, const rt::Decimal& hi) {
  // Both ends belong to the range, and it needs nothing more than the less-than operator.
  return !(n < lo) && !(hi < n);
}

// The kind table of the firm folder, open under its own name (area kept).
rt::Result<rt::WorkArea*> kind_table(NumberRanges& r) {
  rt::KeepSelected keep(r.session);
  // A kind table that is already open is used as it stands, so callers share its order and record
  // position with whoever opened it.
  if (rt::WorkArea* a = r.session.area("fetr")) return a;
  auto o = r.openers.pcu("fetr");
  if (!o) return o.error();
  rt::WorkArea* a = r.session.area("fetr");
  if (!a) return rt::Error(rt::err::kNoTableInUse, "The kind table fetr did not open");
  return a;
}

// The first number of the first row of the server's answer; 0 when it is null.
rt::Result<rt::Decimal> server_number(NumberRanges& r, const sql::SqcmdResult& res) {
  const sql::SqcmdCommand& c = *res.command;
  if (!c.ok()) return rt::Error(rt::err::kOdbc, "The server did not answer: " + c.cmd);
  rt::WorkArea* a = r.session.area(c.cname);
  // An answer without a cursor, columns or rows counts as 0, which selmx reads as "no number yet".
  if (!a || a->fcount() == 0) return rt::Decimal(0);
  if (auto s = a->go_top(); !s) return s.error();
  if (a->eof()) return rt::Decimal(0);
  auto v = a->value(size_t{0});
  if (!v) return v.error();
  // max() over no rows gives null, so this is the normal answer for a form not used before.
  if (v->is_null()) return rt::Decimal(0);
  if (v->is_number()) return v->number();
  // The number may also arrive as text; text that does not parse counts as 0.
  return rt::Decimal::parse(rt::trim_blanks(v->text())).value_or(rt::Decimal(0));
}

// A statement with ?mxft, ?mxfd, ?mxnr bound to the given values.
sql::SqcmdResult bound(NumberRanges& r, const std::string& statement, std::string_view ft,
                       std::string_view fd, const rt::Decimal& nr = rt::Decimal(0)) {
  lib::LocalNames names(r.session.outer());
  names.set("mxft", rt::Value::character(std::string(ft)));
  names.set("mxfd", rt::Value::character(std::string(fd)));
  names.set("mxnr", rt::Value::numeric(nr));
  rt::Resolver* outer = r.session.outer();
  // names lives only in this call, so the former resolver is put back before the return. The
  // result of the command comes back unchecked, for the caller to test.
  r.session.set_outer(&names);
  sql::SqcmdResult res = sql::sqcmd(*r.sqcmd, statement, "/noerrors");
  r.session.set_outer(outer);
  return res;
}

std::string padded(std::string_view text, size_t width) {
  // Cuts as well as fills: with width 2, "F" becomes "F " and "FAX" becomes "FA".
  std::string t(text.substr(0, width));
  t.resize(width, ' ');
  return t;
}

// The headers' tag whose key begins with kind and form (the document key), or empty when the
// table has none.
rt::Result<std::string> document_key_tag(rt::WorkArea& a) {
  auto tags = a.tag_descriptions();
  if (!tags) return tags.error();
  for (const auto& t : *tags) {
    std::string key;
    // Blanks and case are ignored, so a key written "FETR + FLDO + ..." is recognised too.
    for (char ch : t.key)
      if (ch != ' ') key += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // A tag with a condition could leave out headers that have to be counted, so only an
    // unfiltered, ascending one is accepted.
    if (key.starts_with("fetr+fldo+") && t.condition.empty() && !t.descending) return t.name;
  }
  return std::string();
}

}  // namespace

std::string DocumentNumbers::kind2() const {
  // Only the first two positions count, then blanks go: "va " gives "va".
  return std::string(rt::trim_blanks(fetr.substr(0, std::min<size_t>(fetr.size(), 2))));
}

rt::Result<bool> eplaja(NumberRanges& r) {
  rt::KeepSelected keep(r.session);
  auto k = kind_table(r);
  if (!k) return k.error();
  rt::WorkArea& a = **k;
  const std::string kind = trimmed(r.doc.fetr);
  const bool all_forms = r.doc.fere();
  // The set drops repeated ranges and sorts by type first. A blank sorts before letters, so the
  // main range comes to the top of plaja.
  std::set<std::tuple<std::string, rt::Decimal, rt::Decimal>> ranges;
  const std::string order = a.order();
  // Without an active order the walk does not depend on the tag another user of this area had set.
  // The order is put back below, before the result of the walk is examined.
  if (auto s = a.set_order(""); !s) return s.error();
  auto walked = each_row(a, [&]() -> rt::Result<bool> {
    auto aut = logical_of(a, "aut");
    if (!aut) return aut.error();
    // Rows marked aut contribute no range.
    if (*aut) return true;
    auto cd = text_of(a, "cdetr");
    if (!cd) return cd.error();
    const std::string c = trimmed(*cd);
    // Kinds are compared over the shorter of the two lengths, so "v" matches "va", and an empty
    // kind matches every row.
    const size_t n = std::min(c.size(), kind.size());
    if (c.compare(0, n, kind, 0, n) != 0) return true;
    if (!all_forms) {
      auto fo = text_of(a, "cdotr");
      if (!fo) return fo.error();
      if (trimmed(*fo) != trimmed(r.doc.fldo)) return true;
    }
    auto tp = text_of(a, "tipd");
    auto n1 = number_of(a, "nr1");
    auto n2 = number_of(a, "nr2");
    if (!tp) return tp.error();
    if (!n1) return n1.error();
    if (!n2) return n2.error();
    // A missing type is stored as one blank, the form in which chkplj looks for it.
    ranges.insert({tp->empty() ? std::string(" ") : tp->substr(0, 1), *n1, *n2});
    return true;
  });
  if (auto s = a.set_order(order); !s) return s.error();
  if (!walked) return walked.error();
  // The cursor is rebuilt on each call, so ranges of the previous document do not remain.
  if (r.session.used("plaja")) (void)r.session.close("plaja");
  auto p = r.session.create_cursor("plaja", "tipd C(1), nr1 N(7), nr2 N(7)");
  if (!p) return p.error();
  for (const auto& [tp, n1, n2] : ranges) {
    if (auto s = (*p)->append_blank(); !s) return s.error();
    if (auto s = (*p)->replace({{"tipd", rt::Value::character(tp)},
                                {"nr1", rt::Value::numeric(n1)},
                                {"nr2", rt::Value::numeric(n2)}});
        !s)
      return s.error();
  }
  // chkplj tests just the current row when there is a single range, so the cursor must stand on
  // it.
  if (auto s = (*p)->go_top(); !s) return s.error();
  // True means more than one range. With exactly one, plaja has a row but the flag is false.
  r.doc.eplaja = ranges.size() > 1;
  return r.doc.eplaja;
}

rt::Result<bool> chkplj(NumberRanges& r, const rt::Decimal& n) {
  rt::KeepSelected keep(r.session);
  rt::WorkArea* p = r.session.area("plaja");
  if (!p) return rt::Error(rt::err::kNoTableInUse, "The ranges cursor plaja is not built");
  // The position is noted because a failed search must return to the range the user was in, which
  // nrdoerr names in its message.
  const bool at_end = p->eof();
  const int32_t here = p->recno();
  auto holds = [&]() -> rt::Result<bool> {
    auto n1 = number_of(*p, "nr1");
    auto n2 = number_of(*p, "nr2");
    if (!n1) return n1.error();
    if (!n2) return n2.error();
    return in(n, *n1, *n2);
  };
  if (!r.doc.eplaja) {
    // An empty cursor holds no range, so no number is inside.
    if (at_end) return false;
    return holds();
  }
  // Type "i" marks a number taken outside the ranges and has no row of its own, so the search
  // starts from the blank type.
  const std::string want = r.doc.tipd == "i" ? " " : (r.doc.tipd.empty() ? " " : r.doc.tipd);
  // The row of the document's own range first, then the first range holding n.
  for (int pass = 0; pass < 2; ++pass) {
    if (auto s = p->go_top(); !s) return s.error();
    while (!p->eof()) {
      auto tp = text_of(*p, "tipd");
      if (!tp) return tp.error();
      const std::string t = tp->empty() ? " " : *tp;
      // Say the ranges are blank 1 to 100 and B 500 to 600, the type is blank and n is 550. The
      // first pass tests 1 to 100 and stops; the second reaches B, sets tipd to "B" and leaves the
      // cursor there.
      if (pass == 0 ? t == want : true) {
        auto h = holds();
        if (!h) return h.error();
        if (*h) {
          if (pass == 1) r.doc.tipd = t;
          return true;
        }
        // Only the first row of the wanted type is tried here; further rows of that type get their
        // turn in the second pass.
        if (pass == 0) break;
      }
      if (auto s = p->skip(1); !s) return s.error();
    }
  }
  if (auto s = at_end ? p->go_eof() : p->go(here); !s) return s.error();
  return false;
}

std::string nrdoerr(NumberRanges& r) {
  const DocumentNumbers& d = r.doc;
  const std::string fo = trimmed(d.fldo);
  if (((d.feva() || d.fevr()) && fo == "FA") || d.fere()) {
    rt::WorkArea* p = r.session.area("plaja");
    // With no current range the message shows 0 and 0.
    rt::Decimal n1(0), n2(0);
    if (p && !p->eof()) {
      if (auto v = number_of(*p, "nr1")) n1 = *v;
      if (auto v = number_of(*p, "nr2")) n2 = *v;
    }
    return "Numarul documentului intre " + seven(n1) + " si " + seven(n2);
  }
  if ((d.feto() || d.fets()) && fo == "AV") {
    return "Numarul avizului intre " + seven(d.nrav1) + " si " + seven(d.nrav2);
  }
  // Other kinds and forms have no range text, so the question in chknrdo then starts with the
  // blank before "Doriti".
  return {};
}

rt::Result<bool> chknrdo(NumberRanges& r, bool excl) {
  DocumentNumbers& d = r.doc;
  const std::string fo = trimmed(d.fldo);
  const bool sale = d.feva() || d.fevr();
  // Documents without a range rule stay inside, whatever their number.
  bool inside = true;
  if ((sale && fo == "FA") || d.eplaja) {
    auto c = chkplj(r, d.nrdo);
    if (!c) return c.error();
    inside = *c;
  } else if ((d.fets() || d.feto()) && fo == "AV") {
    inside = in(d.nrdo, d.nrav1, d.nrav2);
  }
  bool result = true;
  bool supplied = false;
  // The hook is asked only for a number outside the ranges. When it returns true, the number it
  // left in the document is accepted without a second check.
  if (!inside) supplied = r.nrdonext && r.nrdonext(d);
  if (!inside && !supplied) {
    // With excl the number is refused without a question.
    if (excl) {
      result = false;
    } else if (r.messages.nuda(nrdoerr(r) + " Doriti sa continuati cu acest numar?") ==
               lib::kNuda_Nu) {
      result = false;
    } else {
      // The user keeps the number, and the type "i" records it as taken outside; selmx leaves such
      // numbers out of its maximum.
      d.tipd = "i";
      if (r.shgw) r.shgw();
    }
  } else {
    // These documents keep the type chkplj may have just set; for the others the type goes back to
    // blank.
    const bool keeps =
        (sale && (fo == "FA" || fo == "BO" || fo == "fa" || fo == "CR")) || (d.fere() && d.eplaja);
    if (!keeps) d.tipd = " ";
  }
  // The kind row is read again even after a refusal, since the type may have changed. Type "i"
  // reads the blank type's row. A row not found is no error here.
  auto read = rdoc(r, d.fetr, d.fldo, d.tipd == "i" ? " " : d.tipd);
  if (!read) return read.error();
  if (r.shgw) r.shgw();
  return result;
}

std::string nrplerr(const DocumentNumbers& d) {
  return "Numarul chitantei intre " + seven(d.nrch1) + " si " + seven(d.nrch2);
}

// The return value is true in all cases. A refusal shows in the document instead: nrpl goes back
// to nrpl_ and refocus_nrpl is set.
bool chknrpl(NumberRanges& r) {
  DocumentNumbers& d = r.doc;
  d.refocus_nrpl = false;
  if (in(d.nrpl, d.nrch1, d.nrch2)) {
    d.tipi = " ";
  } else if (r.messages.nuda(nrplerr(d) + " Doriti sa continuati cu acest numar?") ==
             lib::kNuda_Nu) {
    d.nrpl = d.nrpl_;
    d.refocus_nrpl = true;
  } else {
    d.tipi = "i";
  }
  return true;
}

rt::Result<int> mxp(NumberRanges& r, std::string_view d) {
  rt::KeepSelected keep(r.session);
  rt::WorkArea* c = r.session.area("confdrs");
  if (!c) {
    auto o = r.openers.pcu("confdrs");
    if (!o) return o.error();
    c = r.session.area("confdrs");
    if (!c) return rt::Error(rt::err::kNoTableInUse, "The print configuration did not open");
  }
  const std::string form = trimmed(d);
  const std::string tipd = r.doc.tipd.empty() ? " " : r.doc.tipd;
  // Stays 0 when the form has no row in confdrs.
  int out = 0;
  auto walked = each_row(*c, [&]() -> rt::Result<bool> {
    auto fo = text_of(*c, "fldo");
    if (!fo) return fo.error();
    if (trimmed(*fo) != form) return true;
    // Only invoices of form FA are told apart by type; for other forms the first row of the form
    // decides.
    if (form == "FA") {
      auto tp = text_of(*c, "tipd");
      if (!tp) return tp.error();
      if ((tp->empty() ? std::string(" ") : tp->substr(0, 1)) != tipd) return true;
    }
    auto m = number_of(*c, "mxpoz");
    if (!m) return m.error();
    out = static_cast<int>(m->to_int64());
    // Returning false ends the walk, so the first matching row wins.
    return false;
  });
  if (!walked) return walked.error();
  return out;
}

rt::Result<bool> rdoc(NumberRanges& r, std::string_view ft, std::string_view fd,
                      std::string_view tp, bool readmode) {
  rt::KeepSelected keep(r.session);
  auto k = kind_table(r);
  if (!k) return k.error();
  rt::WorkArea& a = **k;
  std::string kind(ft);
  if (kind.size() == 2) kind += ' ';
  const std::string form(fd);
  const std::string type = tp.empty() ? " " : std::string(tp.substr(0, 1));
  const std::string order = a.order();
  bool found = false;
  auto walked = [&]() -> rt::Status {
    // With the order off, the search passes through the rows in record order, and the first match
    // is taken.
    if (auto s = a.set_order(""); !s) return s;
    if (auto s = a.go_top(); !s) return s;
    while (!a.eof()) {
      auto c = text_of(a, "cdetr");
      auto o = text_of(a, "cdotr");
      auto t = text_of(a, "tipd");
      if (!c) return c.error();
      if (!o) return o.error();
      if (!t) return t.error();
      const std::string tt = t->empty() ? " " : t->substr(0, 1);
      if (rt::trim_blanks(*c) == rt::trim_blanks(kind) && trimmed(*o) == trimmed(form) &&
          tt == type) {
        found = true;
        return {};
      }
      if (auto s = a.skip(1); !s) return s;
    }
    return {};
  }();
  // The record number is taken before the order changes, so go can bring the table back to the
  // found row. Zero stands for the end of the table and is not used, because found is then false.
  const int32_t at = a.eof() ? 0 : a.recno();
  if (auto s = a.set_order(order); !s) return s.error();
  if (!walked) return walked.error();
  // When no row matches, the document's switches, date and print limits stay as they were.
  if (!found) return false;
  if (auto s = a.go(at); !s) return s.error();
  auto vl = logical_of(a, "vldat");
  auto as = logical_of(a, "astazi");
  auto ta = logical_of(a, "tampon");
  // All three switches are read and checked before the first is assigned, so a failed read does
  // not leave the document half updated.
  if (!vl) return vl.error();
  if (!as) return as.error();
  if (!ta) return ta.error();
  r.doc.vldat = *vl;
  r.doc.astazi = *as;
  r.doc.tampon = *ta;
  // In read mode the stored date is kept. Otherwise an astazi kind gets the current date, from the
  // today hook if one is set.
  if (r.doc.astazi && !readmode) r.doc.data = r.today ? r.today() : rt::Date::today();
  const std::string f = trimmed(fd);
  // Other forms give a null slot, and no print limit is read for them.
  int* slot = f == "AB"   ? &r.doc.mxpab
              : f == "FA" ? &r.doc.mxpfa
              : f == "AV" ? &r.doc.mxpav
              : f == "CF" ? &r.doc.mxpcf
                          : nullptr;
  if (slot) {
    auto m = mxp(r, f);
    if (!m) return m.error();
    *slot = *m;
  }
  return true;
}

rt::Result<rt::Decimal> selmx(NumberRanges& r, std::string_view ft_in, std::string_view fd_in,
                              const rt::Decimal& ini) {
  rt::KeepSelected keep(r.session);
  const std::string ft = trimmed(ft_in);
  const std::string fd = trimmed(fd_in);
  // What is counted: the column, the kinds, the form and the further conditions.
  struct Count {
    std::string column = "nrdo";
    std::vector<std::string> kinds;
    std::string form;
    std::string flpl;         // payment form required, empty: any
    bool tipi_blank = false;  // payments of an outside receipt number do not count
    bool tipd_blank = false;  // only the main range
    bool tipd_not_i = false;  // numbers taken outside the ranges do not count
    bool tipi_not_i = false;
  } c;
  const bool server = r.sqcmd != nullptr;
  // A given kind is counted by itself. With an empty kind the form alone picks the group of kinds
  // that share one numbering.
  if (!ft.empty()) {
    c.kinds = {ft};
    c.form = fd;
    c.tipd_not_i = true;
  } else if (fd == "BO" || fd == "CR" || fd == "CH") {
    // These count the receipt number nrpl on FA headers, and the requested form becomes the
    // payment form to match.
    c.column = "nrpl";
    c.kinds = {"va", "vr"};
    c.form = "FA";
    c.flpl = fd;
    c.tipi_blank = fd == "CH";
    c.tipi_not_i = true;
  } else if (fd == "BF") {
    c.kinds =
        server ? std::vector<std::string>{"to", "ts", "tr"} : std::vector<std::string>{"to", "ts"};
    c.form = "BF";
    c.tipd_not_i = true;
  } else if (fd == "AV") {
    c.kinds = {"to", "ts", "tr"};
    c.form = "AV";
    c.tipd_blank = true;
  } else if (fd == "FA") {
    c.kinds = {"va", "vr"};
    c.form = "FA";
    c.tipd_blank = true;
  } else {
    return rt::Error(rt::err::kSyntax, fmt::format("selmx has no count for form \"{}\"", fd));
  }
  rt::Decimal mx(0);
  if (server) {
    std::string where;
    // A single kind is the one the caller passed, so it is bound as a value. The lists below are
    // made of constants from this function.
    if (c.kinds.size() == 1) {
      where = "fetr = ?mxft and binary fldo = ?mxfd";
    } else {
      std::string list;
      for (const auto& k : c.kinds) list += (list.empty() ? "'" : ", '") + k + "'";
      where = "fetr in (" + list + ") and binary fldo = ?mxfd";
    }
    if (!c.flpl.empty()) where += " and binary flpl = ?mxnrform";
    if (c.tipi_blank) where += " and trim(tipi) = ''";
    if (c.tipd_blank) where += " and trim(tipd) = ''";
    if (c.tipd_not_i) where += " and tipd <> 'i'";
    if (c.tipi_not_i) where += " and tipi <> 'i'";
    // This statement also needs mxnrform, which bound does not set, so it has a resolver of its
    // own, put back in the same way.
    lib::LocalNames names(r.session.outer());
    names.set("mxft", rt::Value::character(c.kinds.front()));
    names.set("mxfd", rt::Value::character(c.form));
    names.set("mxnrform", rt::Value::character(c.flpl));
    rt::Resolver* outer = r.session.outer();
    r.session.set_outer(&names);
    const sql::SqcmdResult res = sql::sqcmd(
        *r.sqcmd, "select cast(max(" + c.column + ") as decimal) as mx from fisdoc where " + where,
        "/noerrors");
    r.session.set_outer(outer);
    auto n = server_number(r, res);
    if (!n) return n.error();
    mx = *n;
  } else {
    // The headers get the alias fdmx, so the walk does not move an area open under the name
    // fisdoc.
    auto o = r.openers.dcu("fisdoc", "fdmx");
    if (!o) return o.error();
    rt::WorkArea* a = r.session.area("fdmx");
    if (!a) return rt::Error(rt::err::kNoTableInUse, "The headers fisdoc did not open");
    // Both walks below use this test. Returning true passes on to the next header, also when the
    // present one is not counted.
    auto row = [&]() -> rt::Result<bool> {
      auto k = text_of(*a, "fetr");
      auto f = text_of(*a, "fldo");
      if (!k) return k.error();
      if (!f) return f.error();
      // The document key begins with kind + form.
      if (std::find(c.kinds.begin(), c.kinds.end(), trimmed(*k)) == c.kinds.end()) return true;
      if (trimmed(*f) != c.form) return true;
      auto field_is = [&](const char* name, auto pred) -> rt::Result<bool> {
        auto t = text_of(*a, name);
        if (!t) return t.error();
        return pred(trimmed(*t));
      };
      // Each entry holds a switch, a field and its test. The plus turns each lambda into a plain
      // function pointer, so the four tuples have one type and fit in one list.
      for (auto [on, name, ok] :
           {std::tuple{c.tipi_blank, "tipi", +[](const std::string& t) { return t.empty(); }},
            std::tuple{c.tipd_blank, "tipd", +[](const std::string& t) { return t.empty(); }},
            std::tuple{c.tipd_not_i, "tipd", +[](const std::string& t) { return t != "i"; }},
            std::tuple{c.tipi_not_i, "tipi", +[](const std::string& t) { return t != "i"; }}}) {
        if (!on) continue;
        auto pass = field_is(name, ok);
        if (!pass) return pass.error();
        if (!*pass) return true;
      }
      if (!c.flpl.empty()) {
        auto pass = field_is("flpl", [&](const std::string& t) { return t == c.flpl; });
        if (!pass) return pass.error();
        if (!*pass) return true;
      }
      auto n = number_of(*a, c.column);
      if (!n) return n.error();
      if (mx < *n) mx = *n;
      return true;
    };
    auto tag = document_key_tag(*a);
    if (!tag) return tag.error();
    // Without a suitable tag every header is read; the row test gives the same maximum, only more
    // slowly.
    if (tag->empty()) {
      if (auto walked = each_row(*a, row); !walked) return walked.error();
    } else {
      // Only the key range of each kind and form is read, not every header of the firm.
      const std::string order = a->order();
      rt::Status walked = a->set_order(*tag);
      for (const auto& kind : c.kinds) {
        if (!walked) break;
        // For kind va and form FA the key is "vaFA", the start of the document key.
        walked = a->set_key(rt::Value::character(padded(kind, 2) + padded(c.form, 2)));
        if (walked) walked = each_row(*a, row);
        // The key range is lifted after each kind, also after a failed walk, so it does not stay
        // on the table.
        a->clear_key();
      }
      // An error from the walk takes precedence over one from restoring the order.
      if (auto back = a->set_order(order); walked && !back) walked = back;
      if (!walked) return walked.error();
    }
  }
  mx = mx.round(0);
  // Callers add 1 to the result, so an unused numbering starting at 500 gives 499 and the first
  // document gets 500.
  if (mx.is_zero()) return ini - rt::Decimal(1);
  return mx;
}

rt::Result<rt::Decimal> selmxnrd(rt::Session& s, std::string_view file, std::string_view expr,
                                 std::string_view tag) {
  rt::KeepSelected keep(s);
  rt::WorkArea* a = s.area(file);
  if (!a) return rt::Error(rt::err::kNoTableInUse, fmt::format("Alias {} is not open", file));
  const std::string order = a->order();
  // Unlike selmx, this walks an area the caller already has open, so order and position are both
  // noted for the way back.
  const bool at_end = a->eof();
  const int32_t here = a->recno();
  rt::Decimal last(0);
  rt::Status walk = [&]() -> rt::Status {
    if (auto st = a->set_order(tag); !st) return st;
    return each_row(*a, [&]() -> rt::Result<bool> {
      auto k = text_of(*a, "fetr");
      auto f = text_of(*a, "fldo");
      auto n = number_of(*a, "nrdo");
      if (!k) return k.error();
      if (!f) return f.error();
      if (!n) return n.error();
      const std::string key = *k + *f + fmt::format("{:>7}", n->to_string(0));
      // The result is the number of the last match in tag order, not a computed maximum, so the
      // tag must sort by number. An empty expr matches every row, and no match leaves 0.
      if (key.compare(0, expr.size(), expr) == 0) last = *n;
      return true;
    });
  }();
  rt::Status back = a->set_order(order);
  if (back) back = at_end ? a->go_eof() : a->go(here);
  if (!walk) return walk.error();
  if (!back) return back.error();
  return last;
}

rt::Result<Period> calpmax(rt::Session& s, lib::Messages& messages) {
  rt::WorkArea* a = s.current();
  if (!a) return rt::Error(rt::err::kNoTableInUse, "No table is selected");
  messages.ww(1, "Calculare perioada maxima...");
  const std::string order = a->order();
  Period p;
  // In the order of tag data, the first row gives the start of the period and the last row its
  // end. An empty table leaves both at their defaults.
  rt::Status walk = [&]() -> rt::Status {
    if (auto st = a->set_order("data"); !st) return st;
    if (auto st = a->go_top(); !st) return st;
    if (!a->eof()) {
      auto v = a->value("data");
      if (!v) return v.error();
      p.dat1 = *v;
    }
    if (auto st = a->go_bottom(); !st) return st;
    if (!a->eof()) {
      auto v = a->value("data");
      if (!v) return v.error();
      p.dat2 = *v;
    }
    return {};
  }();
  // The order is put back even when the walk failed; the record position is not restored.
  rt::Status back = a->set_order(order);
  if (!walk) return walk.error();
  if (!back) return back.error();
  return p;
}

rt::Result<bool> enrdo1(NumberRanges& r, std::string_view fetr, std::string_view fldo,
                        const rt::Decimal& nrdo) {
  rt::KeepSelected keep(r.session);
  if (r.sqcmd) {
    const sql::SqcmdResult res = bound(r, "call enrdo(?mxft, ?mxfd, ?mxnr)", fetr, fldo, nrdo);
    const sql::SqcmdCommand& c = *res.command;
    if (!c.ok()) return rt::Error(rt::err::kOdbc, "The server did not answer: " + c.cmd);
    rt::WorkArea* a = r.session.area(c.cname);
    if (!a || a->fcount() == 0) return false;
    if (auto st = a->go_top(); !st) return st.error();
    if (a->eof()) return false;
    auto v = a->value("r");
    if (!v) return v.error();
    // The procedure's column r is null or blank for a free number; other content means the number
    // is taken.
    return !v->is_null() && !rt::trim_blanks(v->text()).empty();
  }
  auto want = doc_key_text(fetr, fldo, nrdo);
  auto o = r.openers.dcu("fisdoc", "fdmx");
  if (!o) return o.error();
  rt::WorkArea* a = r.session.area("fdmx");
  if (!a) return rt::Error(rt::err::kNoTableInUse, "The headers fisdoc did not open");
  bool taken = false;
  auto walked = each_row(*a, [&]() -> rt::Result<bool> {
    auto k = text_of(*a, "fetr");
    auto f = text_of(*a, "fldo");
    auto n = number_of(*a, "nrdo");
    if (!k) return k.error();
    if (!f) return f.error();
    if (!n) return n.error();
    // Both sides go through doc_key_text, so blanks around kind and form make no difference. The
    // first match ends the walk.
    if (doc_key_text(*k, *f, *n) == want) taken = true;
    return !taken;
  });
  if (!walked) return walked.error();
  return taken;
}

rt::Result<bool> nrdonext(NumberRanges& r, bool nrdoauto) {
  // Without automatic numbering the document is left alone, and false says that no number was
  // supplied.
  if (!nrdoauto) return false;
  rt::Decimal ini(1);
  // The start comes from the range plaja stands on, so the result depends on where chkplj or
  // eplaja left the cursor. Without a row, or with nr1 at 0, numbering starts at 1.
  if (rt::WorkArea* p = r.session.area("plaja"); p && !p->eof()) {
    auto n1 = number_of(*p, "nr1");
    if (!n1) return n1.error();
    if (!n1->is_zero()) ini = *n1;
  }
  auto last = selmx(r, r.doc.fetr, r.doc.fldo, ini);
  if (!last) return last.error();
  rt::Decimal next = *last + rt::Decimal(1);
  // A number taken by a document the highest one does not count (of type i) is passed over;
  // the headers are finite, so the walk ends.
  for (int guard = 0; guard < 10000000; ++guard) {
    // If the highest counted number is 12 and 13 belongs to a document of type i, the first test
    // finds 13 taken and the next tries 14.
    auto taken = enrdo1(r, r.doc.fetr, r.doc.fldo, next);
    if (!taken) return taken.error();
    if (!*taken) break;
    next = next + rt::Decimal(1);
  }
  // The document is changed only here, so an error on the way leaves its old number.
  r.doc.nrdo = next;
  return true;
}

}  // namespace data

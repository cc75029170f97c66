/*
 * Toggles delete marks under the guards of each window, writes a document's kind in capitals for
 * the quick delete, and compacts the stock and header tables. The local compactions borrow their
 * tables through Borrowed, collect row numbers in a scan and change the rows only after it; then
 * they pack through npack, except that network mode flags headers instead. Borrowed gives back
 * order, filter and row, and KeepSelected the selected area. The server's stock compaction sends
 * one statement instead. A guard's refusal is a false result with a message, while a failed
 * operation is an error.
 */
#include "data/maintenance/delete_marks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <optional>

#include "runtime/expr/expression.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"

namespace data {
namespace {

// What a borrowed alias had: order, filter and row (0 at the end of file).
struct AreaState {
  std::string order;
  std::string filter;
  int32_t recno = 0;
  bool eof = false;
};

AreaState save(rt::WorkArea& w) { return {w.order(), w.filter(), w.recno(), w.eof()}; }

// Order and filter come first, so that the row is set with both in effect. After a pack the saved
// row may no longer exist: row 9 in a table now holding 6 rows goes to the end of file.
rt::Status restore(rt::WorkArea& w, const AreaState& st) {
  if (auto r = w.set_order(st.order); !r.is_ok()) return r;
  if (auto r = w.set_filter(st.filter); !r.is_ok()) return r;
  if (st.eof || st.recno <= 0 || static_cast<uint32_t>(st.recno) > w.reccount()) return w.go_eof();
  return w.go(st.recno);
}

using rt::KeepSelected;

// A null or a value of another type counts as false; only a failure to read the field is an error.
rt::Result<bool> is_true(rt::WorkArea& w, std::string_view field) {
  auto v = w.value(field);
  if (!v) return v.error();
  return v->type() == rt::Type::Logical && !v->is_null() && v->logical();
}

// A table of the data folder borrowed for a run: the alias when it is open (its state kept),
// else the file opened shared under it and closed at the end.
class Borrowed {
 public:
  Borrowed(rt::Session& s) : s_(s) {}
  // A copy would restore and close the same aliases a second time.
  Borrowed(const Borrowed&) = delete;
  Borrowed& operator=(const Borrowed&) = delete;
  // Covers the early error returns. A failure here cannot be reported, so the successful path
  // calls finish() itself; that empties both lists and leaves nothing for this call to do.
  ~Borrowed() { (void)finish(); }

  // Missing file: null without an error when `optional`.
  rt::Result<rt::WorkArea*> open(const std::string& path, std::string_view alias,
                                 std::string_view order, bool optional = false) {
    // An open alias wins and `path` is not compared with the table it holds. The state is recorded
    // before anything changes, so a failure in the next two steps is still undone.
    if (rt::WorkArea* w = s_.area(alias)) {
      kept_.push_back({w->number(), save(*w)});
      // Rows hidden by the caller's filter must be visible to the scans and seeks of the run.
      if (auto r = w->set_filter(""); !r.is_ok()) return r.error();
      if (auto r = w->set_order(order); !r.is_ok()) return r.error();
      return w;
    }
    if (optional && !std::filesystem::exists(path)) return static_cast<rt::WorkArea*>(nullptr);
    rt::UseOptions o;
    o.alias = std::string(alias);
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    o.order = std::string(order);
    auto w = s_.use(path, o);
    if (!w) return w.error();
    // Only aliases opened here are listed, so finish() does not close a table the caller had open.
    opened_.push_back(std::string(alias));
    return *w;
  }

  // Gives back the kept aliases and closes the opened ones; the first failure.
  rt::Status finish() {
    // A failed restore does not stop the loop: the other aliases are still given back, and the
    // first failure is returned.
    rt::Status first = rt::Status::ok();
    for (const auto& [n, st] : kept_) {
      // The area is looked up again by number, since the run may have closed or reopened its
      // table.
      if (rt::WorkArea* w = s_.area(n)) {
        if (auto r = restore(*w, st); !r.is_ok() && first.is_ok()) first = r;
      }
    }
    kept_.clear();
    for (const auto& a : opened_) {
      if (s_.used(a)) (void)s_.close(a);
    }
    opened_.clear();
    return first;
  }

 private:
  rt::Session& s_;
  std::vector<std::pair<int, AreaState>> kept_;
  std::vector<std::string> opened_;
};

// Works on the selected table and skips tags that tagex does not find, so a second call with the
// same tags does no harm.
rt::Status delete_tags(rt::Session& s, std::initializer_list<std::string_view> tags) {
  rt::WorkArea* w = s.current();
  if (!w) return rt::Error(rt::err::kNoTableInUse, "No table is selected");
  for (auto t : tags) {
    if (!tagex(s, w->alias(), t)) continue;
    // A tag in use as the current order is released before it is deleted. The tags are passed in
    // small letters, and the order's name is compared in either case.
    if (w->order() == rt::ascii_upper(t) || rt::ascii_lower(w->order()) == t) {
      if (auto r = w->set_order(""); !r.is_ok()) return r;
    }
    if (auto r = w->delete_tag(t); !r.is_ok()) return r;
  }
  return rt::Status::ok();
}

// Field names in the expression are resolved in the selected area, so `w` is selected for the
// evaluation and the caller's selection comes back on return.
rt::Result<rt::Value> eval_on(rt::Session& s, rt::WorkArea& w, std::string_view expr) {
  KeepSelected keep(s);
  if (auto r = s.select(w.number()); !r.is_ok()) return r.error();
  return rt::evaluate(expr, s, s.settings());
}

// Returns false so that a guard can show its text and leave in one statement.
bool refuse(lib::Messages& m, std::string_view text) {
  m.ww(-1, text);
  return false;
}

}  // namespace

rt::Result<bool> exist(rt::Session& s, std::string_view file, std::string_view tag,
                       const rt::Value& expr) {
  auto found = s.find(file);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  KeepSelected keep(s);
  const AreaState st = save(w);
  bool hit = false;
  rt::Status failure = w.set_filter("");
  if (failure.is_ok()) failure = w.set_order(tag);
  if (failure.is_ok()) {
    auto r = w.seek(expr);
    if (r)
      hit = *r;
    else
      failure = r.error();
  }
  // The alias is given back before the outcome is looked at, so a failed seek leaves it as it was
  // too. The seek's own error is reported ahead of one from the restore.
  auto back = restore(w, st);
  if (!failure.is_ok()) return failure.error();
  if (!back.is_ok()) return back.error();
  return hit;
}

rt::Result<std::string> reloff(rt::Session& s, std::string_view parent, std::string_view child) {
  auto found = s.find(parent);
  if (!found) return found.error();
  const std::string t = rt::ascii_lower(child);
  for (const auto& r : (*found)->relations()) {
    if (rt::ascii_lower(r.target) != t) continue;
    // Copied before the relation is cleared, since `r` may refer into the list that the clearing
    // changes.
    std::string expr = r.expression;
    if (auto st = (*found)->clear_relation(t); !st.is_ok()) return st.error();
    return expr;
  }
  return std::string();
}

// An alias that is not open gives false, not an error. An empty name ends the list early, and a
// 21st tag is not seen.
bool tagex(rt::Session& s, std::string_view alias, std::string_view tn) {
  rt::WorkArea* w = s.area(alias);
  if (!w) return false;
  const auto tags = w->tags();
  const std::string want = rt::ascii_lower(tn);
  for (size_t i = 0; i < tags.size() && i < 20; ++i) {
    if (tags[i].empty()) break;
    if (rt::ascii_lower(tags[i]) == want) return true;
  }
  return false;
}

rt::Status sdeletag(rt::Session& s) { return delete_tags(s, {"lopa"}); }

rt::Status tdeletag(rt::Session& s) { return delete_tags(s, {"lopa", "data"}); }

rt::Status dl(rt::Session& s) {
  rt::WorkArea* w = s.current();
  if (!w) return rt::Error(rt::err::kNoTableInUse, "No table is selected");
  // With no current row there is nothing to mark, and this is not an error.
  if (w->eof() || w->recno() <= 0) return rt::Status::ok();
  auto r = w->deleted() ? w->recall() : w->delete_records();
  if (!r.is_ok()) return r;
  // Stepping back from the first row sets bof, and only then does the pointer move one on.
  if (auto m = w->skip(-1); !m.is_ok()) return m;
  if (w->bof()) return w->skip(1);
  return rt::Status::ok();
}

// The window's name chooses the guards, and each must pass before dl touches a row. An unknown
// window gives false without a message.
rt::Result<bool> ctrlt(DeleteGuards& g, std::string_view window) {
  rt::Session& s = g.session;
  if (window == "Materiale") {
    auto stoc = s.find("stoc");
    if (!stoc) return stoc.error();
    auto k = (*stoc)->value("k");
    if (!k) return k.error();
    auto lines = exist(s, "tran", g.nk, *k);
    if (!lines) return lines.error();
    if (*lines) return refuse(g.messages, "Nu se sterge articolul daca are tranzactii.");
    auto q = (*stoc)->value("stoc");
    if (!q) return q.error();
    // Only a numeric quantity of exactly 0 lets the row go; a value that is not a number refuses
    // as well.
    if (!q->is_number() || q->as_double() != 0)
      return refuse(g.messages, "Nu se sterge articolul daca are stoc.");
    // dl works on the selected alias, so stoc must be selected first.
    if (auto r = s.select("stoc"); !r.is_ok()) return r.error();
    if (auto r = dl(s); !r.is_ok()) return r.error();
    return true;
  }
  if (window == "Nomenclator") {
    rt::WorkArea* art = s.current();
    if (!art) return rt::Error(rt::err::kNoTableInUse, "No article table is selected");
    bool has_stock = false;
    for (const auto& r : art->relations()) {
      if (rt::ascii_lower(r.target) != "stoc") continue;
      // The relation keeps stoc on the article's row, so a pointer not at the end of file means
      // that a stock row exists, whatever its quantity.
      if (rt::WorkArea* st = s.area(r.target); st && !st->eof()) has_stock = true;
    }
    // Orders are searched only when no stock row was found. When tran_ is not open the article
    // counts as having none.
    if (!has_stock && s.used("tran_")) {
      auto k1 = eval_on(s, *art, "k1");
      if (!k1) return k1.error();
      auto orders = exist(s, "tran_", g.nk, *k1);
      if (!orders) return orders.error();
      has_stock = *orders;
    }
    if (has_stock) return refuse(g.messages, "Nu se sterge fiindca exista in stoc sau la comenzi.");
    if (auto r = dl(s); !r.is_ok()) return r.error();
    return true;
  }
  if (window == "Tranzactii" || window == "Documentul_curent") {
    auto hdr = s.find("fisdoc");
    if (!hdr) return hdr.error();
    auto vali = is_true(**hdr, "vali");
    if (!vali) return vali.error();
    // The password is asked for only when the document is validated. With no password function
    // set, the answer is a refusal.
    if (*vali && !(g.password && g.password()))
      return refuse(g.messages, "Nu se sterge un document validat");
    if (auto r = dl(s); !r.is_ok()) return r.error();
    return true;
  }
  return false;
}

rt::Result<bool> ctrls(DeleteGuards& g, std::string_view window,
                       const std::function<void()>& after) {
  rt::Session& s = g.session;
  // Also ensures that the selected area is tran, which the use of s.current() below relies on.
  if (window != "Documentul_curent" || rt::ascii_lower(s.alias()) != "tran") return false;
  if (!(g.password && g.password())) {
    g.messages.ww(-1, "Nu s-a efectuat stergerea rapida");
    return false;
  }
  auto hdr = s.find("fisdoc");
  if (!hdr) return hdr.error();
  rt::WorkArea& h = **hdr;
  rt::WorkArea& tran = *s.current();
  // The three values are read and checked before the header is written, so an unreadable field
  // leaves it unchanged.
  auto fetr = h.value("fetr");
  auto fldo = h.value("fldo");
  auto nrdo = h.value("nrdo");
  if (!fetr) return fetr.error();
  if (!fldo) return fldo.error();
  if (!nrdo) return nrdo.error();
  // Small letters make the match independent of case: a kind "IVT" gives "iv".
  const std::string kind2 =
      rt::ascii_lower(fetr->text().substr(0, std::min<size_t>(2, fetr->text().size())));
  if (auto r = h.replace_expr({{"fetr", "upper(fetr)"}, {"ft", "upper(ft)"}});
      !r.is_ok())
    return r.error();
  // A transfer's lines carry a three-letter kind: its filter is widened to the two letters.
  const AreaState st = save(tran);
  auto line_kind = tran.value("fetr");
  // Three characters without a blank mean a transfer: "ivt" qualifies, while "iv " in a field
  // three wide does not.
  const bool transfer = line_kind && line_kind->is_text() &&
                        std::string_view(line_kind->text()).find(' ') == std::string::npos &&
                        line_kind->text().size() == 3;
  if (transfer) {
    if (auto r = tran.set_filter(fmt::format("left(fetr,2) == '{}'", kind2)); !r.is_ok())
      return r.error();
  }
  rt::Scope all = rt::Scope::all();
  // The header's values reach the condition as literals; a quote in them could change it.
  if (kind2.find('\'') != std::string::npos || !fldo->is_text() ||
      fldo->text().find('\'') != std::string::npos)
    return rt::Error(rt::err::kDataTypeMismatch, "The document's kind or form cannot be matched");
  std::string nr;
  // A numeric number is written without decimals and unquoted, so 12.0 becomes 12; a text number
  // is put in quotes.
  if (nrdo->is_number()) {
    nr = fmt::format("{}", static_cast<long long>(nrdo->as_double()));
  } else if (nrdo->is_text() && nrdo->text().find('\'') == std::string::npos) {
    nr = "'" + nrdo->text() + "'";
  } else {
    return rt::Error(rt::err::kDataTypeMismatch, "The document's number cannot be matched");
  }
  // For kind "iv", form "A" and number 12 the condition is lower(left(fetr,2)) == 'iv' and fldo ==
  // 'A' and nrdo == 12. The lower() also matches lines whose kind is already in capitals.
  all.for_cond =
      fmt::format("lower(left(fetr,2)) == '{}' and fldo == '{}' and nrdo == {}", kind2,
                  fldo->text(), nr);
  auto r = tran.replace_expr({{"fetr", "upper(fetr)"}}, all);
  // Runs before the result of the replacement is checked, so tran gets its order, filter and row
  // back even when that failed.
  auto back = restore(tran, st);
  if (!r.is_ok()) return r.error();
  if (!back.is_ok()) return back.error();
  g.messages.ww(-1, "S-a facut stergere rapida. Stocul trebuie reparat.");
  if (after) after();
  return true;
}

rt::Result<int> stkmpkt(Compaction& c, int a) {
  rt::Session& s = c.session;
  c.messages.ww(0, "Compactare stoc..");
  int removed = 0;
  {
    // Declared before Borrowed and so destroyed after it: the selection is restored once the
    // borrowed tables are given back.
    KeepSelected keep(s);
    Borrowed b(s);
    // The seeks below search by stock key, so tran must be in the order of that tag.
    auto tran = b.open(c.dpath + "tran.dbf", "tran", c.nk);
    if (!tran) return tran.error();
    auto stoc = b.open(c.dpath + "stoc.dbf", "stoc", "");
    if (!stoc) return stoc.error();
    rt::WorkArea& st = **stoc;
    std::vector<int32_t> marks;
    auto scan = st.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      auto q = st.value("stoc");
      if (!q) return q.error();
      if (!q->is_number() || q->as_double() != 0) return true;
      auto k = st.value("k");
      if (!k) return k.error();
      auto hit = (*tran)->seek(*k);
      if (!hit) return hit.error();
      // A row already marked deleted is not collected, so it is not in the returned count, and
      // rows of that sort alone do not start a pack.
      if (!*hit && !st.deleted()) marks.push_back(st.recno());
      return true;
    });
    if (!scan.is_ok()) return scan.error();
    // The marks are set only after the scan has ended, so the scan does not run over rows that it
    // is changing.
    for (int32_t n : marks) {
      if (auto r = st.delete_records(rt::Scope::record(n)); !r.is_ok()) return r.error();
    }
    removed = static_cast<int>(marks.size());
    if (!marks.empty()) {
      // npack is given no table and works on the selected one.
      if (auto r = s.select(st.number()); !r.is_ok()) return r.error();
      // The pack reopens the table exclusively for the run in either mode.
      auto packed = npack(s, c.wait, true);
      if (!packed) return packed.error();
      // A false without an error means that the pack was not done, so nothing is reported as
      // removed.
      if (!*packed) removed = 0;
    }
    if (auto r = b.finish(); !r.is_ok()) return r.error();
  }
  // Comes after the block, when the borrowed tables and the selection have already been given
  // back.
  if (a == 1) s.close_all();
  c.messages.ww(0);
  return removed;
}

// With the fields a and b the join is "tran.a = stoc.a and tran.b = stoc.b" and the test is
// "tran.a is null". One field is enough for the test: a matched line equals the stock row in it
// and so cannot be null there. Without any fields the key k is used.
std::string stkmpkt_statement(const std::vector<std::string>& pkey) {
  std::string on;
  for (const auto& f : pkey) {
    if (!on.empty()) on += " and ";
    on += fmt::format("tran.{0} = stoc.{0}", f);
  }
  if (on.empty()) on = "tran.k = stoc.k";
  return fmt::format(
      "delete stoc from stoc left join tran on {} where stoc.stoc = 0 and tran.{} is null", on,
      pkey.empty() ? std::string("k") : pkey.front());
}

// For 3 rows in 1.234 seconds the lines are "3 pozitii sterse" and "in 1.23 sec". Zero rows is a
// success; only a negative count means failure.
std::vector<std::string> stkmpkt_report(long long n, double seconds) {
  if (n < 0) return {"operatie esuata.."};
  return {fmt::format("{} pozitii sterse", n), fmt::format("in {:.2f} sec", seconds)};
}

long long stkmpkt_server(sql::SqcmdEnv& env, const std::vector<std::string>& pkey) {
  env.messages.ww(0, "Compactare stoc..");
  const auto start = std::chrono::steady_clock::now();
  auto r = sql::qcm(env, stkmpkt_statement(pkey), "/* Compactare stoc.. */");
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Stays -1 unless a command came back and succeeded.
  long long n = -1;
  if (r.command && r.command->ok()) {
    n = 0;
    // The counts of all results are added, so 2 and 3 give 5. Without any results the tally is
    // used, raised to 0 when negative so that a success is not reported as a failure.
    for (const auto& c : r.command->acinfo) n += c.rows;
    if (r.command->acinfo.empty()) n = std::max(0LL, r.command->tally);
  }
  env.messages.ww(0);
  env.messages.msgbox("", stkmpkt_report(n, seconds));
  return n;
}

namespace {

// A table without the field fetr gives 0, which kind_widened takes as nothing to widen.
size_t kind_width(rt::WorkArea& w) {
  auto i = w.table().field_index("fetr");
  return i ? w.table().field(*i).width : 0;
}

// Blanks are inserted after the kind, not at the end, so that the rest of the key stays aligned:
// with widths 2 and 3, "iv12" becomes "iv 12". A key that is not text, or is shorter than the
// header's kind, is returned unchanged.
rt::Value kind_widened(rt::WorkArea& header, rt::WorkArea& lines, const rt::Value& key) {
  const size_t hw = kind_width(header);
  const size_t lw = kind_width(lines);
  if (!key.is_text() || hw == 0 || lw <= hw || key.text().size() < hw) return key;
  const std::string& k = key.text();
  return rt::Value::character(k.substr(0, hw) + std::string(lw - hw, ' ') + k.substr(hw));
}

// Walks the headers in key order and collects those without a line in any line table and those
// repeating the key of the header last kept. They are then flagged or deleted, depending on nwork.
rt::Result<int> compact_headers(Compaction& c, int a, std::string_view tk) {
  rt::Session& s = c.session;
  c.messages.ww(0, "Compactare fisdoc..");
  std::vector<int32_t> removed;
  {
    KeepSelected keep(s);
    Borrowed b(s);
    std::vector<rt::WorkArea*> lines;
    std::string held;  // the table the open alias tran holds (a 0)
    std::string tran_relation;
    if (a == 0) {
      rt::WorkArea* tran = s.area("tran");
      if (!tran) return rt::Error(rt::err::kNoTableInUse, "The line table tran is not open");
      // The alias tran may hold another of the line tables. If it holds ctran.dbf, the loop below
      // skips ctran and opens tran.dbf as k_tran.
      held = rt::ascii_lower(std::filesystem::path(tran->dbf()).stem().string());
      // While the relation stands, each seek in tran would also move fisdoc, the table being
      // scanned.
      auto rel = reloff(s, "tran", "fisdoc");
      if (!rel) return rel.error();
      tran_relation = *rel;
      auto w = b.open(c.dpath + "tran.dbf", "tran", c.tnk);
      if (!w) return w.error();
      lines.push_back(*w);
    }
    for (const char* name : {"tran", "ctran", "ftran", "tran_rx"}) {
      if (a == 0 && held == name) continue;
      // The prefix keeps the extra tables from being mistaken for the alias tran, which is already
      // open in this mode.
      const std::string alias = a == 0 ? fmt::format("k_{}", name) : std::string(name);
      // Opened as optional: a line table whose file is missing is left out of the search.
      auto w = b.open(c.dpath + name + ".dbf", alias, c.tnk, true);
      if (!w) return w.error();
      if (*w) lines.push_back(*w);
    }
    auto hw = b.open(c.dpath + "fisdoc.dbf", "fisdoc", c.tnk);
    if (!hw) return hw.error();
    rt::WorkArea& h = **hw;
    if (c.nwork) {
      // Flags left by an earlier run are cleared first, so that afterwards only the headers found
      // in this run carry one.
      if (auto r = h.replace({{"dflag", rt::Value::logical(false)}}, rt::Scope::all()); !r.is_ok())
        return r.error();
    }
    // Remembering one key is enough, since the order tnk brings equal keys together. Of three
    // headers with keys 1, 1, 2 that all have lines, only the second is collected.
    std::optional<std::string> kept_key;
    auto scan = h.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      if (h.deleted()) return true;
      auto key = eval_on(s, h, tk);
      if (!key) return key.error();
      if (kept_key && key->is_text() && key->text() == *kept_key) {
        removed.push_back(h.recno());
        return true;
      }
      bool has_lines = false;
      for (rt::WorkArea* l : lines) {
        // The key begins with the kind: a line table whose kind is wider than the header's
        // (three letters for a transfer's halves) keys it padded to its own width.
        const rt::Value line_key = kind_widened(h, *l, *key);
        auto hit = l->seek(line_key);
        if (!hit) return hit.error();
        if (*hit) {
          // One hit in any line table keeps the header, so the remaining tables need not be
          // searched.
          has_lines = true;
          break;
        }
      }
      if (has_lines) {
        kept_key = key->is_text() ? key->text() : std::string();
      } else {
        removed.push_back(h.recno());
      }
      return true;
    });
    if (!scan.is_ok()) return scan.error();
    if (c.nwork) {
      // Capitals in fetr can change a header's place in the key order, so this is done by row
      // number after the scan and not during it.
      for (int32_t n : removed) {
        if (auto r = h.go(n); !r.is_ok()) return r.error();
        if (auto r = h.replace({{"dflag", rt::Value::logical(true)}}); !r.is_ok()) return r.error();
        if (auto r =
                h.replace_expr({{"fetr", "upper(fetr)"}, {"ft", "upper(ft)"}});
            !r.is_ok())
          return r.error();
        // A buffered header (a server view) is committed row by row.
        if (h.buffering() != rt::Buffering::None) {
          auto done = h.tableupdate(0);
          if (!done) return done.error();
        }
      }
    } else if (!removed.empty()) {
      for (int32_t n : removed) {
        if (auto r = h.delete_records(rt::Scope::record(n)); !r.is_ok()) return r.error();
      }
      // npack works on the selected table, so the headers are selected before it is called.
      if (auto r = s.select(h.number()); !r.is_ok()) return r.error();
      auto packed = npack(s, c.wait, true);
      if (!packed) return packed.error();
      if (!*packed) removed.clear();
    }
    // Called here and not left to the destructor, so that a failed restore is reported and tran
    // has its own order and filter again before its relation is set.
    if (auto r = b.finish(); !r.is_ok()) return r.error();
    if (a == 0 && !tran_relation.empty()) {
      if (rt::WorkArea* tran = s.area("tran")) {
        if (auto r = tran->set_relation(tran_relation, "fisdoc"); !r.is_ok()) return r.error();
      }
    }
  }
  if (a == 1) s.close_all();
  c.messages.ww(0);
  return static_cast<int>(removed.size());
}

}  // namespace

rt::Result<int> fdkmpkt(Compaction& c, int a, std::string_view tk) {
  rt::Session& s = c.session;
  int dfur = 0;
  std::string dfur_path;
  if (c.variant == "ig") {
    if (rt::WorkArea* d = s.area("dfur")) {
      // Area number and path are noted before closing, because both are needed to open the table
      // again in the same area.
      dfur = d->number();
      dfur_path = d->dbf();
      s.close(dfur);
    }
  }
  // An error is held back until dfur is open again, so that a failed compaction also leaves the
  // caller with its alias.
  auto n = compact_headers(c, a, tk);
  if (dfur != 0) {
    const int selected = s.selected();
    rt::UseOptions o;
    o.in = dfur;
    o.alias = "dfur";
    // The same file may already be open as fisdoc, and this allows it a second alias.
    o.again = true;
    o.order = "dcod";
    auto w = s.use(dfur_path, o);
    (void)s.select(selected);
    // A failure to reopen is reported only when the compaction succeeded; otherwise the
    // compaction's own error is returned.
    if (!w && n) return w.error();
  }
  return n;
}

}  // namespace data

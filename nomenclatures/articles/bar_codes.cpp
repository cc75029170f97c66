/*
 * Checks, lists and writes the extra bar codes of an article, either with bound statements on the
 * server or through work areas over the local tables; server() picks the branch in each operation.
 * Local checks seek in private `cbk_` areas that open on first use and close with the object.
 * Local writes go through the shared `codbars` area: the matching record numbers are collected
 * first, then each record is locked, changed and flushed. A failed write is shown in a message box
 * and comes back as false or as a row that is not counted, so callers read the result and show
 * nothing more.
 */
#include "nomenclatures/articles/bar_codes.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "data/records/record_insert.h"
#include "nomenclatures/articles/area_scopes.h"
#include "nomenclatures/articles/server_exec.h"
#include "runtime/value/blanks.h"

namespace nom {

namespace {

rt::Value text(std::string_view t) { return rt::Value::character(std::string(t)); }
rt::Value num(long long n) { return rt::Value::numeric(rt::Decimal(static_cast<int64_t>(n))); }

// Takes numbers as they are and parses text after trimming its blanks, since a column can arrive
// in either form. Text that does not parse, and values of other types, count as 0.
long long number_of(const rt::Value& v) {
  if (v.is_number()) return v.number().to_int64();
  if (v.is_text()) {
    auto d = rt::Decimal::parse(rt::trim_blanks(v.text()));
    if (d) return d->to_int64();
  }
  return 0;
}

// A missing or non-text field reads as an empty code. The result has no trailing blanks, so
// whatever is compared with it must be trimmed as well.
std::string code_of(rt::WorkArea& a) {
  auto v = a.value("codbar");
  return v && v->is_text() ? std::string(rt::trim_right_blanks(v->text())) : std::string();
}

long long artnr_of(rt::WorkArea& a) {
  auto v = a.value("artnr");
  return v ? number_of(*v) : 0;
}

// The key of tag `cc`: the number in 8 characters followed by the code.
std::string cc_key(long long artnr, std::string_view code) {
  // For -5 and XXX this is six blanks, "-5", then XXX with 14 blanks: 25 characters. The number is
  // right-aligned but not cut, so the layout holds for numbers of up to 8 characters, the minus
  // sign included.
  return fmt::format("{:>8}", artnr) + padded_code(code);
}

// The records of the live rows (artnr, code), as the order by number finds them.
std::vector<int32_t> live_rows(rt::WorkArea& a, long long artnr, std::string_view code) {
  std::vector<int32_t> out;
  KeepOrder order(a, "artnr");
  if (!order.ok()) return out;
  auto hit = a.seek(num(artnr));
  // In the order by number an article's rows stand together, so the walk starts at the first one
  // and ends at the first row of another number, at the end of the table or when a skip fails.
  for (bool on = hit && *hit; on && !a.eof() && artnr_of(a) == artnr;
       on = static_cast<bool>(a.skip(1))) {
    if (!a.deleted() && code_of(a) == code) out.push_back(a.recno());
  }
  return out;
}

}  // namespace

std::string padded_code(std::string_view code) {
  // Trailing blanks go first, so padding a padded code changes nothing. A code longer than the
  // field is returned whole, not cut.
  std::string c(rt::trim_right_blanks(code));
  if (c.size() < static_cast<size_t>(kCodbarWidth)) c.resize(kCodbarWidth, ' ');
  return c;
}

void BarCodes::refuse(std::string t) { env_.messages.ww(-1, t); }

rt::WorkArea* BarCodes::codbars() { return env_.session.area(env_.codbars); }

BarCodes::~BarCodes() {
  for (const std::string& alias : own_) (void)env_.session.close(alias);
}

rt::WorkArea* BarCodes::code_order(const std::string& alias) {
  const std::string own = "cbk_" + alias;
  // The session is asked by name on each call, so the area is opened once and then reused. Only
  // the object that opened it notes it in own_ and closes it.
  if (rt::WorkArea* a = env_.session.area(own)) return a;
  rt::WorkArea* of = env_.session.area(alias);
  if (!of || of->is_cursor()) return nullptr;
  KeepSelected keep(env_.session);
  rt::UseOptions o = rt::UseOptions::again_in_free_area(own, rt::dbf::OpenMode::Shared);
  o.order = "codbar";
  auto w = env_.session.use(of->dbf(), o);
  if (!w) return nullptr;
  own_.push_back(own);
  return *w;
}

// `code` must come without trailing blanks, because code_of() returns it that way. No filter is
// set on this area here, so negated rows can turn up: with rows -5 XXX and 6 XXX the walk passes
// the first and returns 6.
std::optional<long long> BarCodes::holder(const std::string& alias, std::string_view code) {
  rt::WorkArea* a = code_order(alias);
  if (!a) return std::nullopt;
  auto hit = a->seek(text(padded_code(code)));
  // Only the whole code: a longer code that begins with it does not hold it.
  for (bool on = hit && *hit; on && !a->eof() && code_of(*a) == code;
       on = static_cast<bool>(a->skip(1))) {
    // Removed codes (negated numbers) are no holders.
    if (!a->deleted() && artnr_of(*a) > 0) return artnr_of(*a);
  }
  return std::nullopt;
}

bool BarCodes::cbcheck(std::string_view cb, long long anr) {
  const std::string code(rt::trim_right_blanks(cb));
  // A code of blanks only means "no code", which any number of articles may share.
  if (rt::trim_blanks(code).empty()) return true;
  if (server()) {
    // Both lookups in one trip: the first holder of the extra codes, then that of the main
    // codes; the extra codes decide first, as when asked one after the other.
    auto r = exec(env_.server->sqs,
                  "(select 1 as k, artnr from codbars where codbar=?p0 limit 1) union all "
                  "(select 2 as k, artnr from fismat where codbar=?p1 limit 1)",
                  {text(code), text(code)});
    // A code that could not be looked up is not given.
    if (!r) {
      env_.messages.msgbox("", {r.error().message});
      return false;
    }
    if (r->result_sets.empty()) return true;
    // The column k tells the two sources apart, so the order in which the union delivers its rows
    // does not matter.
    std::optional<long long> extra, main;
    for (const auto& row : r->result_sets[0].rows) {
      if (row.size() < 2) continue;
      (number_of(row[0]) == 1 ? extra : main) = number_of(row[1]);
    }
    for (const std::optional<long long>& n : {extra, main}) {
      // An article may keep its own code: if article 2 holds 555, the check passes for 2 and
      // refuses for 1 and for 0.
      if (n && *n != anr) {
        refuse(fmt::format("Codul deja exista la articolul {}", *n));
        return false;
      }
    }
    return true;
  }
  if (auto n = holder(env_.codbars, code); n && *n != anr) {
    refuse(fmt::format("Codul deja exista la articolul [{}]", *n));
    return false;
  }
  // Reached only when the extra codes did not refuse. The wording differs from the one above, so
  // the user can tell which table holds the code.
  if (auto n = holder(env_.fmdc, code); n && *n != anr) {
    refuse(fmt::format("Codul exista in nomenclator la articolul [{}]", *n));
    return false;
  }
  return true;
}

bool BarCodes::qmcodbarv(std::string_view value, long long anr) {
  if (rt::trim_blanks(value).empty()) return true;
  return cbcheck(value, anr);
}

std::vector<std::string> BarCodes::codes(long long artnr) {
  std::vector<std::string> out;
  if (server()) {
    auto r = exec(env_.server->sqs, "select codbar from codbars where artnr=?p0", {num(artnr)});
    if (!r) {
      env_.messages.msgbox("", {r.error().message});
      // An empty list therefore stands both for an article without codes and for a failed query;
      // the message box is the only difference.
      return out;
    }
    if (!r->result_sets.empty())
      for (const auto& row : r->result_sets[0].rows)
        out.emplace_back(row[0].is_text() ? rt::trim_right_blanks(row[0].text()) : "");
  } else if (rt::WorkArea* a = codbars()) {
    // The area is shared with the rest of the program, so its order and pointer are put back when
    // these guards go out of scope.
    KeepOrder order(*a, "artnr");
    KeepPointer pointer(*a);
    auto hit = a->seek(num(artnr));
    for (bool on = hit && *hit; on && !a->eof() && artnr_of(*a) == artnr;
         on = static_cast<bool>(a->skip(1)))
      if (!a->deleted()) out.push_back(code_of(*a));
  }
  // Ordered here, as the tables hold them, whatever the server's collation.
  std::sort(out.begin(), out.end());
  return out;
}

long long BarCodes::server_write(std::string_view statement, const std::vector<rt::Value>& params) {
  auto r = exec(env_.server->sqs, statement, params);
  if (!r) {
    env_.messages.msgbox("", {r.error().message});
    // -1 keeps a failed statement apart from one that touched no row. insert() tests for it, while
    // remove() and update() turn it into 0.
    return -1;
  }
  return r->affected_rows;
}

long long BarCodes::change_rows(long long artnr, std::string_view code,
                                const std::function<rt::Status(rt::WorkArea&)>& change) {
  rt::WorkArea* a = codbars();
  if (!a) return 0;
  KeepPointer pointer(*a);
  long long n = 0;
  // The record numbers are complete before the first change. Changing `artnr` or `codbar` during
  // an indexed walk would move the row within the order and could skip rows or meet them twice.
  for (int32_t recno : live_rows(*a, artnr, code)) {
    auto locked = a->rlock(recno);
    // A record that cannot be locked is passed over without a message and is missing from the
    // count.
    if (!locked || !*locked) continue;
    rt::Status s = a->go(recno);
    if (s) s = change(*a);
    // Flushed while the lock is still held, so another station that gets the lock next finds the
    // change written.
    if (s) s = a->flush();
    a->unlock_record(recno);
    if (!s) {
      env_.messages.msgbox("", {s.error().message});
      continue;
    }
    ++n;
  }
  return n;
}

long long BarCodes::remove(long long artnr, std::string_view code) {
  const std::string c(rt::trim_right_blanks(code));
  if (server())
    return std::max(0LL, server_write("delete from codbars where artnr=?p0 and codbar=?p1",
                                      {num(artnr), text(c)}));
  // Normally the number is negated: 5 XXX becomes -5 XXX. If -5 XXX exists already from an earlier
  // removal, a second one would repeat the key of `cc`, so the live row is marked deleted instead.
  return change_rows(artnr, c, [&](rt::WorkArea& a) {
    const int32_t recno = a.recno();
    bool removed_before = false;
    {
      // The area's filter shows positive numbers only and would hide the very row sought here. The
      // block ends before the change, so filter and order are back by then.
      WithoutFilter all(a);
      KeepOrder order(a, "cc");
      auto hit = order.ok() ? a.seek(text(cc_key(-artnr, c))) : rt::Result<bool>(false);
      removed_before = hit && *hit && !a.deleted();
    }
    // The seek has moved the pointer; without this step the change would hit the wrong record.
    if (rt::Status s = a.go(recno); !s) return s;
    return removed_before ? a.delete_records() : a.replace({{"artnr", num(-artnr)}});
  });
}

bool BarCodes::insert(long long artnr, std::string_view code) {
  const std::string c(rt::trim_right_blanks(code));
  if (server())
    return server_write("insert into codbars (artnr, codbar) values (?p0, ?p1)",
                        {num(artnr), text(c)}) >= 0;
  rt::WorkArea* a = codbars();
  if (!a) return false;
  KeepPointer pointer(*a);
  const rt::NameValues values = {{"artnr", num(artnr)}, {"codbar", text(padded_code(c))}};
  // Each step runs only if the one before succeeded, and the first error is the one shown. Whether
  // another article holds the code is not asked here; that is cbcheck()'s part.
  rt::Status s = data::check_new_record(*a, values);
  if (s) s = data::append_whole(*a, values);
  if (s) s = a->flush();
  if (!s) env_.messages.msgbox("", {s.error().message});
  return static_cast<bool>(s);
}

long long BarCodes::update(long long artnr, std::string_view from, std::string_view to) {
  const std::string f(rt::trim_right_blanks(from)), t(rt::trim_right_blanks(to));
  if (server())
    return std::max(0LL,
                    server_write("update codbars set codbar=?p2 where artnr=?p0 and codbar=?p1",
                                 {num(artnr), text(f), text(t)}));
  // The new code is written padded, as code_order()'s seeks expect it.
  return change_rows(artnr, f, [&](rt::WorkArea& a) {
    return a.replace({{"codbar", text(padded_code(t))}});
  });
}

long long BarCodes::compact(int ulevel, bool codbarsdb) {
  // The cheap conditions come before the question, so a user who may not compact is never asked.
  if (!server() || !codbarsdb || ulevel < 1 || ulevel > 2) return 0;
  if (env_.messages.nuda("Compactati tabela [codbars]?") != lib::kNuda_Da) return 0;
  auto r = exec(env_.server->sqs,
                "delete from codbars where not exists (select 1 from fismat f where f.artnr = "
                "codbars.artnr)",
                {});
  if (!r) {
    env_.messages.msgbox("", {r.error().message});
    return 0;
  }
  if (r->affected_rows > 0)
    env_.messages.ww(-1, fmt::format("{} pozitii sterse din [codbars]", r->affected_rows));
  return r->affected_rows;
}

}  // namespace nom

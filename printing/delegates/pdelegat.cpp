/*
 * Finds, reads, updates and adds the delegates of a partner in the work area of one alias.
 * Searches go through rows(), which scans the table and returns record numbers; read() then turns
 * a number into a Delegate, and the modes and the lookup box build on these two. Methods that move
 * the record pointer put it back through KeepRow, so they can be nested inside one another's
 * loops. Errors are passed up as results, while a delegate that does not exist is an ordinary
 * negative answer.
 */
#include "printing/delegates/pdelegat.h"

#include <fmt/format.h>

#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/line_writer/table_locks.h"

namespace printing {
namespace {

std::string text_of(const rt::Value& v) { return v.is_text() ? v.text() : std::string(); }

// Both sides of a name comparison pass through here, so "popescu ion  " equals "POPESCU ION".
std::string name_key(std::string_view n) { return rt::ascii_upper(lib::trimmed(n)); }

// Puts the area back on the row it stood on.
class KeepRow {
 public:
  // 0 stands for an area at end of file, which has no row to return to; the destructor then leaves
  // the pointer where it is.
  explicit KeepRow(rt::WorkArea& a) : a_(a), recno_(a.eof() ? 0 : a.recno()) {}
  ~KeepRow() {
    // A destructor cannot report a failure, so the result is dropped on purpose.
    if (recno_ > 0) (void)a_.go(recno_);
  }
  KeepRow(const KeepRow&) = delete;
  KeepRow& operator=(const KeepRow&) = delete;

 private:
  rt::WorkArea& a_;
  int32_t recno_;
};

}  // namespace

// With client 7 and destination 3, "c" gives 7, "l" and "e" give 3, and a blank or unknown kind
// gives 0.
rt::Decimal tcodi(std::string_view kind, const rt::Decimal& ccod, const rt::Decimal& dest) {
  const std::string k = rt::ascii_lower(lib::trimmed(kind));
  if (k == "c") return ccod;
  if (k == "l" || k == "e") return dest;
  return rt::Decimal(0);
}

// Scans the table from record 1 and keeps the numbers in ascending order, which decides the row
// taken when several would fit.
rt::Result<std::vector<int32_t>> Pdelegat::rows(std::string_view kind, const rt::Decimal& codi) {
  rt::WorkArea* a = session_.area(alias_);
  if (!a) return rt::Error(rt::err::kNoTableInUse, fmt::format("The table {} is not open", alias_));
  KeepRow keep(*a);
  // The count is refreshed before the scan and bounds it; a row added later is not visited.
  auto count = a->table().refresh_count();
  if (!count) return count.error();
  const std::string k = rt::ascii_lower(lib::trimmed(kind));
  std::vector<int32_t> out;
  for (uint32_t r = 1; r <= *count; ++r) {
    if (auto st = a->go(static_cast<int32_t>(r)); !st) return st.error();
    if (a->deleted()) continue;
    auto df = a->value("df"), tip = a->value("tip"), c = a->value("codi");
    if (!df) return df.error();
    if (!tip) return tip.error();
    if (!c) return c.error();
    // A null `df` counts as not marked. This mark is separate from the record's own deletion,
    // tested above.
    if (!df->is_null() && df->logical()) continue;
    // The kind is compared trimmed, so a blank `tip` matches the firm's kind " ".
    if (rt::ascii_lower(lib::trimmed(text_of(*tip))) != k) continue;
    if (c->number() != codi) continue;
    out.push_back(static_cast<int32_t>(r));
  }
  return out;
}

rt::Result<Delegate> Pdelegat::read(int32_t recno) {
  rt::WorkArea* a = session_.area(alias_);
  if (!a) return rt::Error(rt::err::kNoTableInUse, fmt::format("The table {} is not open", alias_));
  KeepRow keep(*a);
  if (auto st = a->go(recno); !st) return st.error();
  Delegate d;
  struct Field {
    const char* name;
    std::string* into;
  };
  for (Field f : {Field{"ndel", &d.ndel}, Field{"serb", &d.serb}, Field{"numb", &d.numb},
                  Field{"elib", &d.elib}, Field{"mijl", &d.mijl}, Field{"nrmi", &d.nrmi}}) {
    auto v = a->value(f.name);
    if (!v) return v.error();
    *f.into = text_of(*v);
  }
  return d;
}

// Returns the first row of that name in table order, or an empty optional. The name is searched
// only within the kind and partner, so another client's delegate of the same name is not touched.
rt::Result<std::optional<int32_t>> Pdelegat::named(std::string_view kind, const rt::Decimal& codi,
                                                   std::string_view ndel) {
  auto rs = rows(kind, codi);
  if (!rs) return rs.error();
  const std::string want = name_key(ndel);
  for (int32_t r : *rs) {
    auto d = read(r);
    if (!d) return d.error();
    if (name_key(d->ndel) == want) return std::optional<int32_t>(r);
  }
  return std::optional<int32_t>();
}

// `data` is changed only once a row has been read in full; with no match or an error it keeps what
// the caller had in it.
rt::Result<bool> Pdelegat::operator()(std::string_view mode, std::string_view kind,
                                      const rt::Decimal& codi, Delegate& data) {
  rt::KeepSelected keep(session_);
  const std::string m = rt::ascii_lower(lib::trimmed(mode));
  if (m == "rdc") {
    auto rs = rows(kind, codi);
    if (!rs) return rs.error();
    rt::WorkArea* a = session_.area(alias_);
    // The pointer is not null here: rows() has already returned an error if the alias is not open.
    KeepRow row(*a);
    for (int32_t r : *rs) {
      if (auto st = a->go(r); !st) return st.error();
      auto sel = a->value("sel");
      if (!sel) return sel.error();
      // A null `sel` counts as not selected. If several rows are selected, the first in table
      // order wins.
      if (sel->is_null() || !sel->logical()) continue;
      auto d = read(r);
      if (!d) return d.error();
      data = std::move(*d);
      return true;
    }
    return false;
  }
  if (m == "rdn" || m == "wr") {
    // For both modes the name in `data` is the search key, so "wr" cannot rename a delegate:
    // `ndel` is missing from the fields it replaces.
    auto r = named(kind, codi, data.ndel);
    if (!r) return r.error();
    if (!*r) return false;
    if (m == "rdn") {
      auto d = read(**r);
      if (!d) return d.error();
      data = std::move(*d);
      return true;
    }
    rt::WorkArea* a = session_.area(alias_);
    KeepRow row(*a);
    // The record is locked before it is changed; if the lock cannot be taken, the error returns
    // with nothing written.
    trans::RecordLock lock(*a, **r);
    if (auto st = lock.take(); !st) return st.error();
    if (auto st = a->go(**r); !st) return st.error();
    if (auto st = a->replace({{"serb", rt::Value::character(data.serb)},
                              {"numb", rt::Value::character(data.numb)},
                              {"elib", rt::Value::character(data.elib)},
                              {"mijl", rt::Value::character(data.mijl)},
                              {"nrmi", rt::Value::character(data.nrmi)}});
        !st)
      return st.error();
    if (auto st = a->flush(); !st) return st.error();
    // With a commit step set, its refusal gives false, the same answer as when no row has the
    // name.
    return commit_ ? commit_() : true;
  }
  return false;
}

rt::Result<std::vector<Delegate>> Pdelegat::KBRI(std::string_view kind, const rt::Decimal& codi) {
  rt::KeepSelected keep(session_);
  auto rs = rows(kind, codi);
  if (!rs) return rs.error();
  std::vector<Delegate> out;
  for (int32_t r : *rs) {
    auto d = read(r);
    if (!d) return d.error();
    out.push_back(std::move(*d));
  }
  return out;
}

rt::Result<std::optional<Delegate>> Pdelegat::KBRS(std::string_view kind, const rt::Decimal& codi,
                                                   std::string_view typed) {
  auto all = KBRI(kind, codi);
  if (!all) return all.error();
  const std::string t = name_key(typed);
  for (Delegate& d : *all) {
    // rfind() from position 0 tests only the start of the name: "ion" finds "IONESCU DAN" but not
    // "POPESCU ION". An empty text matches the first row listed.
    if (name_key(d.ndel).rfind(t, 0) == 0) return std::optional<Delegate>(std::move(d));
  }
  return std::optional<Delegate>();
}

// Adds the row without looking for an existing one of the same name. A refused commit is an error
// here, not a false answer.
rt::Status Pdelegat::ins_dl(std::string_view kind, const rt::Decimal& codi,
                            std::string_view typed) {
  rt::KeepSelected keep(session_);
  if (!session_.area(alias_))
    return rt::Error(rt::err::kNoTableInUse, fmt::format("The table {} is not open", alias_));
  if (auto st = session_.insert_into(
          alias_, {{"sel", rt::Value::logical(true)},
                   {"tip", rt::Value::character(std::string(kind))},
                   {"codi", rt::Value::numeric(codi)},
                   {"ndel", rt::Value::character(server_ ? std::string() : std::string(typed))}});
      !st)
    return st;
  if (auto st = session_.area(alias_)->flush(); !st) return st;
  if (commit_ && !commit_())
    return rt::Error(rt::err::kRecordInUse, fmt::format("The new row of {} was not kept", alias_));
  return rt::Status::ok();
}

}  // namespace printing

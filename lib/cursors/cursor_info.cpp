/*
 * Answers questions about a cursor's source, its buffered changes and its field types. Each cursor
 * procedure first resolves its alias through area_of and then works on that work area directly,
 * without selecting it. The change reports read the same state text, whose position 0 is the
 * deletion mark and whose position i is field i - 1. Where another row must be looked at,
 * PointerKeeper brings the pointer back; rd_cast works on text alone and needs no session.
 */
#include "lib/cursors/cursor_info.h"

#include <fmt/format.h>

#include <cstdlib>

#include "runtime/value/ascii.h"

namespace lib {
namespace {

rt::Result<rt::WorkArea*> area_of(rt::Session& session, std::string_view alias) {
  if (alias.empty()) {
    rt::WorkArea* a = session.current();
    if (a == nullptr)
      return rt::Error(rt::err::kAliasNotFound,
                       fmt::format("No table is open in work area {}", session.selected()));
    return a;
  }
  return session.find(alias);
}

bool table_buffered(const rt::WorkArea& a) {
  return a.buffering() == rt::Buffering::PessimisticTable ||
         a.buffering() == rt::Buffering::OptimisticTable;
}

// Puts the pointer back on the record it was on, or at end of file. Used where a procedure
// looks at another buffered row; under table buffering moving does not commit.
class PointerKeeper {
 public:
  // The end-of-file state is saved beside the number because that position is restored with
  // go_eof, not by going to a record. The destructor has no way to report a failure, so both
  // results are dropped.
  explicit PointerKeeper(rt::WorkArea& a) : a_(a), recno_(a.recno()), eof_(a.eof()) {}
  ~PointerKeeper() {
    if (eof_)
      (void)a_.go_eof();
    else
      (void)a_.go(recno_);
  }
  PointerKeeper(const PointerKeeper&) = delete;
  PointerKeeper& operator=(const PointerKeeper&) = delete;

 private:
  rt::WorkArea& a_;
  int32_t recno_;
  bool eof_;
};

// Counts what is neither "1" nor "3": "1214" gives 2, one changed and one appended and changed
// entry.
int count_changed(std::string_view states) {
  int n = 0;
  for (char c : states)
    if (c != '1' && c != '3') ++n;
  return n;
}

}  // namespace

bool istable(rt::Session& session, std::string_view alias) {
  auto a = area_of(session, alias);
  return a && (*a)->source().type == 3;
}

// Both conditions are needed: an adapter cursor may carry a statement too, and its type above 100
// excludes it.
bool isview(rt::Session& session, std::string_view alias) {
  auto a = area_of(session, alias);
  return a && !(*a)->source().sql.empty() && (*a)->source().type <= 100;
}

bool isca(rt::Session& session, std::string_view alias) {
  auto a = area_of(session, alias);
  return a && (*a)->source().type > 100;
}

rt::Result<std::shared_ptr<COLL_LIST>> chrn(rt::Session& session, std::string_view alias) {
  auto a = area_of(session, alias);
  if (!a) return a.error();
  auto out = COLL_LIST::create();
  if (!table_buffered(**a)) return out;
  // 0 serves both as the start and as the end mark. The test is r != 0 and not r > 0, because
  // appended rows have negative numbers.
  for (int32_t r = (*a)->getnextmodified(0); r != 0; r = (*a)->getnextmodified(r)) {
    if (rt::Status s = out->add(rt::Value::numeric(rt::Decimal(r)), std::to_string(r)); !s)
      return s.error();
  }
  return out;
}

rt::Result<int> nrfldch(rt::Session& session, std::string_view alias) {
  auto a = area_of(session, alias);
  if (!a) return a.error();
  rt::WorkArea& area = **a;
  // Every other mode, pessimistic table buffering included, counts the current row.
  if (area.buffering() != rt::Buffering::OptimisticTable)
    return count_changed(area.getfldstate_all());
  const int32_t first = area.getnextmodified(0);
  if (first == 0) return 0;
  // Must be built before the move. The count in the return statement is worked out before the
  // destructor moves the pointer back.
  PointerKeeper keep(area);
  if (rt::Status s = area.go(first); !s) return s.error();
  return count_changed(area.getfldstate_all());
}

rt::Result<std::shared_ptr<COLL_LIST>> fldch(rt::Session& session, std::string_view alias) {
  auto a = area_of(session, alias);
  if (!a) return a.error();
  const std::string states = (*a)->getfldstate_all();
  // Entry 0 is the deletion mark, so the field index is one less than the entry's.
  auto name = [&](size_t i) { return i == 0 ? std::string("deleted") : (*a)->field(i - 1); };
  auto out = COLL_LIST::create();
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i] == '2') (void)out->add(rt::Value::character(name(i)));
  // A second pass, so that the appended entries follow all the changed ones whatever their field
  // order.
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i] == '4') (void)out->add(rt::Value::character("+" + name(i)));
  return out;
}

rt::Result<std::string> cgflds(rt::Session& session, std::string_view alias) {
  auto a = area_of(session, alias);
  if (!a) return a.error();
  // This test comes first because the states below are those of the current row, and at end of
  // file there is none.
  if ((*a)->buffering() == rt::Buffering::None || (*a)->eof()) return std::string();
  const std::string states = (*a)->getfldstate_all();
  std::string out;
  for (size_t i = 0; i < states.size(); ++i) {
    if (i > 0) out += '|';
    const char c = states[i];
    if (i == 0) {
      // "1" and "3" both give "-", so a freshly appended row looks the same as an untouched one.
      out += c == '2' ? "#" : c == '4' ? "*" : "-";
    } else if (c == '1' || c == '3') {
      out += '.';
    } else {
      const std::string f = (*a)->field(i - 1);
      out += c == '4' ? rt::ascii_upper(f) : rt::ascii_lower(f);
    }
  }
  return out;
}

rt::Result<std::string> gsskip(rt::Session& session, std::string_view alias) {
  auto a = area_of(session, alias);
  if (!a) return a.error();
  return (*a)->skip_list();
}

void trygo(rt::Session& session, int32_t recno, std::string_view alias) {
  auto a = area_of(session, alias);
  if (!a) return;
  // Copied before the move, since clear_errors below also removes the entries that were there
  // earlier.
  const std::vector<rt::Error> errors = session.errors();
  if (!(*a)->go(recno)) {
    // The caller asked for no message: the failed GO leaves no trace for AERROR either.
    session.clear_errors();
    for (auto it = errors.rbegin(); it != errors.rend(); ++it) session.note_error(*it);
  }
}

rt::Result<std::string> fldtype(rt::Session& session, std::string_view field,
                                std::string_view alias) {
  auto a = area_of(session, alias);
  if (!a) return a.error();
  for (const rt::FieldInfo& f : (*a)->afields()) {
    if (rt::ascii_iequal(f.name, field))
      return fmt::format("{}({},{})", f.type, f.width, f.decimals);
  }
  return std::string();
}

// For "cast(x as n(10,2)) as total" the first "as " after the cast is at 7 and the next ")" at 16,
// so seg is "n(10,2". The part before "(" gives type n, and the rest, "10,2", gives width 10 and
// decimals 2. The closing bracket found is the one of the size, when there is a size.
rt::Value rd_cast(std::string_view expression, std::string_view part) {
  const std::string e = rt::ascii_lower(expression);
  const size_t cast = e.find("cast(");
  if (cast == std::string::npos) return rt::Value::character("");
  const size_t as = e.find("as ", cast + 5);
  if (as == std::string::npos) return rt::Value::character("");
  const size_t close = e.find(')', as);
  // Without a closing bracket the segment runs to the end of the text.
  const std::string seg = e.substr(as + 3, close == std::string::npos ? close : close - as - 3);
  std::string type;
  int width = 0;
  int decimals = 0;
  const size_t open = seg.find('(');
  auto trim = [](std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  };
  type = trim(seg.substr(0, open));
  if (open == std::string::npos) {
    // A type written without a size keeps its name with width and decimals 0; date alone is given
    // its letter and width.
    if (type == "date") {
      type = "d";
      width = 8;
    }
  } else {
    const std::string numbers = seg.substr(open + 1);
    const size_t comma = numbers.find(',');
    // Without a comma the whole text is the width. atoi skips leading blanks, so "16, 4" gives 4
    // decimals.
    width = std::atoi(numbers.substr(0, comma).c_str());
    if (comma != std::string::npos) decimals = std::atoi(numbers.substr(comma + 1).c_str());
  }
  const std::string p = rt::ascii_lower(part);
  if (p == "w") return rt::Value::numeric(rt::Decimal(width));
  if (p == "d") return rt::Value::numeric(rt::Decimal(decimals));
  return rt::Value::character(rt::ascii_upper(type));
}

}  // namespace lib

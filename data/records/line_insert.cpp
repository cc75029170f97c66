#include "data/records/line_insert.h"

#include <fmt/format.h>

#include <thread>

#include "data/records/record_insert.h"
#include "runtime/expr/expression.h"
#include "runtime/value/ascii.h"

namespace data {
namespace {

// Restores the selected area and the area's order on every path out, and lets go the file
// lock taken here; the locks the caller held before (its rows, its own file lock) stay held.
class Restore {
 public:
  Restore(rt::Session& s, rt::WorkArea& w)
      : s_(s),
        w_(w),
        selected_(s.selected()),
        order_(w.order()),
        had_file_lock_(w.table().holds_file_lock()) {}
  ~Restore() {
    if (locked && !had_file_lock_) w_.table().unlock_file();
    (void)w_.set_order(order_);
    (void)s_.select(selected_);
  }
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;
  bool locked = false;

 private:
  rt::Session& s_;
  rt::WorkArea& w_;
  int selected_;
  std::string order_;
  bool had_file_lock_;
};

struct LineNumbers {
  int highest = 0;
  bool wanted_taken = false;
};

// The highest line number of the document `key` in the selected area, and whether `wanted` is
// among its numbers; the area is left in `order`.
rt::Result<LineNumbers> line_numbers(rt::Session& session, rt::WorkArea& w, std::string_view key,
                                     std::string_view order, int wanted) {
  if (auto st = w.set_order(order); !st.is_ok()) return st.error();
  const std::string expr = w.current_order()->key_expression();
  LineNumbers out;
  // The document key is the beginning of the line key: the seek compares by the beginning
  // whatever the session's exact setting, else every line would be numbered 1.
  rt::Settings& settings = session.settings();
  const bool exact = settings.exact;
  settings.exact = false;
  auto hit = w.seek(rt::Value::character(std::string(key)));
  settings.exact = exact;
  if (!hit) return hit.error();
  while (*hit && !w.eof()) {
    auto k = rt::evaluate(expr, session, session.settings());
    if (!k) return k.error();
    if (!k->is_text() || !k->text().starts_with(key)) break;
    auto n = w.value("no");
    if (!n) return n.error();
    const int here = static_cast<int>(n->number().to_int64());
    out.highest = std::max(out.highest, here);
    out.wanted_taken = out.wanted_taken || here == wanted;
    if (auto st = w.skip(); !st.is_ok()) return st.error();
  }
  return out;
}

}  // namespace

rt::Result<int> ifmu(rt::Session& session, std::string_view alias, std::string_view key,
                     std::string_view order, const rt::NameValues& values,
                     std::chrono::milliseconds wait, int wanted) {
  auto found = session.find(alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  Restore restore(session, w);
  if (auto st = session.select(w.number()); !st.is_ok()) return st.error();

  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    auto got = w.flock();
    if (!got) return got.error();
    if (*got) break;
    if (std::chrono::steady_clock::now() >= until) {
      return rt::Error(rt::err::kLockFailed,
                       fmt::format("{}: the table is locked by another station; the line of "
                                   "document '{}' was not added",
                                   w.dbf(), key));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  restore.locked = true;

  auto numbers = line_numbers(session, w, key, order, wanted);
  if (!numbers) return numbers.error();
  int no = numbers->highest;
  const bool wanted_taken = numbers->wanted_taken;
  no = wanted > 0 && !wanted_taken ? wanted : no + 1;

  rt::NameValues line = values;
  line.emplace_back("no", rt::Value::numeric(no));
  if (auto st = check_new_record(w, line); !st.is_ok()) return st.error();
  bool whole = w.buffering() == rt::Buffering::None;
  for (const auto& [name, v] : line) {
    auto i = w.table().field_index(name);
    if (i && (w.table().field(*i).type == 'M' || w.table().field(*i).type == 'G')) whole = false;
  }
  if (whole) {
    // One append of the whole line: a station stopped half-way leaves either no line or the
    // line with its key, never a blank record.
    if (auto st = append_whole(w, line); !st.is_ok()) return st.error();
  } else {
    if (auto st = w.append_blank(); !st.is_ok()) return st.error();
    if (auto st = w.replace(line); !st.is_ok()) return st.error();
  }
  if (w.buffering() != rt::Buffering::None) {
    auto done = w.tableupdate(0, true);
    if (!done) return done.error();
  }
  if (auto st = w.flush(); !st.is_ok()) return st.error();
  return no;
}

rt::Result<int> highest_line(rt::Session& session, std::string_view alias, std::string_view key,
                             std::string_view order) {
  auto found = session.find(alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  Restore restore(session, w);
  if (auto st = session.select(w.number()); !st.is_ok()) return st.error();
  auto numbers = line_numbers(session, w, key, order, 0);
  if (!numbers) return numbers.error();
  return numbers->highest;
}

}  // namespace data

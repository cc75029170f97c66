/*
 * Plans a switch of data environment as pure data, and reads the key table from disk into plain
 * rows. The plan touches no form: it names what to unbind and which source a grid gets, for the
 * caller to carry out. The reading borrows the caller's session, so it closes the table's area and
 * puts the selection back before it reports success or failure.
 */
#include "transactions/form/form_set_data.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace trans {

SetdatasPlan setdatas(const std::vector<SetdatasMember>& members, int target) {
  SetdatasPlan plan;
  for (const SetdatasMember& m : members) {
    // Session 0 is the form set's own and stays bound. With target 2, members in sessions 0, 2, 3
    // and 1 give the last two to unbind.
    if (m.datasession != 0 && m.datasession != target) plan.unbind.push_back(m.name);
  }
  if (target == 1) {
    for (const SetdatasMember& m : members) {
      for (const SetdatasGrid& g : m.grids) {
        // Blank counts as empty: a record source of two spaces is replaced, while "tran" is kept.
        if (!lib::trimmed(g.recordsource).empty()) continue;
        const std::string source = lib::trimmed(g.grsource).empty() ? g.query : g.grsource;
        if (!lib::trimmed(source).empty()) plan.sources.emplace_back(g.name, source);
      }
    }
  }
  plan.cdsid = target;
  return plan;
}

namespace {

// The table's file in the folder, its name compared without regard to case (a program root
// copied from another system may spell it in capitals).
std::optional<std::filesystem::path> find_table(const std::string& root) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exact = fs::path(root) / kInkeyTable;
  if (fs::is_regular_file(exact, ec)) return exact;
  // A root that cannot be listed sets ec and skips the loop, so the caller sees no table rather
  // than an exception. The lowered name can only match while kInkeyTable itself is in lower case.
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (rt::ascii_lower(it->path().filename().string()) == kInkeyTable && it->is_regular_file(ec))
      return it->path();
  }
  return std::nullopt;
}

}  // namespace

rt::Result<std::vector<InkeyRow>> load_ainkeys(rt::Session& session,
                                               const std::string& program_root) {
  std::vector<InkeyRow> rows;
  const auto path = find_table(program_root);
  if (!path) return rows;
  const int selected = session.selected();
  rt::UseOptions o;
  o.alias = "ainkeys_";
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  o.no_index = true;
  auto area = session.use(path->string(), o);
  if (!area) return rt::Error(area.error().number, path->string() + ": " + area.error().message);
  rt::WorkArea& a = **area;
  // Failures return from this lambda, not from the function, so the close and the reselect below
  // run either way.
  auto read = [&]() -> rt::Status {
    if (a.fcount() < 3)
      return rt::Error(rt::err::kNotATable, "the key table has fewer than three fields");
    if (auto st = a.go_top(); !st) return st;
    while (!a.eof()) {
      if (!a.deleted()) {
        InkeyRow r;
        std::string* cells[] = {&r.character, &r.lower_code, &r.upper_code};
        for (size_t i = 0; i < 3; ++i) {
          auto v = a.value(i);
          if (!v) return v.error();
          *cells[i] = lib::trimmed(v->is_text() ? v->text() : v->display(session.settings()));
        }
        rows.push_back(std::move(r));
      }
      if (auto st = a.skip(1); !st) return st;
    }
    return rt::Status::ok();
  };
  const rt::Status st = read();
  session.close(a.number());
  (void)session.select(selected);
  if (!st) return rt::Error(st.error().number, path->string() + ": " + st.error().message);
  return rows;
}

}  // namespace trans

#include "nomenclatures/redenomination/topic_help.h"

#include <filesystem>
#include <functional>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace nom {

namespace {

// Calls `row` on every row of the topic; false when there is no help table.
rt::Result<bool> each_row(rt::Session& session, const std::string& path, std::string_view topic,
                          const std::function<rt::Status(rt::WorkArea&)>& row) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;
  rt::UseOptions o =
      rt::UseOptions::again_in_free_area("vzhelp_topic", rt::dbf::OpenMode::ReadOnly);
  o.no_index = true;
  const int selected = session.selected();
  auto a = session.use(path, o);
  if (!a) return a.error();
  rt::WorkArea& w = **a;
  const std::string wanted = rt::ascii_lower(lib::trimmed(topic));
  auto st = w.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    auto t = w.value("topic");
    if (!t) return t.error();
    if (rt::ascii_lower(lib::trimmed(t->text())) != wanted) return true;
    if (auto r = row(w); !r) return r.error();
    return true;
  });
  session.close(w.number());
  (void)session.select(selected);
  if (!st) return st.error();
  return true;
}

}  // namespace

rt::Result<std::string> topic_help_text(rt::Session& session, const std::string& vzhelp_path,
                                        std::string_view topic) {
  std::string out;
  auto r = each_row(session, vzhelp_path, topic, [&](rt::WorkArea& w) -> rt::Status {
    auto d = w.value("details");
    if (!d) return d.error();
    if (!out.empty()) out += "\r\n\r\n";
    out += d->text();
    return {};
  });
  if (!r) return r.error();
  return out;
}

rt::Result<int> topic_help_cursor(rt::Session& session, const std::string& vzhelp_path,
                                  std::string_view topic, std::string_view alias) {
  std::vector<rt::NameValues> rows;
  std::vector<rt::dbf::FieldSpec> fields;
  auto r = each_row(session, vzhelp_path, topic, [&](rt::WorkArea& w) -> rt::Status {
    if (fields.empty())
      for (const auto& f : w.afields()) fields.push_back({f.name, f.type, f.width, f.decimals});
    auto v = w.scatter();
    if (!v) return v.error();
    rows.push_back(std::move(*v));
    return {};
  });
  if (!r) return r.error();
  if (fields.empty()) fields = {{"topic", 'C', 40}, {"details", 'M', 4}};
  auto c = session.create_cursor(alias, fields);
  if (!c) return c.error();
  for (const auto& row : rows) {
    if (auto st = (*c)->append_blank(); !st) return st.error();
    if (auto st = (*c)->gather(row); !st) return st.error();
  }
  return static_cast<int>(rows.size());
}

}  // namespace nom

// For the tests of the table sets: a firm tree with every table of the data model, the
// switches of a firm profile, a text of what is open (alias, table, order, filter, relations,
// one-to-many list), and the table of the sets that every document kind opens, compared with
// a golden file of data/table_opening/testdata (TARVEL_WRITE_GOLDEN=1 writes it instead).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "data/table_opening/table_sets.h"
#include "data/table_opening/view_openers.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/os/environment.h"
#include "testing/temp_dir.h"

namespace data {

inline std::string relations(rt::WorkArea* a) {
  std::string out;
  if (!a) return out;
  for (const rt::Relation& r : a->relations()) out += r.expression + ">" + r.target + ";";
  if (!out.empty()) out.pop_back();
  return out;
}

// Every table of the data model in the firm's folders (firm-folder tables in firma/, the rest
// in date/), the document-type codes in the root, the second data set's lines and articles in
// mdate/, and an empty slot folder.
inline void make_local_firm(const std::string& root, const sql::Profile& profile) {
  namespace fs = std::filesystem;
  for (const char* d : {"date", "firma", "mdate", "slot"}) fs::create_directories(root + d);
  rt::Session s;
  const sql::MacroLookup macros = sql::test::macros_for(profile);
  for (const sql::TableDef* t : sql::test::all_tables()) {
    if (!sql::present(*t, profile)) continue;
    const std::string folder = root + (t->folder == 'd' ? "date" : "firma");
    const rt::Status made = sql::create_local_table(s, *t, profile, macros, folder);
    ASSERT_TRUE(made) << t->name << ": " << made.error().message;
  }
  for (const char* t : {"tran", "fismat"}) {
    const rt::Status made =
        sql::create_local_table(s, sql::test::table(t), profile, macros, root + "mdate");
    ASSERT_TRUE(made) << made.error().message;
  }
  // The firm's kinds table carries the tags its editor keeps (the data model lists none).
  auto fetr = s.use(root + "firma/fetr.dbf");
  ASSERT_TRUE(fetr) << fetr.error().message;
  for (const char* t : {"cdetr", "detr"}) {
    rt::cdx::TagSpec kind_tag;
    kind_tag.tag = t;
    kind_tag.expression = t;
    ASSERT_TRUE((*fetr)->index_on(kind_tag));
  }
  s.close_all();
  auto codcv = s.create_table(root + "codcv.dbf", {{"codcv", 'C', 3}, {"dencv", 'C', 40}});
  ASSERT_TRUE(codcv);
  rt::cdx::TagSpec tag;
  tag.tag = "codcv";
  tag.expression = "codcv";
  ASSERT_TRUE((*codcv)->index_on(tag));
  s.close_all();
}

inline TableSetSwitches switches_for(const sql::Profile& p) {
  const sql::MacroLookup m = sql::test::macros_for(p);
  TableSetSwitches sw;
  sw.pvar = p.variant;
  sw.issqs = p.server;
  sw.lotwi = p.lotwi;
  sw.tk = m("tk");
  sw.tnk = m("tnk");
  sw.k = m("k");
  sw.nk = m("nk");
  sw.k1 = m("k1");
  return sw;
}

// One line per open alias, in alias order.
inline std::map<std::string, std::string> describe(rt::Session& s) {
  std::map<std::string, std::string> out;
  for (const auto& [n, alias] : s.aused()) {
    rt::WorkArea* a = s.area(n);
    std::string table = std::filesystem::path(a->dbf()).stem().string();
    if (a->is_cursor()) {
      // A remote view: the table its statement reads.
      const std::string& sql = a->source().sql;
      const size_t from = rt::ascii_lower(sql).find(" from ");
      table = a->source().type == 2 && from != std::string::npos
                  ? "view of " + sql.substr(from + 6, sql.find(' ', from + 6) - from - 6)
                  : "(cursor)";
    }
    std::string line = rt::ascii_lower(alias) + " = " + rt::ascii_lower(table);
    if (!a->order().empty()) line += " order " + rt::ascii_lower(a->order());
    if (!a->filter().empty()) line += " for " + a->filter();
    if (!a->relations().empty()) line += " rel " + relations(a);
    if (!a->skip_list().empty()) line += " skip " + a->skip_list();
    if (a->is_cursor()) {
      auto sends = sendupd(s, alias);
      if (sends && *sends) line += " sends updates";
    }
    out[rt::ascii_lower(alias)] = line;
  }
  return out;
}

// The aliases added (+), changed (~) and gone (-) from `before` to `after`.
inline std::string diff(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after) {
  std::string out;
  for (const auto& [alias, line] : after) {
    auto it = before.find(alias);
    if (it == before.end())
      out += "  + " + line + "\n";
    else if (it->second != line)
      out += "  ~ " + line + "\n";
  }
  for (const auto& [alias, line] : before)
    if (!after.count(alias)) out += "  - " + alias + "\n";
  return out;
}

// etr, then for each kind: its additions opened (chetr from no kind), then closed again.
inline std::string kind_set_table(rt::Session& session, TableOpeners& openers,
                                  lib::Messages& messages, const TableSetSwitches& sw) {
  std::ostringstream out;
  session.close_all();
  TableSets base(session, openers, messages, sw);
  const rt::Status made = base.etr();
  EXPECT_TRUE(made) << made.error().message;
  const auto etr = describe(session);
  out << "etr:\n";
  for (const auto& [alias, line] : etr) out << "  " << line << "\n";
  for (const char* kind :
       {"re", "rp", "va", "vr", "ti", "to", "ts", "tr", "co", "cc", "cf", "cf_", "fc", "rx"}) {
    session.close_all();
    TableSets t(session, openers, messages, sw);
    EXPECT_TRUE(t.etr());
    rt::Status s = t.chetr("", kind);
    EXPECT_TRUE(s) << kind << ": " << s.error().message;
    out << kind << " opened (line table " << t.line_table() << "):\n"
        << diff(etr, describe(session));
    s = t.chetr(kind, "");
    EXPECT_TRUE(s) << kind << ": " << s.error().message;
    out << kind << " closed (line table " << t.line_table() << "):\n"
        << diff(etr, describe(session));
  }
  return out.str();
}

inline void expect_golden(const std::string& text, const std::string& name) {
  const std::filesystem::path path = tst::source_dir() / "data" / "table_opening" / "testdata" / name;
  const char* write = std::getenv("TARVEL_WRITE_GOLDEN");
  if (write && std::string(write) == "1") {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing " << path;
  std::ostringstream want;
  want << in.rdbuf();
  EXPECT_EQ(text, want.str());
}

}  // namespace data

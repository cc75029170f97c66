/*
 * Goes through the data tables one by one and removes or mends rows that break a rule, mostly
 * duplicates. steps() pairs each table with its rule; verificare_date() walks that list, and
 * cleanup_table() opens one table and hands it to the rule. The rules share a pattern: find the
 * rows, show them, ask, then mark and pack, with a few clear cases handled without asking. Errors
 * are passed up unchanged, and the first one ends the whole run.
 */
#include "data/sql/local_maintenance/verificare_date.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/sql/local_maintenance/cleanup_table.h"
#include "runtime/value/blanks.h"
#include "runtime/value/codepage.h"

namespace sql {
namespace {

using Fields = std::vector<std::string>;

// A read error goes to the caller, but a value that is not text counts as an empty string, so the
// rules treat it as blank.
rt::Result<std::string> text(CleanupTable& t, int32_t r, std::string_view field) {
  auto v = t.value(r, field);
  if (!v) return v.error();
  if (!v->is_text()) return std::string();
  return std::string(v->text());
}

bool blank(std::string_view s) { return rt::trim_blanks(s).empty(); }

// A number of a field against a limit; a double (which need not have a decimal form) as a
// double. -1, 0 or 1; 0 also for a null or a value that is no number.
int against(const rt::Value& v, long long limit) {
  if (!v.is_number() || v.is_null()) return 0;
  if (v.type() == rt::Type::Double) {
    const double d = v.as_double();
    const double l = static_cast<double>(limit);
    return d < l ? -1 : d > l ? 1 : 0;
  }
  const auto c = v.number() <=> rt::Decimal(limit);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}
bool capital(std::string_view s) { return !s.empty() && s[0] >= 'A' && s[0] <= 'Z'; }

// Duplicates by query: all rows of every repeated key shown; OK keeps the first of each.
rt::Status by_query(CleanupTable& t, const Fields& key, std::string_view title) {
  auto groups = t.duplicate_groups(key);
  if (!groups) return groups.error();
  if (groups->empty()) return rt::Status::ok();
  std::vector<int32_t> rows;
  // Runs parallel to rows and repeats the group size on each row. Groups (3, 7) and (2, 5, 9) give
  // rows 3, 7, 2, 5, 9 with counts 2, 2, 3, 3, 3.
  std::vector<int> counts;
  for (const auto& g : *groups) {
    for (int32_t r : g) {
      rows.push_back(r);
      counts.push_back(static_cast<int>(g.size()));
    }
  }
  if (auto s = t.show(title, rows, key, counts); !s) return s;
  if (!t.confirm()) return rt::Status::ok();
  for (const auto& g : *groups) {
    // Starting at 1 spares the first row of each group: of (2, 5, 9), rows 5 and 9 are marked.
    for (size_t i = 1; i < g.size(); ++i) {
      if (auto s = t.mark(g[i]); !s) return s;
    }
  }
  return t.pack();
}

// Duplicates by unique index: the rows beyond the first of their key (with `capitals` also
// those whose kind begins with a capital) shown; OK removes them.
rt::Status by_index(CleanupTable& t, std::string_view key, std::string_view title,
                    bool counted = false, bool capitals = false) {
  auto found = t.beyond_first(key);
  if (!found) return found.error();
  std::vector<int32_t> rows = std::move(*found);
  if (capitals) {
    auto all = t.rows();
    if (!all) return all.error();
    for (int32_t r : *all) {
      auto fetr = text(t, r, "fetr");
      if (!fetr) return fetr.error();
      // A capital-letter row may already be there as a duplicate; the search keeps it from being
      // listed and counted twice.
      if (capital(*fetr) && std::find(rows.begin(), rows.end(), r) == rows.end()) rows.push_back(r);
    }
    // The added rows stand at the end of the list, so sorting brings everything back into record
    // order for display.
    std::sort(rows.begin(), rows.end());
  }
  if (rows.empty()) return rt::Status::ok();
  // A counted title ends in an open parenthesis, which the number and the closing one complete:
  // "DOC: duble (" with 4 rows is shown as "DOC: duble (4)".
  const std::string caption =
      counted ? fmt::format("{}{})", title, rows.size()) : std::string(title);
  if (auto s = t.show(caption, rows); !s) return s;
  if (!t.confirm()) return rt::Status::ok();
  for (int32_t r : rows) {
    if (auto s = t.mark(r); !s) return s;
  }
  return t.pack();
}

// Removes, without asking, the rows `remove` picks.
rt::Status remove_rows(CleanupTable& t, const std::function<rt::Result<bool>(int32_t r)>& remove) {
  auto all = t.rows();
  if (!all) return all.error();
  // Keeps the table from being packed when no row was picked.
  bool any = false;
  for (int32_t r : *all) {
    auto yes = remove(r);
    if (!yes) return yes.error();
    if (!*yes) continue;
    if (auto s = t.mark(r); !s) return s;
    any = true;
  }
  return any ? t.pack() : rt::Status::ok();
}

// First tidies the names, then looks for duplicates, so that names differing only in case fall
// into one group. A row without a name but with a function gets the function as its name: "sef"
// becomes "-SEF". A row with neither is marked for removal.
rt::Status pcontact(CleanupTable& t) {
  auto all = t.rows();
  if (!all) return all.error();
  // Upper-casing goes by the table's own code page, as names may hold letters beyond ASCII.
  const rt::CodePage page = t.area().table().code_page();
  for (int32_t r : *all) {
    auto nume = text(t, r, "nume");
    if (!nume) return nume.error();
    auto functie = text(t, r, "functie");
    if (!functie) return functie.error();
    std::string name = *nume;
    if (blank(name) && !blank(*functie)) name = "-" + *functie;
    if (blank(name)) {
      if (auto s = t.mark(r); !s) return s;
    }
    name = rt::cp::upper(name, page);
    // Only changed names are written back, so rows already in order are not touched.
    if (name != *nume) {
      if (auto s = t.replace(r, {{"nume", rt::Value::character(name)}}); !s) return s;
    }
  }
  auto marked = t.marked();
  if (!marked) return marked.error();
  if (!marked->empty()) {
    if (auto s = t.show("pcontact pozitii goale", *marked); !s) return s;
    // Declining here skips the pack but not the duplicate check that follows.
    if (t.confirm()) {
      if (auto s = t.pack(); !s) return s;
    }
  }
  return by_query(t, {"codi", "nume"}, "pcontact nume duble");
}

// Rows with a blank ndel go first and without a question; otherwise several of them under one codi
// would be shown as duplicates.
rt::Status delegat(CleanupTable& t) {
  if (auto s = remove_rows(t,
                           [&](int32_t r) -> rt::Result<bool> {
                             auto ndel = text(t, r, "ndel");
                             if (!ndel) return ndel.error();
                             return blank(*ndel);
                           });
      !s)
    return s;
  return by_query(t, {"codi", "ndel"}, "Delegat: duble ");
}

rt::Status kstoc(CleanupTable& t) {
  return remove_rows(t, [&](int32_t r) -> rt::Result<bool> {
    auto stoc = t.value(r, "stoc");
    if (!stoc) return stoc.error();
    // against() also answers 0 for a null or for something that is no number, so both tests before
    // it are needed: without them such rows would be removed as zero stock.
    return stoc->is_number() && !stoc->is_null() && against(*stoc, 0) == 0;
  });
}

rt::Status fismat(CleanupTable& t) {
  auto all = t.rows();
  if (!all) return all.error();
  std::vector<int32_t> wrong;
  for (int32_t r : *all) {
    auto cmin = t.value(r, "cmin");
    if (!cmin) return cmin.error();
    // The limit itself is allowed: 999999999 stays and 1000000000 is listed. Nulls and values that
    // are no number compare as 0 and are left alone.
    if (against(*cmin, 999999999) > 0) wrong.push_back(r);
  }
  if (wrong.empty()) return rt::Status::ok();
  if (auto s = t.show("Fismat: cmin eronat", wrong); !s) return s;
  if (!t.confirm(kAskZero)) return rt::Status::ok();
  for (int32_t r : wrong) {
    if (auto s = t.replace(r, {{"cmin", rt::Value::numeric(0)}}); !s) return s;
  }
  return rt::Status::ok();
}

rt::Status fisdoc(CleanupTable& t) {
  auto all = t.rows();
  if (!all) return all.error();
  for (int32_t r : *all) {
    auto fetr = text(t, r, "fetr");
    if (!fetr) return fetr.error();
    if (capital(*fetr)) {
      if (auto s = t.mark(r); !s) return s;
    }
  }
  return by_query(t, {"fetr", "fldo", "nrdo"}, "Fisdoc: duble ");
}

// Declining the first question is not an error, so the dealer check runs either way. It looks up
// its rows only after the first step, because packing renumbers the records.
rt::Status cli(CleanupTable& t) {
  if (auto s = by_index(t, "codi", "Clienti: duble "); !s) return s;
  // Dealer locations: only the dealer flag goes, never the client.
  auto beyond = t.beyond_first("dcod");
  if (!beyond) return beyond.error();
  std::vector<int32_t> dealers;
  for (int32_t r : *beyond) {
    auto deal = t.value(r, "deal");
    if (!deal) return deal.error();
    // Of the rows beyond the first of their dcod, only those with the flag set matter. The type
    // and null tests come before logical() reads the value.
    if (deal->type() == rt::Type::Logical && !deal->is_null() && deal->logical())
      dealers.push_back(r);
  }
  if (dealers.empty()) return rt::Status::ok();
  if (auto s = t.show("Dealeri: duble ", dealers); !s) return s;
  if (!t.confirm()) return rt::Status::ok();
  for (int32_t r : dealers) {
    if (auto s = t.replace(r, {{"deal", rt::Value::logical(false)}}); !s) return s;
  }
  return rt::Status::ok();
}

// Ties a table name to its folder and its rule; firm_folder selects ppath instead of dpath.
struct TableStep {
  const char* name;
  bool firm_folder;
  bool fasteners;  // only with surubdb
  std::function<rt::Status(CleanupTable&)> clean;
};

// The list is built at the first call and kept. Its order is the order in which verificare_date()
// cleans the tables.
const std::vector<TableStep>& steps() {
  static const std::vector<TableStep> all = {
      {"pcontact", false, false, pcontact},
      {"delegat", false, false, delegat},
      {"lopa", false, false, [](CleanupTable& t) { return by_query(t, {"lp"}, "Lopa: duble"); }},
      {"notes", false, false,
       [](CleanupTable& t) {
         return by_query(t, {"codi", "data"}, "Notes: duble");
       }},
      {"kstoc", false, false, kstoc},
      {"fismat", false, false, fismat},
      {"fisdoc", false, false, fisdoc},
      {"certific", false, true,
       [](CleanupTable& t) {
         // The key gives each number a fixed width through str(), so neighbouring numbers cannot
         // run together: 1 and 23 stay distinct from 12 and 3.
         return by_index(t, "str(din,6)+str(grp,5,1)+str(dia,4,1)+str(lng,6)+srf",
                         "Certific: duble ");
       }},
      {"surub", false, true, [](CleanupTable& t) { return by_index(t, "artnr", "Surub: duble "); }},
      {"grdic", false, false, [](CleanupTable& t) { return by_index(t, "cod", "Grupe: duble "); }},
      {"cli", false, false, cli},
      {"ctrana", false, false,
       [](CleanupTable& t) {
         // The two flags add the row count to the title and include rows whose fetr begins with a
         // capital, even when their key is not repeated.
         return by_index(t, "left(fetr,2)+fldo+str(nrdo,7)+str(nrda,7)+str(nrcf,7)+str(no,7)",
                         "CTRANA: duble (", true, true);
       }},
      {"doc", true, false,
       [](CleanupTable& t) { return by_index(t, "cod+tipd", "DOC: duble (", true); }},
  };
  return all;
}

}  // namespace

std::vector<std::string> cleanup_tables(bool surubdb) {
  std::vector<std::string> out;
  for (const TableStep& s : steps()) {
    if (!s.fasteners || surubdb) out.emplace_back(s.name);
  }
  return out;
}

// The alias must equal a listed name exactly, in lower case. This function does not look at
// surubdb, so a table that cleanup_tables() leaves out can still be cleaned by name.
rt::Status cleanup_table(const CleanupEnv& env, std::string_view alias) {
  const auto it = std::find_if(steps().begin(), steps().end(),
                               [&](const TableStep& s) { return alias == s.name; });
  if (it == steps().end())
    return rt::Error(rt::err::kFileNotFound,
                     fmt::format("verificare date: tabela {} nu este cunoscuta", alias));
  // Closes everything the session has open, the caller's tables included, so work areas obtained
  // earlier must not be used after this call.
  env.session.close_all();
  // The folder and the name are joined as they are, so both paths in env have to end with a
  // separator.
  const std::string path = (it->firm_folder ? env.ppath : env.dpath) + it->name + ".dbf";
  auto table = CleanupTable::open(env.session, env.messages, env.browse, path, it->name);
  if (!table) return table.error();
  return it->clean(*table);
}

// Stops at the first table that fails; those before it keep their changes and those after it are
// not looked at. A missing table counts as a failure if opening it returns an error.
rt::Status verificare_date(const CleanupEnv& env) {
  env.messages.ww(1, kCleanupStatus);
  for (const std::string& name : cleanup_tables(env.surubdb)) {
    if (rt::Status s = cleanup_table(env, name); !s) {
      // The status line is cleared before the error text is shown, and likewise at the end of a
      // good run.
      env.messages.ww(0);
      env.messages.ww(-1, s.error().message);
      return s;
    }
  }
  env.messages.ww(0);
  return rt::Status::ok();
}

}  // namespace sql

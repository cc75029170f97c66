// The partner lookups of the lists over the list documents, the same on the local tables and
// on the test server: each host's partners of the period with their hidden columns, a
// partner that appears once the period takes in its document, a supplier and an external
// place of one code (one of them blue), a client and an external place of one name, the quick
// filters as a HAVING part; and what a pick does to the list per host.
#include "lists/lookups/partner_lookups.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lib/values/text_helpers.h"
#include "lists/lc/list_query.h"
#include "lists/lookups/test_partner_documents.h"
#include "runtime/expr/expression.h"
#include "testing/temp_dir.h"

namespace lists {
namespace {

using sql::ServerKind;

// The day must exist in December, as the optional is read without a check.
rt::Date dec(int d) { return *rt::Date::from_ymd(2026, 12, d); }

// Brings values of both backends to one form: a logical true and a numeric 1 both become "1", so
// one table of expected rows serves local tables and server. A null and a blank text both become
// empty.
std::string text_of(const rt::Value& v) {
  if (v.is_null()) return "";
  if (v.is_text()) return lib::trimmed(v.text());
  if (v.is_number()) return std::to_string(v.as_int());
  if (v.type() == rt::Type::Logical) return v.logical() ? "1" : "0";
  return "?";
}

// What a check needs from a database: the kind selects the SQL dialect of the statement, and the
// source runs it.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual ServerKind kind() const = 0;
  virtual ListSource& source() = 0;
};

class Local : public Backend {
 public:
  Local() {
    const std::string folder = dir_.path().string();
    test::write_local_documents(test::partner_documents(), folder);
    // A constructor cannot use the ASSERT macros, so it stops quietly after a failed step; the
    // tests ask again once the object is built.
    if (::testing::Test::HasFatalFailure()) return;
    test::open_local_documents(s_, folder);
    if (::testing::Test::HasFatalFailure()) return;
    test::add_local_partner_rows(s_);
  }
  ServerKind kind() const override { return ServerKind::Native; }
  ListSource& source() override { return source_; }
  rt::Session& session() { return s_; }

 private:
  // The order matters: the session is destroyed before the folder its tables lie in, and the
  // source refers to the session.
  tst::TempDir dir_;
  rt::Session s_;
  LocalListSource source_{s_};
};

class Server : public Backend {
 public:
  Server() {
    test::write_server_documents(test::partner_documents(), db_);
    test::add_server_partner_rows(db_);
  }
  ServerKind kind() const override { return ServerKind::Mysql; }
  ListSource& source() override { return source_; }

 private:
  // Declared before the source, which is built on its connection.
  sql::test::ServerFirm db_;
  ServerListSource source_{db_.connection()};
};

// Takes the path of a real lookup: finds the entry, builds the statement, rewrites it for the
// backend and runs it with the kind, the period and any quick-filter values bound. The alias
// "frmgk3" is the one the quick filters below use as their prefix.
rt::Result<ListRows> run(Backend& b, std::string_view host, rt::Date d1, rt::Date d2,
                         std::string_view quick = {},
                         std::map<std::string, rt::Value> values = {}) {
  const PartnerLookup* l = partner_lookup(host);
  EXPECT_NE(l, nullptr) << host;
  // The function returns a value, so it cannot end with an ASSERT; the error makes the caller's
  // ASSERT stop the test instead.
  if (!l) return rt::Error{rt::err::kSyntax, "no lookup"};
  LookupStatement st = partner_statement(*l, host, d1, d2, quick, "frmgk3");
  data::SqlCondition values_of{{}, st.params};
  // The filter values join those of the statement in one map; a value under a name already there
  // would replace it.
  for (auto& [k, v] : values) values_of.params[k] = v;
  return b.source().select(sql::tomysql(b.kind(), st.text()), values_of);
}

// The rows as "name|hidden|hidden", in the lookup's order (rows of one name, which the
// order leaves as they come, sorted).
std::vector<std::string> shown(const ListRows& r, const PartnerLookup& l) {
  std::vector<std::string> out;
  for (size_t i = 0; i < r.rows.size(); ++i) {
    std::string line = text_of(r.at(i, l.partner));
    for (const std::string& h : l.hidden) line += "|" + text_of(r.at(i, h));
    out.push_back(line);
  }
  // Finds each run of rows with the same name, i being its first row and j the first one beyond
  // it, and sorts within the run only. The order of the names, which the statement's ORDER BY
  // sets, is thus still tested. For "to" this puts "CLIENT ALFA SRL|c|1" before "CLIENT ALFA
  // SRL||8", because 'c' sorts before '|'.
  for (size_t i = 0; i < out.size();) {
    const std::string name = out[i].substr(0, out[i].find('|'));
    size_t j = i + 1;
    while (j < out.size() && out[j].substr(0, out[j].find('|')) == name) ++j;
    std::sort(out.begin() + static_cast<long>(i), out.begin() + static_cast<long>(j));
    i = j;
  }
  return out;
}

// Runs each host over the whole of December and compares partners and hidden columns with one
// expectation for both backends.
void every_host(Backend& b) {
  struct Case {
    const char* host;
    std::vector<std::string> rows;
  };
  // The parts after the name follow the entry's hidden columns: "FURNIZOR UNU|f|1" is dela, td and
  // surs. Under "ti" the code 1 stands for a supplier and for an external place, and td keeps them
  // apart. An empty part is a blank or a null, as in "|0|", where neither a client nor its blocked
  // flag was found.
  const Case cases[] = {
      {"re", {"ALT FURNIZOR|2", "FURNIZOR UNU|1"}},
      {"rean", {"ALT FURNIZOR|2", "FURNIZOR UNU|1"}},
      // The sale without a partner has no name; the November sale is outside the period.
      {"va", {"|0|", "BETA COM|2|1", "CLIENT ALFA SRL|1|0"}},
      {"vr", {"|0|", "BETA COM|2|1", "CLIENT ALFA SRL|1|0"}},
      {"cc", {"BETA COM|2|1"}},
      {"co", {"SECTIA A|1"}},
      {"mco", {"SECTIA A|1"}},
      {"ti", {"DEPOZIT EXTERN||7", "FURNIZOR UNU|f|1", "MAGAZIE EXTERNA||1"}},
      {"to", {"CLIENT ALFA SRL|c|1", "CLIENT ALFA SRL||8"}},
      {"ts", {"DEALER GAMA|c|41", "MAGAZIN 3||3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    auto r = run(b, c.host, dec(1), dec(31));
    // Stops at the first host whose statement fails, since the rows are read next.
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(shown(*r, *partner_lookup(c.host)), c.rows);
  }
}

// Only the end of the period moves, from the 3rd to the 5th. ALT FURNIZOR appears with the later
// end, so the list follows the bound dates and not the supplier table.
void period_change(Backend& b) {
  const PartnerLookup& l = *partner_lookup("re");
  auto before = run(b, "re", dec(1), dec(3));
  ASSERT_TRUE(before) << before.error().message;
  EXPECT_EQ(shown(*before, l), std::vector<std::string>{"FURNIZOR UNU|1"});
  auto after = run(b, "re", dec(1), dec(5));
  ASSERT_TRUE(after) << after.error().message;
  EXPECT_EQ(shown(*after, l), (std::vector<std::string>{"ALT FURNIZOR|2", "FURNIZOR UNU|1"}));
}

// Two quick filters of the grid: the name and the partner kind.
void two_quick_filters(Backend& b) {
  // Each condition brings its own leading " and ", as the grid writes them; the bound names differ
  // from those of the statement, so the two sets can be merged.
  const std::string quick = " and frmgk3.dela = ?qp_flt1  and frmgk3.td = ?qp_flt2 ";
  const PartnerLookup& l = *partner_lookup("ti");
  auto r = run(
      b, "ti", dec(1), dec(31), quick,
      {{"qp_flt1", rt::Value::character("FURNIZOR UNU")}, {"qp_flt2", rt::Value::character("f")}});
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(shown(*r, l), std::vector<std::string>{"FURNIZOR UNU|f|1"});
}

// Covers the text alone, without a database: the alias goes in either case, the double blank
// between conditions stays, and a filter of blanks gives no HAVING at all.
TEST(PartnerLookups, QuickFiltersBecomeOneHavingPart) {
  EXPECT_EQ(having_part(" and frmgk3.dela = ?qp_flt1  and FRMGK3.td = ?qp_flt2 ", "frmgk3"),
            " having dela = ?qp_flt1  and td = ?qp_flt2 ");
  EXPECT_EQ(having_part(" and la = ?qp_flt1 ", ""), " having la = ?qp_flt1 ");
  EXPECT_EQ(having_part("  ", "frmgk3"), "");
  // With an empty alias there is no prefix to take off, so the columns pass through as written.
  const LookupStatement st = partner_statement(*partner_lookup("to"), "to", dec(1), dec(31),
                                               " and la = ?qp_flt1  and td = ?qp_flt2 ", "");
  EXPECT_EQ(st.cwhere,
            " where fd.fetr = ?lk_fetr and fd.data between ?lk_dat1 and ?lk_dat2"
            " having la = ?qp_flt1  and td = ?qp_flt2 ");
  // The dates travel as bound values; the text holds only their names.
  EXPECT_EQ(st.params.at("lk_dat1").date(), dec(1));
  EXPECT_EQ(st.params.at("lk_fetr").text(), "to");
  EXPECT_TRUE(st.text().starts_with("select distinct "));
  EXPECT_TRUE(st.text().ends_with(" order by la"));
}

TEST(PartnerLookups, EveryHostOnTheLocalTables) {
  Local b;
  // Without this a setup that failed half way would show up as wrong rows in the checks below.
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  every_host(b);
  period_change(b);
  two_quick_filters(b);
}

// The same three checks as on the local tables, with the same expected rows.
TEST(PartnerLookups, EveryHostOnTheServer) {
  Server b;
  every_host(b);
  period_change(b);
  two_quick_filters(b);
}

// The row colours over the rows of the lookups' cursors.
TEST(PartnerLookups, SuppliersAndClientsInBlueBlockedClientsInGrey) {
  Local b;
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  rt::Session& s = b.session();
  // The column list differs by host because each colour expression reads only its own flag: td for
  // the partner kind, blocat for blocked clients.
  struct Case {
    const char* host;
    const char* fields;
    std::vector<std::pair<rt::NameValues, int>> rows;  // the row, its colour
  };
  // RGB puts red in the lowest byte, green in the next and blue in the third. RGB(0,0,188) is thus
  // 188 * 65536 = 12320768, and RGB(122,122,122) is 8026746.
  const int blue = 188 << 16, grey = 122 + (122 << 8) + (122 << 16);
  const Case cases[] = {
      {"ti",
       "dela C(40), td C(1), surs N(5)",
       {{{{"td", rt::Value::character("f")}}, blue}, {{{"td", rt::Value::character(" ")}}, 0}}},
      {"to",
       "la C(40), td C(1), dest N(5)",
       {{{{"td", rt::Value::character("c")}}, blue}, {{{"td", rt::Value::character(" ")}}, 0}}},
      {"va",
       "client C(40), blocat L",
       {{{{"blocat", rt::Value::logical(true)}}, grey},
        {{{"blocat", rt::Value::logical(false)}}, 0}}},
      // From the server the flag is a number.
      {"cc",
       "client C(40), blocat N(1)",
       {{{{"blocat", rt::Value::numeric(1)}}, grey}, {{{"blocat", rt::Value::numeric(0)}}, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    const PartnerLookup& l = *partner_lookup(c.host);
    ASSERT_TRUE(s.create_cursor("lk", c.fields));
    for (const auto& [row, colour] : c.rows) {
      ASSERT_TRUE(s.insert_into("lk", row));
      // The expression reads td or blocat from the row just inserted, so it is evaluated after
      // each insert and not once for the cursor.
      auto v = rt::evaluate(l.colour, s, s.settings());
      ASSERT_TRUE(v) << v.error().message;
      EXPECT_EQ(v->as_int(), colour);
    }
    // Frees the alias "lk", which the next case creates again with other columns.
    ASSERT_TRUE(s.close("lk"));
  }
  EXPECT_TRUE(partner_lookup("re")->colour.empty());
  EXPECT_TRUE(partner_lookup("co")->colour.empty());
}

// Covers the three forms of the list: a named column, "*" that blocks jude and trase as well, and
// the empty list of "re" that blocks none. The last case has another letter case and a trailing
// blank.
TEST(PartnerLookups, HeaderDoubleClicksBlockedOnThePartnerColumn) {
  struct Case {
    const char* host;
    const char* column;
    bool blocked;
  };
  const Case cases[] = {{"ti", "dela", true},  {"ts", "la", true},     {"to", "la", true},
                        {"co", "la", true},    {"va", "client", true}, {"va", "jude", true},
                        {"cc", "trase", true}, {"re", "furn", false},  {"re", "loca", false},
                        {"ti", "DELA ", true}};
  for (const Case& c : cases)
    EXPECT_EQ(dblclick_blocked(*partner_lookup(c.host), c.column), c.blocked)
        << c.host << " " << c.column;
  EXPECT_EQ(partner_lookup("xx"), nullptr);
}

// A list of a host that counts its re-runs.
struct Host {
  explicit Host(const char* h) : o(h, ServerKind::Native) {
    // The callback holds the address of this object, so a copy of a Host would still count in the
    // one it was copied from.
    o.on_hrefr = [this] { ++runs; };
    o.set_fetr(h);
    o.set_dat1(dec(1));
    o.set_dat2(dec(31));
    o.booted = true;
  }
  PickEffect pick(std::map<std::string, rt::Value> row) {
    // A column absent from the row comes back as nullopt, which lets the cases for "co", "re",
    // "va" and "cc" leave td out.
    return kbre(o, [&row](std::string_view f) -> std::optional<rt::Value> {
      auto it = row.find(std::string(f));
      if (it == row.end()) return std::nullopt;
      return it->second;
    });
  }
  ListFilter o;
  int runs = 0;
};

TEST(PartnerLookups, APickOfAnotherKindRebuildsTheSameKindReRuns) {
  auto C = [](const char* t) { return rt::Value::character(t); };
  auto N = [](int n) { return rt::Value::numeric(n); };
  // One chosen row and what it should leave behind; an empty td means that the host has no partner
  // kind and the check is skipped.
  struct Pick {
    std::map<std::string, rt::Value> row;
    PickEffect effect;
    std::string text;  // the partner text after the pick
    int code;          // dest or surs
    std::string td;
  };
  struct Case {
    const char* host;
    std::vector<Pick> picks;
  };
  // The picks of a host build on one another, because the effect depends on the td left by the
  // pick before. For "to" the kind goes from "c" to " ", a rebuild, and then to "", which is
  // stored as " " and so only refreshes. For "ti" both picks have code 1, and only the kind tells
  // them apart.
  const Case cases[] = {
      {"to",
       {{{{"la", C("CLIENT ALFA SRL")}, {"dest", N(1)}, {"td", C("c")}},
         PickEffect::Rebuilt,
         "CLIENT ALFA SRL",
         1,
         "c"},
        {{{"la", C("CLIENT ALFA SRL")}, {"dest", N(8)}, {"td", C(" ")}},
         PickEffect::Rebuilt,
         "CLIENT ALFA SRL",
         8,
         " "},
        {{{"la", C("DEPOZIT EXTERN")}, {"dest", N(7)}, {"td", C("")}},
         PickEffect::Refreshed,
         "DEPOZIT EXTERN",
         7,
         " "}}},
      {"ts",
       {{{{"la", C("DEALER GAMA")}, {"dest", N(41)}, {"td", C("c")}},
         PickEffect::Rebuilt,
         "DEALER GAMA",
         41,
         "c"},
        {{{"la", C("ALT DEALER")}, {"dest", N(42)}, {"td", C("c")}},
         PickEffect::Refreshed,
         "ALT DEALER",
         42,
         "c"}}},
      {"ti",
       {{{{"dela", C("FURNIZOR UNU")}, {"surs", N(1)}, {"td", C("f")}},
         PickEffect::Rebuilt,
         "FURNIZOR UNU",
         1,
         "f"},
        {{{"dela", C("MAGAZIE EXTERNA")}, {"surs", N(1)}, {"td", C(" ")}},
         PickEffect::Rebuilt,
         "MAGAZIE EXTERNA",
         1,
         " "}}},
      {"co", {{{{"la", C("SECTIA A")}, {"dest", N(1)}}, PickEffect::Refreshed, "SECTIA A", 1, ""}}},
      {"re",
       {{{{"furn", C("FURNIZOR UNU")}, {"surs", N(1)}},
         PickEffect::Refreshed,
         "FURNIZOR UNU",
         1,
         ""}}},
      {"va",
       {{{{"client", C("BETA COM")}, {"dest", N(2)}}, PickEffect::Refreshed, "BETA COM", 2, ""},
        {{{"client", C("CLIENT ALFA SRL")}, {"dest", N(1)}},
         PickEffect::Refreshed,
         "CLIENT ALFA SRL",
         1,
         ""}}},
      {"cc",
       {{{{"client", C("BETA COM")}, {"dest", N(2)}}, PickEffect::Refreshed, "BETA COM", 2, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    Host h(c.host);
    // With the partner filter off a pick only fills the box.
    const Pick& first = c.picks.front();
    EXPECT_EQ(h.pick(first.row), PickEffect::Filled);
    EXPECT_EQ(h.o.partner_text(), first.text);
    EXPECT_EQ(h.runs, 0);
    Host on(c.host);
    // The box needs some text before the filter is ticked, since an empty box makes no partner
    // condition; the check on ?lc_et below relies on it.
    on.o.partner_text() = "X";
    on.o.set_extf(true);
    // Runs caused by ticking the filter are not counted towards the first pick.
    on.runs = 0;
    const std::string filter = on.o.flt();
    ASSERT_NE(filter.find("?lc_et"), std::string::npos) << filter;
    for (const Pick& p : c.picks) {
      SCOPED_TRACE(p.text);
      EXPECT_EQ(on.pick(p.row), p.effect);
      EXPECT_EQ(on.runs, 1) << "one re-run per pick";
      on.runs = 0;
      EXPECT_EQ(on.o.partner_text(), p.text);
      // Hosts that receive goods keep the partner code in surs, the others in dest.
      EXPECT_EQ(std::string(c.host) == "ti" || std::string(c.host) == "re" ? on.o.surs : on.o.dest,
                p.code);
      if (!p.td.empty()) {
        EXPECT_EQ(on.o.td, p.td);
      }
      // The values are asked for again after each pick, because the condition's text may stay the
      // same while the partner bound to it changes.
      auto values = on.o.condition();
      ASSERT_TRUE(values) << values.error().message;
      EXPECT_EQ(values->params.at("lc_et").text(), p.text);
      if (!p.td.empty()) {
        EXPECT_EQ(values->params.at("lc_td").text(), p.td);
      }
    }
  }
}

// The filter is on but has no partner condition yet, so the pick changes the condition's text. The
// effect is still Refreshed, as "va" has no partner kind that could change, and the list runs
// once.
TEST(PartnerLookups, APickIntoABoxTickedWhileEmptyMakesThePartnerCondition) {
  Host h("va");
  h.o.set_extf(true);
  EXPECT_EQ(h.o.flt().find("?lc_et"), std::string::npos) << "an empty box asks for nothing";
  // Sets aside any run made by ticking the empty box.
  h.runs = 0;
  EXPECT_EQ(h.pick({{"client", rt::Value::character("BETA COM")}, {"dest", rt::Value::numeric(2)}}),
            PickEffect::Refreshed);
  EXPECT_NE(h.o.flt().find("?lc_et"), std::string::npos) << h.o.flt();
  EXPECT_EQ(h.runs, 1);
}

TEST(PartnerLookups, TheLookupOpensOnTheBoxText) {
  const std::vector<std::string> names = {"ALFA", "BETA COM", "BETON"};
  struct Case {
    const char* host;
    const char* text;
    std::optional<size_t> row;
  };
  // "BET" fits two names and takes the first of them, an empty text takes row 0 and "ZZ" finds
  // none. For "va" and "re" the result is empty even though the name is in the list, because these
  // hosts do not position the lookup.
  const Case cases[] = {{"to", "BET", 1}, {"co", "BETO", 2},   {"ts", "", 0},     {"ti", "BETA", 1},
                        {"to", "ZZ", {}}, {"va", "BETON", {}}, {"re", "ALFA", {}}};
  for (const Case& c : cases) {
    ListFilter o(c.host, ServerKind::Native);
    // Writes through the host's own partner variable, so one line sets la for some hosts and dela
    // for "ti".
    o.partner_text() = c.text;
    EXPECT_EQ(kbri_row(o, names), c.row) << c.host << " " << c.text;
  }
}

}  // namespace
}  // namespace lists

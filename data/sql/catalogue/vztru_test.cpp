#include "data/sql/catalogue/vztru.h"

#include <gtest/gtest.h>

#include "data/sql/data_model/table_groups.h"
#include "runtime/value/ascii.h"

namespace sql {
namespace {

std::string macros(std::string_view name) {
  if (name == "tk") return "fetr+fldo+str(nrdo,7)";
  if (name == "tnk") return "ffn";
  if (name == "tk_pl") return "fetr+flpl+str(nrpl,7)";
  if (name == "tnk_pl") return "ffnpl";
  if (name == "tk_") return "ft+fd+str(nd,7)";
  if (name == "tnk_") return "ffn_";
  if (name == "tkpl_") return "ft+flpl+str(nrpl,7)";
  if (name == "tnkpl_") return "ffnpl_";
  if (name == "tk1") return "fetr+fldo+str(nrdo,7)+str(lp,5)";
  if (name == "tnk1") return "ffnl";
  if (name == "k") return "str(artnr,8)+tl+str(lp,5)+str(prun,14,4)+lot";
  if (name == "nk") return "alp";
  if (name == "k1") return "str(artnr,8)";
  if (name == "ouk") return "str(artnr,8)+tl+str(lp,5)+dtos(dtre)";
  if (name == "onk") return "ad";
  return {};
}

Vztru catalogue(const Profile& p, std::optional<ServerLink> server = std::nullopt) {
  auto v = Vztru::create({.profile = p, .macros = macros, .server = std::move(server)});
  EXPECT_TRUE(v) << (v ? "" : v.error().message);
  return *std::move(v);
}

Profile switches(bool surubdb, bool mobilscan, bool codbarsdb) {
  Profile p;
  p.surubdb = surubdb;
  p.mobilscan = mobilscan;
  p.codbarsdb = codbarsdb;
  return p;
}

const std::vector<std::string> kBase = {
    "FTRAN",  "LPK",      "FETR_",  "BKOD",   "FUKOD",   "PRED",     "PCONTACT", "PCONTAC1",
    "VALUTA", "TSFERTOT", "trase",  "stoc",   "tran",    "tran_tsi", "ctran",    "cstoc",
    "ctrana", "tr",       "unma",   "fur",    "lopa",    "DELEGAT",  "cli",      "grdic",
    "lopae",  "scoco",    "kstoc",  "fismat", "CONSTOT", "fisdoc",   "fistot",   "ftco",
    "arhi",   "intrfac",  "agenti", "notes",  "vizite",  "vizite1",  "codbars",  "clsd"};
const std::vector<std::string> kSurub = {"surub", "certific",  "mg1tr", "paleti", "mgmotiv",
                                         "mg1fd", "mg1tr_log", "mg3tr", "mg3fd",  "mg3tr_log"};
const std::vector<std::string> kForms = {"doc", "fdfc", "clivr", "certx", "fisdrx", "tran_rx"};
const std::vector<std::string> kMg4 = {"mg4tr", "mg4fd", "mg4tr_log"};
const std::vector<std::string> kScanners = {"mscanners", "mscfd", "msctr"};

std::vector<std::string> concat(std::initializer_list<const std::vector<std::string>*> parts) {
  std::vector<std::string> out;
  for (const auto* p : parts) out.insert(out.end(), p->begin(), p->end());
  return out;
}

TEST(Vztru, TableListFollowsTheSwitchesInItsOrder) {
  struct Row {
    bool surubdb, mobilscan;
    std::vector<std::string> expected;
  } rows[] = {
      {false, false, concat({&kBase, &kForms})},
      {true, false, concat({&kBase, &kSurub, &kForms, &kMg4})},
      {false, true, concat({&kBase, &kForms, &kScanners})},
      {true, true, concat({&kBase, &kSurub, &kForms, &kMg4, &kScanners})},
  };
  for (const Row& r : rows) {
    auto v = Vztru::create({.profile = switches(r.surubdb, r.mobilscan, false), .nofill = true});
    ASSERT_TRUE(v);
    EXPECT_EQ(v->flist(), r.expected) << r.surubdb << r.mobilscan;
    EXPECT_EQ(v->count(), 0u);
  }
  EXPECT_EQ(concat({&kBase, &kForms}).size(), 46u);
  EXPECT_EQ(concat({&kBase, &kSurub, &kForms, &kMg4, &kScanners}).size(), 62u);
}

TEST(Vztru, SideListsAndMembershipIgnoringCase) {
  auto plain = Vztru::create({.nofill = true});
  auto msc = Vztru::create({.profile = switches(false, true, false), .nofill = true});
  ASSERT_TRUE(plain && msc);
  EXPECT_EQ(plain->rx_list(), "fisdrx,tran_rx,");
  EXPECT_EQ(plain->mg4_list(), "mg4tr,mg4fd,mg4tr_log,");
  EXPECT_EQ(plain->msc_list(), "");
  EXPECT_EQ(msc->msc_list(), "mscanners,mscfd,msctr,");
  EXPECT_EQ(plain->ci_list(), "");
  EXPECT_EQ(plain->cs_list(), "");
  EXPECT_EQ(Vztru::names(plain->small_list()).size(), 15u);
  EXPECT_EQ(Vztru::names(plain->innodb_list()).size(), 21u);
  struct Row {
    const std::string& list;
    const char* name;
    bool in;
  } rows[] = {
      {plain->small_list(), "LPK", true},        {plain->small_list(), "Certx", true},
      {plain->small_list(), "mscanners", false}, {msc->small_list(), "MSCANNERS", true},
      {plain->small_list(), "lop", false},       {plain->small_list(), "lopae", true},
      {plain->innodb_list(), "FTRAN", true},     {plain->innodb_list(), "tran_tsi", true},
      {plain->innodb_list(), "mscfd", false},    {msc->innodb_list(), "MSCFD", true},
      {msc->innodb_list(), "mscanners", false},  {plain->rx_list(), "TRAN_RX", true},
      {plain->rx_list(), "tran", false},
  };
  for (const Row& r : rows) EXPECT_EQ(Vztru::in_list(r.list, r.name), r.in) << r.name;
}

// Every listed table has a definition and an object, except codbars without its switch; the
// small and engine marks the definitions carry agree with the catalogue's lists.
TEST(Vztru, EveryListedTableHasAnObject) {
  struct Row {
    Profile p;
    size_t count;
  } rows[] = {{switches(false, false, true), 46},
              {switches(false, false, false), 45},
              {switches(true, true, true), 62}};
  for (const Row& r : rows) {
    const Vztru v = catalogue(r.p);
    EXPECT_EQ(v.count(), r.count);
    for (const std::string& name : v.flist()) {
      const TableDef* def = find_any_table(name);
      ASSERT_NE(def, nullptr) << name;
      const VZ_ACTSTRU* t = v.get(rt::ascii_lower(name));
      ASSERT_EQ(t != nullptr, r.p.codbarsdb || name != "codbars") << name;
      if (t == nullptr) continue;
      EXPECT_EQ(t->table, name);
      EXPECT_EQ(t->key, rt::ascii_upper(name));
      EXPECT_EQ(def->small, Vztru::in_list(v.small_list(), name)) << name;
      EXPECT_EQ(def->engine == Engine::InnoDB, Vztru::in_list(v.innodb_list(), name)) << name;
      EXPECT_EQ(t->folder, rt::ascii_iequal(name, "doc") ? 'p' : 'd') << name;
      EXPECT_FALSE(t->fields.empty()) << name;
    }
  }
}

TEST(Vztru, NoObjectWhenTheSwitchLeavesTheTableOut) {
  const Vztru plain = catalogue(Profile{});
  const Vztru surub = catalogue(switches(true, true, false));
  for (const char* name : {"MG1TR", "mgmotiv", "MG4FD", "mscanners", "MSCTR"}) {
    EXPECT_EQ(plain.get(name), nullptr) << name;
    EXPECT_NE(surub.get(name), nullptr) << name;
  }
}

// The field-list texts a firm gets, per table and switch combination.
TEST(Vztru, CstruGoldenTextsPerProfile) {
  Profile plain;
  Profile wide = switches(true, true, true);
  wide.server = true;
  wide.bravon = true;
  wide.lotwi = 10;
  wide.variant = "ia";
  wide.tranuser = true;
  Profile ik = wide;
  ik.variant = "ik";
  ik.bravon = false;
  ik.lotwi = 12;
  struct Row {
    const char* table;
    const Profile& p;
    const char* expected;
  } rows[] = {
      {"MG1TR", plain,
       "artnr n(8.0), cant n(11.3), lp n(5.0), nrdo n(7.0), prun n(14.4), tl c(2), No i(4), "
       "no_ i(4), hn i(4), pnr i(4), ok l(1), motiv c(2), lok l(1), lot c(8)"},
      {"mg1tr", wide,
       "artnr n(8.0), cant n(11.3), lp n(5.0), nrdo n(7.0), prun n(18.8), tl c(2), No i(4), "
       "no_ i(4), hn i(4), pnr i(4), ok l(1), motiv c(2), lok l(1), lot c(10), prvp n(14.4)"},
      {"MG1TR_LOG", ik,
       "artnr n(8.0), cant n(11.3), lp n(5.0), nrdo n(7.0), prun n(14.4), tl c(2), no i(4), "
       "no_ i(4), hn i(4), pnr i(4), ok l(1), motiv c(2), lok l(1), lot c(12), Rn i(4), "
       "rnfd i(4), time t(8), op c(1), nrdo1 i(4)"},
      {"lopa", plain, "lopa c(25), lp n(5.0), mf c(1), tip c(2), tampon c(1), tplp c(3)"},
      {"LOPAE", wide, "lopa c(25), lp n(5.0), mf c(1), tip c(2), tampon c(1), tplp c(3)"},
      {"lpk", ik, "lopa c(25), lp n(5.0), tl c(2)"},
      {"TRAN", plain,
       "artnr N(8.0), cant N(11.3), dflag L(1.0), fetr C(3), fldo C(2.0), ix L(1.0), lp N(5.0), "
       "nrdo N(7.0), prel L(1.0), prun N(14.4), prva N(14.4), redu N(5.1), sold N(12.3), "
       "tl C(2.0), tva N(2.0), tvai N(2.0), No I(4.0), lot C(8)"},
      {"tran", wide,
       "artnr N(8.0), cant N(11.3), dflag L(1.0), fetr C(2), fldo C(2.0), ix L(1.0), lp N(5.0), "
       "nrdo N(7.0), prel L(1.0), prun N(18.8), prva N(14.4), redu N(5.1), sold N(12.3), "
       "tl C(2.0), tva N(2.0), tvai N(2.0), No I(4.0), lot C(10), prvp N(14.4), user C(10.0), "
       "sdrn I(4.0)"},
      {"tran_tsi", ik,
       "artnr N(8.0), cant N(11.3), dflag L(1.0), fetr C(2), fldo C(2.0), ix L(1.0), lp N(5.0), "
       "nrdo N(7.0), prel L(1.0), prun N(14.4), prva N(14.4), redu N(5.1), sold N(12.3), "
       "tl C(2.0), tva N(2.0), tvai N(2.0), No I(4.0), lot C(12), user C(10.0), sdrn I(4.0)"},
      // local-only tables keep their field list in the catalogue too
      {"confdrs", plain,
       "fldo c(2), hi n(3.0), mxpoz n(3.0), nrex n(2.0), of n(2.0), port c(20), rfile c(8), "
       "tm n(2.0), pp c(30), tipd c(1), format n(1.0), duplex l(1), contract l(1)"},
      {"nosuchtable", plain, ""},
  };
  for (const Row& r : rows) {
    const Vztru v = catalogue(r.p);
    EXPECT_EQ(v.cstru(r.table), r.expected) << r.table;
    if (const VZ_ACTSTRU* t = v.get(r.table)) {
      EXPECT_EQ(t->stru, r.expected) << r.table;
    }
  }
}

TEST(Vztru, ObjectTakesTagsAliasJoinsAndColumnSettings) {
  Profile p = switches(true, false, false);
  const Vztru v = catalogue(p, ServerLink{"vz", "firma1", "DSN=x"});
  const VZ_ACTSTRU* mg1 = v.get("mg1tr");
  ASSERT_NE(mg1, nullptr);
  ASSERT_EQ(mg1->tags.size(), 3u);
  EXPECT_EQ(mg1->tags[0].name, "alp");
  EXPECT_EQ(mg1->tags[0].descr, "str(artnr,8)+tl+str(lp,5)+str(prun,14,4)+lot");
  EXPECT_EQ(mg1->tags[2].name, "ffn");
  EXPECT_TRUE(mg1->tags[2].pkey);
  EXPECT_NE(mg1->tag("FFN"), nullptr);
  const lib::DB_FIELD* pnr = mg1->fields.find("pnr");
  ASSERT_NE(pnr, nullptr);
  EXPECT_TRUE(pnr->null);
  EXPECT_EQ(pnr->dvalue, "0");
  EXPECT_TRUE(mg1->fields.find("No")->autoinc);
  ASSERT_NE(mg1->join_to("TRAN"), nullptr);
  EXPECT_EQ(mg1->join_to("tran")->db, "MG1TR");
  EXPECT_EQ(mg1->dbc, "vz");
  EXPECT_EQ(mg1->db, "firma1");
  EXPECT_EQ(mg1->server, "mysql");
  EXPECT_EQ(mg1->engine, Engine::InnoDB);
  EXPECT_EQ(v.get("mg3tr")->engine, Engine::MyISAM);

  const VZ_ACTSTRU* lopa = v.get("LOPA");
  ASSERT_NE(lopa, nullptr);
  EXPECT_EQ(lopa->shal, "ld");
  ASSERT_EQ(lopa->joins.size(), 1u);
  EXPECT_EQ(lopa->joins[0].to, "fisdoc");
  EXPECT_EQ(lopa->joins[0].sdb, "ld");
  EXPECT_EQ(lopa->joins[0].sto, "fd");
  ASSERT_EQ(lopa->joins[0].pairs.size(), 1u);
  EXPECT_EQ(lopa->joins[0].pairs[0], std::make_pair(std::string("lp"), std::string("dest")));
  EXPECT_TRUE(lopa->small);

  const VZ_ACTSTRU* fetr = v.get("fetr_");
  ASSERT_NE(fetr, nullptr);
  EXPECT_EQ(fetr->table, "FETR_");
  EXPECT_EQ(catalogue(Profile{}).get("lopa")->server, "");
}

// Tables written twice in the list take the entry of their twin: the line table of the
// transfer halves with its own alias, the supplier contacts and visits without one.
TEST(Vztru, TwinTablesTakeTheirTwinsStructure) {
  const Vztru v = catalogue(Profile{});
  struct Row {
    const char* table;
    const char* twin;
    const char* alias;
  } rows[] = {{"TRAN_TSI", "tran", "tri"}, {"PCONTAC1", "PCONTACT", ""}, {"VIZITE1", "vizite", ""}};
  for (const Row& r : rows) {
    const VZ_ACTSTRU* t = v.get(r.table);
    const VZ_ACTSTRU* twin = v.get(r.twin);
    ASSERT_TRUE(t && twin) << r.table;
    EXPECT_EQ(t->stru, twin->stru) << r.table;
    ASSERT_EQ(t->tags.size(), twin->tags.size()) << r.table;
    for (size_t i = 0; i < t->tags.size(); ++i) {
      EXPECT_EQ(t->tags[i].name, twin->tags[i].name);
      EXPECT_EQ(t->tags[i].descr, twin->tags[i].descr);
    }
    EXPECT_EQ(t->shal, r.alias) << r.table;
  }
  EXPECT_EQ(v.get("tran")->shal, "tr");
  EXPECT_EQ(v.get("tran")->tags[2].name, "ffn");
  EXPECT_EQ(v.get("tran")->tags[2].descr, "fetr+fldo+str(nrdo,7)+str(No,4)");
}

TEST(Vztru, FillUnderAnAlternativeKeyLeavesTheJoinsOut) {
  Vztru v = catalogue(Profile{});
  const size_t before = v.count();
  ASSERT_TRUE(v.fill("lopa", "lopa_x"));
  ASSERT_EQ(v.count(), before + 1);
  const VZ_ACTSTRU* x = v.get("LOPA_X");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->table, "lopa");
  EXPECT_TRUE(x->joins.empty());
  EXPECT_EQ(x->tags.size(), 2u);
  ASSERT_TRUE(v.fill("nosuchtable"));
  ASSERT_TRUE(v.fill("LOPA"));
  EXPECT_EQ(v.count(), before + 1);
  EXPECT_EQ(v.get("lopa")->joins.size(), 1u);
}

TEST(Vztru, UnknownKeyMacroFailsNamingTheTable) {
  auto v = Vztru::create({.profile = switches(true, false, false),
                          .macros = [](std::string_view) { return std::string(); }});
  ASSERT_FALSE(v);
  EXPECT_NE(v.error().message.find("key macro"), std::string::npos) << v.error().message;
  EXPECT_NE(v.error().message.find("table "), std::string::npos) << v.error().message;
}

TEST(Vztru, BadDefinitionsAreRefusedNamingTheTable) {
  const std::vector<TableDef> defs = {
      {.name = "lopa", .fields = {{"lp n(5.0)"}}, .columns = {{.field = "nosuch", .null = true}}},
      {.name = "lopae", .fields = {{"lp n(5.0), lp c(3)"}}},
      {.name = "trase", .alias = "t r", .fields = {{"trase c(10)"}}},
      {.name = "unma",
       .fields = {{"unma c(10)"}},
       .joins = {{.to = "tran", .to_alias = "tr", .columns = "unma=unma;drop"}}},
  };
  for (const TableDef& def : defs) {
    const std::vector<TableDef> one = {def};
    auto v = Vztru::create({.definitions = &one});
    ASSERT_FALSE(v) << def.name;
    EXPECT_NE(v.error().message.find(std::string(def.name)), std::string::npos)
        << v.error().message;
  }
}

TEST(Vztru, ToShalWritesServerAliasesForWholeTableNames) {
  const Vztru v = catalogue(Profile{});
  struct Row {
    const char* in;
    const char* out;
  } rows[] = {
      {"iif(lopa.lp>0,lopae.lopa,LPK.lopa)", "iif(ld.lp>0,le.lopa,lp.lopa)"},
      {"xlopa.lp+lopa.lp", "xlopa.lp+ld.lp"},
      {"'lopa.lp'+lopa.lp", "'lopa.lp'+ld.lp"},
      {"x.lopa.lp", "x.lopa.lp"},
      {"lopa", "lopa"},
  };
  for (const Row& r : rows) EXPECT_EQ(v.to_shal(r.in), r.out) << r.in;
}

TEST(Vztru, SchemaItemsFromTheCatalogue) {
  const Vztru v = catalogue(Profile{});
  struct Row {
    const char* alias;
    const char* field;
    const char* expected;  // empty: an error
  } rows[] = {
      {"ld", "LP", "lp n(5,0)"}, {"LOPA", "LOPA", "lopa c(25)"}, {"ld", "LP LP1", "LP1 N(5,0)"},
      {"LPK", "TL", "tl c(2)"},  {"ld", "NOSUCH", ""},           {"NOSUCH", "LP", ""},
      {"zz", "LP", ""},          {"ld", "LP a-b", ""},
  };
  for (const Row& r : rows) {
    auto s = v.sch1(r.alias, r.field);
    if (*r.expected == 0) {
      EXPECT_FALSE(s) << r.alias << "." << r.field;
      continue;
    }
    ASSERT_TRUE(s) << s.error().message;
    EXPECT_EQ(*s, r.expected);
  }
  auto all = v.toschema("ld.lp,le.lopa nume,LPK.tl");
  ASSERT_TRUE(all) << all.error().message;
  EXPECT_EQ(*all, "lp n(5,0),NUME C(25),tl c(2)");
  auto one = v.toschema("lp, lopa", "le");
  ASSERT_TRUE(one) << one.error().message;
  EXPECT_EQ(*one, "lp n(5,0),lopa c(25)");
  EXPECT_FALSE(v.toschema("ld.lp,le.lp"));
  EXPECT_FALSE(v.toschema("lp"));
}

TEST(Vztru, ReindKeyMapsTheAliasesOfTheSameTable) {
  struct Row {
    const char* alias;
    const char* key;
  } rows[] = {{"fmdc", "FISMAT"}, {"FMA0", "FISMAT"}, {"FMA", "FISMAT"},    {"TDCLI", "CLI"},
              {"dcli", "CLI"},    {"DFUR", "FUR"},    {"stnoskip", "STOC"}, {"STOC1", "STOC"},
              {"LPK1", "LPK"},    {"tran", "TRAN"}};
  for (const Row& r : rows) EXPECT_EQ(Vztru::reind_key(r.alias), r.key) << r.alias;
}

TEST(Vztru, SmallMarkForOneOperation) {
  Vztru v = catalogue(Profile{});
  EXPECT_TRUE(v.small("lopa"));
  EXPECT_FALSE(v.small("doc"));
  EXPECT_FALSE(v.set_small("doc", true));
  EXPECT_TRUE(v.small("DOC"));
  EXPECT_TRUE(v.set_small("doc", false));
  EXPECT_FALSE(v.small("doc"));
  EXPECT_FALSE(v.small("nosuch"));
}

}  // namespace
}  // namespace sql

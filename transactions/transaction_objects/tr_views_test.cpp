#include "transactions/transaction_objects/tr_views.h"

#include <gtest/gtest.h>

#include "data/sql/data_model/test_profiles.h"

namespace trans {
namespace {

sql::Profile server_profile() {
  sql::Profile p;
  p.server = true;
  p.surubdb = true;
  return p;
}

const sql::Vztru& catalogue() {
  static const sql::Vztru v = [] {
    const sql::Profile p = server_profile();
    auto c = sql::Vztru::create({.profile = p, .macros = sql::test::macros_for(p)});
    if (!c) throw std::runtime_error(c.error().message);
    return *std::move(c);
  }();
  return v;
}

tr server_object(const char* kind, bool mag1 = false) {
  tr o;
  EXPECT_TRUE(o.Init(kind, {.issqs = true, .ulevel = 1, .mag1 = mag1}));
  auto s = tr_server_query(o, catalogue());
  EXPECT_TRUE(s) << kind << ": " << (s ? "" : s.error().message);
  return o;
}

// The field lists and joins the structure catalogue makes of the column tables.
TEST(TrViews, FieldListsAndJoinsOfTheKinds) {
  const std::string common =
      "fd.data,tr.fetr,tr.fldo,fd.tipd,tr.nrdo,nm.dema,nm.cath,nm.cutie,tr.cant,nm.unma,";
  const std::string tail = "nm.masa,nm.bax,nm.palet,nm.volum,nm.dema1,nm.tverde,nm.codbar";
  const std::string lines_header =
      "tran tr LEFT JOIN FISDOC fd ON fd.fetr=tr.fetr and fd.fldo=tr.fldo and fd.nrdo=tr.nrdo "
      "LEFT JOIN FISMAT nm ON nm.artnr=tr.artnr LEFT JOIN LPK lp ON lp.tl=tr.tl and "
      "lp.lp=tr.lp ";
  const struct {
    const char* kind;
    bool mag1;
    std::string cflds;
    std::string cfrom;
  } cases[] = {
      {"va", false,
       common +
           "tr.prun,tr.prva,lp.lopa,cl.denu,cl.trase,fd.ndel,fd.tdel,tr.tva,tr.redu,fd.nota,"
           "fd.vali,fd.listat,fd.docuser,tr.artnr,tr.tl,tr.lp,tr.tvai,fd.dest,tr.no," +
           tail + ",fd.codcv,fd.dplp",
       lines_header + "LEFT JOIN CLI cl ON cl.codi=fd.dest "},
      {"ts", false,
       common +
           "tr.prun,tr.prva,lp.lopa,if(fd.td='c',cl.denu,ld.lopa) as la,tr.tva,fd.nota,"
           "fd.vali,fd.listat,fd.docuser,tr.artnr,tr.tl,tr.lp,tr.tvai,fd.dest,tr.no,tr.redu," +
           tail,
       lines_header + "LEFT JOIN CLI cl ON cl.codi=fd.dest LEFT JOIN LOPA ld ON ld.lp=fd.dest "},
      {"to", true,
       common +
           "tr.prun,tr.prva,lp.lopa,tr.tva,if(fd.td='c',cl.denu,le.lopa) as la,mf3.magok,"
           "mf3.faok,mt3.ok,ml3.motiv,mf3.status,mf3.log,mf3.maguser,ml3.hn,fd.nota,fd.vali,"
           "fd.listat,fd.docuser,tr.artnr,tr.tl,tr.lp,tr.tvai,fd.dest,tr.no,tr.redu," +
           tail,
       lines_header +
           "LEFT JOIN CLI cl ON cl.codi=fd.dest LEFT JOIN LOPAE le ON le.lp=fd.dest LEFT JOIN "
           "MG3FD mf3 ON mf3.nrdo=fd.nrdo LEFT JOIN MG3TR mt3 ON mt3.nrdo=tr.nrdo and "
           "mt3.no_=tr.no LEFT JOIN MG3TR_LOG ml3 ON ml3.nrdo1=tr.nrdo and ml3.no_=tr.no "},
      {"cc", false,
       common +
           "tr.prva,if(fd.td='s','PENTRU STOC',cl.denu) as denu,cl.trase,tr.tva,fd.nota,"
           "fd.vali,fd.listat,fd.docuser,tr.artnr,fd.dest,tr.no,tr.redu," +
           tail,
       "ctran tr LEFT JOIN FISDOC fd ON fd.fetr=tr.fetr and fd.fldo=tr.fldo and "
       "fd.nrdo=tr.nrdo LEFT JOIN FISMAT nm ON nm.artnr=tr.artnr LEFT JOIN CLI cl ON "
       "cl.codi=fd.dest "},
      {"rx", false,
       "fd.data,fd.fetr,xt.fldo,xt.nrdo,nm.dema,nm.cath,nm.cutie,xt.cant,nm.unma,xt.pret,"
       "fu.denu,nm.dema1,fd.dcurs,fd.dvta,xf.txvam,xf.tsport,xf.txserv,xf.ovrin,xf.total,"
       "xt.artnr,fd.nota,fd.vali,fd.listat,fd.docuser,xt.artnr,fd.surs,xt.no," +
           tail,
       "tran_rx xt LEFT JOIN FISDOC fd ON fd.fetr=xt.fetr and fd.fldo=xt.fldo and "
       "fd.nrdo=xt.nrdo LEFT JOIN FISMAT nm ON nm.artnr=xt.artnr LEFT JOIN FUR fu ON "
       "fu.codi=fd.surs LEFT JOIN FISDRX xf ON xf.nrdo=fd.nrdo "},
  };
  for (const auto& c : cases) {
    const tr o = server_object(c.kind, c.mag1);
    EXPECT_EQ(o.cflds(), c.cflds) << c.kind;
    EXPECT_EQ(o.cjoin().cfrom(), c.cfrom) << c.kind;
    EXPECT_TRUE(o.cjoin().ok()) << c.kind;
  }
  // The logical fields of the columns, to be typed logical in the views.
  EXPECT_EQ(server_object("va", true).logicals(),
            (std::vector<std::string>{"magok", "faok", "ok", "vali", "listat"}));
}

// The views join the header inner, a transfer's dealer client by its location code and an
// internal receipt's external place on the source, and name each column once.
TEST(TrViews, TheViewStatementsOfAKind) {
  const tr ts = server_object("ts");
  auto v = tr_view_sql(ts);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->kind_view, "ts");
  EXPECT_EQ(v->doc_view, "ts_");
  const std::string ts_from =
      "from tran tr INNER JOIN FISDOC fd ON fd.fetr=tr.fetr and fd.fldo=tr.fldo and "
      "fd.nrdo=tr.nrdo LEFT JOIN FISMAT nm ON nm.artnr=tr.artnr LEFT JOIN LPK lp ON "
      "lp.tl=tr.tl and lp.lp=tr.lp LEFT JOIN CLI cl ON cl.dcod=fd.dest and cl.deal=1 LEFT JOIN "
      "LOPA ld ON ld.lp=fd.dest where tr.fetr='ts' and ";
  EXPECT_EQ(v->kind_sql, "select " + ts.cflds() + " " + ts_from +
                             "fd.data>=?frmgt_dat1 order by tr.fldo,tr.nrdo");
  EXPECT_EQ(v->doc_sql, "select " + ts.cflds() + " " + ts_from +
                            "tr.fldo=?m.fldo and tr.nrdo=?m.nrdo order by tr.no");

  const tr ti = server_object("ti");
  EXPECT_NE(tr_view_from(ti).find("LEFT JOIN FUR fu ON fu.codi=fd.surs LEFT JOIN LOPAE le ON "
                                  "le.lp=fd.surs "),
            std::string::npos)
      << tr_view_from(ti);

  // The sale twin with picking on follows the picking order.
  auto va = tr_view_sql(server_object("va", true));
  ASSERT_TRUE(va);
  EXPECT_TRUE(va->doc_sql.ends_with(" order by mt.pnr,tr.no")) << va->doc_sql;
  EXPECT_TRUE(tr_view_sql(server_object("va"))->doc_sql.ends_with(" order by tr.no"));

  // Columns named twice by the rows (the receipt's VAT-included flag, a currency order's
  // alternative name and article number) are kept once.
  const struct {
    const char* kind;
    const char* item;
  } twice[] = {{"re", "tr.tvai"}, {"fc", "nm.dema1"}, {"fc", "tr.artnr"}, {"rx", "xt.artnr"}};
  for (const auto& t : twice) {
    const tr o = server_object(t.kind);
    const std::string item = std::string(",") + t.item + ",";
    const std::string once = "," + tr_view_fields(o) + ",";
    const std::string all = "," + o.cflds() + ",";
    EXPECT_NE(all.find(item), all.rfind(item)) << t.kind << " " << t.item;
    EXPECT_EQ(once.find(item), once.rfind(item)) << t.kind << " " << t.item;
    EXPECT_NE(once.find(item), std::string::npos) << t.kind << " " << t.item;
  }
}

TEST(TrViews, AColumnTableThatCannotBeJoinedIsRefused) {
  // The order lines of kind ac have no location to join the location names by.
  tr o;
  ASSERT_TRUE(o.Init("ac", {.issqs = true, .ulevel = 1}));
  auto s = tr_server_query(o, catalogue());
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().message, "[!] [lpk] not joined");
}

}  // namespace
}  // namespace trans

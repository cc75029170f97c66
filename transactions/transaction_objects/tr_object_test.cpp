/*
 * Checks the column table that tr::Init builds from a kind and a TrContext. The first tests
 * compare whole tables by caption, the next ones compare alias, source, width, edit right and
 * valid text cell by cell, and a sweep then checks the rules that must hold under every
 * combination of kinds and settings. The last tests turn to row removal, the choice of the header
 * page, view names and the call of the view maker. Objects mostly come from make(), and captions()
 * reduces one to the ordered list that the comparisons use.
 */
#include "transactions/transaction_objects/tr_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace trans {
namespace {

using Captions = std::vector<std::string>;

// Row order and repeated captions are kept, so comparing two results checks position and count as
// well as presence.
Captions captions(const tr& o) {
  Captions c;
  for (const grid::ColumnRow& r : o.a().rows()) c.push_back(r.caption);
  return c;
}

// Appends the parts in argument order without sorting or removing repeats; the order of the
// arguments is therefore part of what a test expects.
Captions join(std::initializer_list<Captions> parts) {
  Captions all;
  for (const Captions& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Removes the first match of each name. Every name in `gone` must occur in `c`, because find gives
// end() for a missing one and erase needs a real element.
Captions without(Captions c, const Captions& gone) {
  for (const std::string& g : gone) c.erase(std::find(c.begin(), c.end(), g));
  return c;
}

// The 13 rows that open a table. The rows of the kind itself follow, then kCommon2; kinds that
// lack some of these take them out with without(), as "co" does with PretVa.
const Captions kCommon = {
    "Data",           "fetr",  "Doc",       "plaja", "NrDoc",    "Denumire articol",
    "Caracteristici", "Cutie", "Cantitate", "UM",    "PretGest", "PretVa",
    "LocPas"};
// Comes after the rows of the kind. Optional and server rows go between docUser and codbar, so a
// test that switches them on has to spell this group out.
const Captions kCommon2 = {"Nota", "Validat", "Listat", "docUser", "codbar"};
// Closes the tables of "re" and "va" but not those of "rp" and "vr"; only Lot and prvp can come
// after it.
const Captions kDocType = {"TipDoc", "Term.pl"};

// Labels a failure with its settings: ("va", false, 2, true, "a", false) gives "va local level 2
// lots pvar a".
std::string fmt_where(const char* kind, bool issqs, int level, bool lots, const char* pvar,
                      bool mag1) {
  return std::string(kind) + (issqs ? " server" : " local") + " level " + std::to_string(level) +
         (lots ? " lots" : "") + " pvar " + pvar + (mag1 ? " mag1" : "");
}

// A failed Init is recorded as a test failure, but the object is still returned and the test goes
// on. No view maker is passed, so cases with issqs set need no server.
tr make(std::string_view kind, const TrContext& c = {}) {
  tr o;
  EXPECT_TRUE(o.Init(kind, c));
  return o;
}

// With local tables, a user of level 1, no lots, no variant and no optional fields: the rows
// of each kind in order.
TEST(TrObject, TheRowsOfEveryKindInOrder) {
  // The shared start of "cf", "fc" and "rx": 13 common rows less 4 leaves 9.
  const Captions cf_rows = without(kCommon, {"PretGest", "PretVa", "LocPas", "plaja"});
  const struct {
    const char* kind;
    Captions want;
  } cases[] = {
      {"re", join({kCommon, {"Furnizor", "TVAi", "NrDocPri", "DtDocPri"}, kCommon2, kDocType})},
      {"rp", join({kCommon, {"Furnizor", "TVAi", "NrDocPri", "DtDocPri"}, kCommon2})},
      {"va",
       join(
           {kCommon, {"Client", "Assist", "NDelegat", "TDel", "TVA", "Redu"}, kCommon2, kDocType})},
      {"vr", join({kCommon, {"Client", "Assist", "NDelegat", "TDel", "TVA", "Redu"}, kCommon2})},
      {"ts", join({kCommon, {"La"}, kCommon2})},
      {"tso", join({kCommon, {"La"}, kCommon2})},
      {"ti", join({kCommon, {"Dela"}, kCommon2})},
      {"to", join({kCommon, {"La"}, kCommon2})},
      {"co", join({without(kCommon, {"PretVa"}), {"Scop_Consum"}, kCommon2})},
      {"cc",
       join({without(kCommon, {"PretGest", "LocPas"}), {"Client", "Assist", "TVA"}, kCommon2})},
      {"cf", join({cf_rows, {"den_alternativa", "Furnizor"}, kCommon2})},
      {"fc", join({cf_rows,
                   {"den_alternativa", "Furnizor", "pret", "t_livr", "descriere", "dcurs", "tlivr1",
                    "dvta", "clivr", "cert", "cod"},
                   kCommon2})},
      {"rx", join({cf_rows,
                   {"pret", "Furnizor", "den_alternativa", "dcurs", "dvta", "txvam", "tsport",
                    "txserv", "ortam", "total", "cod"},
                   kCommon2})},
      {"ac", join({kCommon, kCommon2})},
      {"zz", join({kCommon, kCommon2})},
      {" va ",
       join(
           {kCommon, {"Client", "Assist", "NDelegat", "TDel", "TVA", "Redu"}, kCommon2, kDocType})},
  };
  // Two cases go beyond the plain kinds. " va " must give the rows of "va", so blanks around a
  // kind do not count, and "zz" shows that a kind with no rows of its own still gets the two
  // common groups.
  for (const auto& c : cases) {
    EXPECT_EQ(captions(make(c.kind, {.ulevel = 1})), c.want) << c.kind;
  }
}

// Every switch on, on the SQL back end.
TEST(TrObject, ASaleOnTheServerWithEverySwitchOn) {
  // Level 1 does not change which captions appear here, while pvar "ia" is what brings in prvp at
  // the end.
  const TrContext c{.issqs = true,
                    .pvar = "ia",
                    .islot = true,
                    .ulevel = 1,
                    .mag1 = true,
                    .codart = true,
                    .tran_user = true,
                    .fisdoc_datacreat = true};
  const tr o = make("va", c);
  // The list fixes where each switch puts its rows: the picking rows stand between Client and
  // Assist, the optional user, article and date rows follow docUser, the server rows run from
  // artnr to tverde, and Lot and prvp come last, after the document type.
  EXPECT_EQ(captions(o),
            join({kCommon,
                  {"Client", "magok", "faok", "ok", "motiv", "status", "log", "maguser", "hn",
                   "Assist", "NDelegat", "TDel", "TVA", "Redu"},
                  {"Nota",       "Validat", "Listat", "docUser", "user",  "Codart", "Data crearii",
                   "Data modif", "artnr",   "tl",     "lp",      "tvai",  "dest",   "no",
                   "masa",       "bax",     "palet",  "volum",   "dema1", "tverde", "codbar"},
                  kDocType,
                  {"Lot", "prvp"}}));
  EXPECT_TRUE(o.issqs());
  // The article alias is the article table on the server, the lines table stays empty.
  EXPECT_EQ(o.column("Denumire articol")->alias, "fismat");
  EXPECT_EQ(o.column("Cantitate")->alias, "");
  // The picking rows read three aliases: mg1fd, mg1tr and mg1tr_log. A hand-over has the same
  // captions under mg3 aliases, which the next test checks.
  EXPECT_EQ(o.column("magok")->alias, "mg1fd");
  EXPECT_EQ(o.column("ok")->alias, "mg1tr");
  EXPECT_EQ(o.column("hn")->alias, "mg1tr_log");
  // The same caption with local tables, to show that the alias follows issqs and not the kind.
  EXPECT_EQ(make("va", {.ulevel = 1}).column("Denumire articol")->alias, "fma");
}

TEST(TrObject, AHandOverWithPickingReadsTheHandOverTerminalTables) {
  const tr o = make("to", {.issqs = true, .ulevel = 1, .mag1 = true});
  const Captions c = captions(o);
  // Gives the index of a caption. One that is not in the list gives c.size(), which is above every
  // real index, so a missing left-hand caption fails the comparisons below.
  const auto at = [&](const char* cap) { return std::find(c.begin(), c.end(), cap) - c.begin(); };
  EXPECT_LT(at("TVA"), at("La"));
  EXPECT_LT(at("La"), at("magok"));
  EXPECT_EQ(o.column("faok")->alias, "mg3fd");
  EXPECT_EQ(o.column("ok")->alias, "mg3tr");
  EXPECT_EQ(o.column("motiv")->alias, "mg3tr_log");
  EXPECT_EQ(o.column("dest")->alias, "fisdoc");
  // On the server a hand-over has dest and no surs; for "ti" the cell table below expects surs.
  EXPECT_EQ(o.column("surs"), nullptr);
}

// One expected cell. When `present` is false the case ends after the presence check, so the fields
// after it matter only for columns that must exist.
struct Cell {
  const char* kind;
  TrContext ctx;
  const char* caption;
  bool present;
  // Values left out of a case are still compared: a present cell that stops after its width
  // expects a read-only column with an empty valid text.
  const char* alias = "";
  const char* source = "";
  int width = 0;
  bool writable = false;
  const char* valid = "";
};

TEST(TrObject, CellsOfSingleRows) {
  // The Validat cells show the limit at work. Level 2 is refused while sch_vali_level keeps its
  // default, since the limit is then 1, and accepted once it is 2; level 3 against 2 is refused
  // again, and level 4 against 4 is accepted.
  const Cell cases[] = {
      // Row 2 reads the header for external receipts only.
      {"rx", {}, "fetr", true, "fisdoc", "fetr", 25},
      {"va", {}, "fetr", true, "", "fetr", 25},
      // The quantity is editable on the server by level 1 only.
      {"va", {.issqs = true, .ulevel = 1}, "Cantitate", true, "", "cant", 70, true},
      {"va", {.issqs = true, .ulevel = 2}, "Cantitate", true, "", "cant", 70, false},
      {"va", {.ulevel = 1}, "Cantitate", true, "", "cant", 70, false},
      // The entry price on receipts of variant "a".
      {"re", {.pvar = "a"}, "PretIn", true, "", "prva", 75},
      {"rp", {.pvar = "ab"}, "PretIn", true, "", "prva", 75},
      {"ti", {.pvar = "a"}, "PretIn", true, "", "prva", 75},
      {"va", {.pvar = "a"}, "PretIn", false},
      {"re", {.pvar = "ia"}, "PretIn", false},
      {"re", {.pvar = "a"}, "TVA", true, "", "tva", 15},
      {"re", {.pvar = "i"}, "TVA", false},
      // Picking: faok checks its own cell, editable by level 1.
      {"va", {.ulevel = 1, .mag1 = true}, "faok", true, "mg1fd", "faok", 15, true, "."},
      {"va", {.ulevel = 2, .mag1 = true}, "faok", true, "mg1fd", "faok", 15, false, "."},
      {"vr", {.ulevel = 1, .mag1 = true}, "faok", true, "mg1fd", "faok", 15, true, "."},
      {"va", {.ulevel = 1}, "faok", false},
      {"cc", {.ulevel = 1, .mag1 = true}, "faok", false},
      // Supplier orders: alternative name, price and delivery term by levels 1 to 3.
      {"cf", {.ulevel = 3}, "den_alternativa", true, "fma", "dema1", 100, true, "."},
      {"cf", {.ulevel = 4}, "den_alternativa", true, "fma", "dema1", 100, false, "."},
      {"fc", {.ulevel = 4}, "pret", true, "", "pret", 30, false},
      {"fc", {.ulevel = 2}, "pret", true, "", "pret", 30, true},
      {"fc", {.ulevel = 4}, "t_livr", true, "", "tlivr", 50, false},
      {"fc", {.ulevel = 1}, "dcurs", true, "fisdoc", "dcurs", 100, true},
      {"fc", {.ulevel = 2}, "dcurs", true, "fisdoc", "dcurs", 100, false},
      {"fc", {.ulevel = 3}, "clivr", true, "fdfc", "clivr", 100, true},
      {"cf", {.ulevel = 1}, "pret", false},
      {"rx", {.ulevel = 4}, "pret", true, "", "pret", 30, false},
      {"rx", {.ulevel = 4}, "den_alternativa", true, "fma", "dema1", 100, false, "."},
      {"rx", {.ulevel = 2}, "dvta", true, "fisdoc", "dvta", 100, false},
      {"rx", {}, "total", true, "fisdrx", "total", 100},
      // Validated: up to the larger of 1 and the level of sch_vali.
      {"va", {.ulevel = 1}, "Validat", true, "fisdoc", "vali", 30, true, "."},
      {"va", {.ulevel = 2}, "Validat", true, "fisdoc", "vali", 30, false, "."},
      {"va", {.ulevel = 2, .sch_vali_level = 2}, "Validat", true, "fisdoc", "vali", 30, true, "."},
      {"va", {.ulevel = 3, .sch_vali_level = 2}, "Validat", true, "fisdoc", "vali", 30, false, "."},
      {"va", {.ulevel = 4, .sch_vali_level = 4}, "Validat", true, "fisdoc", "vali", 30, true, "."},
      // Printed: editable by everyone, checked by the grid.
      {"co", {.ulevel = 4}, "Listat", true, "fisdoc", "listat", 30, true, "."},
      // Calculated columns.
      {"ts", {}, "La", true, "<xdest.la>", "iif(fisdoc.td='c',clid.denu,lopad.lopa)", 100},
      {"ti", {}, "Dela", true, "<xsurs.dela>", "iif(fisdoc.td='f',fur.denu,lopae.lopa)", 100},
      {"to", {}, "La", true, "<pdest.la>", "iif(fisdoc.td='c',cli.denu,lopae.lopa)", 100},
      {"cc", {}, "Client", true, "<xcli.denu>", "iif(fisdoc.td='s','PENTRU STOC',cli.denu)", 100},
      {"cc", {}, "Assist", true, "<xcli.trase>", "cli.trase", 20},
      // TVA on the server for transfers, internal receipts and hand-overs.
      {"ts", {.issqs = true}, "TVA", true, "", "tva", 15},
      {"ts", {}, "TVA", false},
      {"ti", {.issqs = true}, "TVA", true, "", "tva", 15},
      {"to", {}, "TVA", false},
      // Optional columns.
      {"va", {.tran_user = true}, "user", true, "", "user", 20},
      {"va", {.codart = true}, "Codart", true, "fma", "codart", 30},
      {"va", {.issqs = true, .codart = true}, "Codart", true, "fismat", "codart", 30},
      {"va", {.fisdoc_datacreat = true}, "Data modif", true, "fisdoc", "datamodif", 40},
      {"va", {}, "Data crearii", false},
      {"re", {}, "TipDoc", true, "fisdoc", "codcv", 22},
      {"va", {}, "Term.pl", true, "fisdoc", "dplp", 40},
      {"rp", {}, "TipDoc", false},
      {"va", {.islot = true}, "Lot", true, "", "lot", 75},
      {"re", {.pvar = "ia"}, "prvp", true, "", "prvp", 75},
      {"re", {.pvar = "iab"}, "prvp", false},
      // Server-only rows by kind class.
      {"re", {.issqs = true}, "surs", true, "fisdoc", "surs", 30},
      {"ti", {.issqs = true}, "surs", true, "fisdoc", "surs", 30},
      {"cf", {.issqs = true}, "surs", true, "fisdoc", "surs", 30},
      {"rx", {.issqs = true}, "surs", true, "fisdoc", "surs", 30},
      {"va", {.issqs = true}, "surs", false},
      {"cc", {.issqs = true}, "dest", true, "fisdoc", "dest", 30},
      {"ts", {.issqs = true}, "dest", true, "fisdoc", "dest", 30},
      {"re", {.issqs = true}, "dest", false},
      {"cc", {.issqs = true}, "tl", false},
      {"co", {.issqs = true}, "tl", true, "", "tl", 30},
      {"va", {.issqs = true}, "redu", false},
      {"rx", {.issqs = true}, "redu", false},
      {"re", {.issqs = true}, "redu", true, "", "redu", 30},
      {"va", {}, "no", false},
      {"va", {.issqs = true}, "tverde", true, "fismat", "tverde", 30},
  };
  for (const Cell& c : cases) {
    const tr o = make(c.kind, c.ctx);
    const grid::ColumnRow* r = o.column(c.caption);
    const std::string where = std::string(c.kind) + " / " + c.caption;
    // An ASSERT leaves the whole test at the first mismatch, so later cells are not checked. It
    // also guards the reads below: past it, a null row can only be one that was expected to be
    // absent.
    ASSERT_EQ(r != nullptr, c.present) << where;
    if (r == nullptr) continue;
    EXPECT_EQ(r->alias, c.alias) << where;
    EXPECT_EQ(r->source, c.source) << where;
    EXPECT_EQ(r->width, c.width) << where;
    EXPECT_EQ(r->writable, c.writable) << where;
    EXPECT_EQ(r->valid, c.valid) << where;
    // `when` has no field in Cell because it must be empty for every column in the list.
    EXPECT_EQ(r->when, "") << where;
  }
}

// Over every kind, back end, level, lot switch, variant and picking flag: the line table,
// the lot and prvp columns and the rules of the editable columns.
TEST(TrObject, EveryKindUnderEverySetting) {
  // Expected storage per kind. At most one of the three flags is set, and a kind with none of them
  // keeps its lines in "tran". The line alias is "xt" for "rx" and "tr" for the others.
  const struct {
    const char* kind;
    bool ectran, eftran, etranrx;
    const char* lines;
    const char* alias;
  } kinds[] = {
      {"re", false, false, false, "tran", "tr"},   {"rp", false, false, false, "tran", "tr"},
      {"va", false, false, false, "tran", "tr"},   {"vr", false, false, false, "tran", "tr"},
      {"ts", false, false, false, "tran", "tr"},   {"tso", false, false, false, "tran", "tr"},
      {"ti", false, false, false, "tran", "tr"},   {"to", false, false, false, "tran", "tr"},
      {"co", false, false, false, "tran", "tr"},   {"cc", true, false, false, "ctran", "tr"},
      {"cf", true, false, false, "ctran", "tr"},   {"fc", false, true, false, "ftran", "tr"},
      {"rx", false, false, true, "tran_rx", "xt"}, {"ac", true, false, false, "ctran", "tr"},
      {"zz", false, false, false, "tran", "tr"},
  };
  for (const auto& k : kinds) {
    // True for the kinds whose lines are in "tran". Only these can have the Lot and prvp columns,
    // whatever the settings say.
    const bool own = !(k.ectran || k.eftran || k.etranrx);
    // The loops below make 2 x 4 x 2 x 3 x 2 = 96 objects per kind, 1440 for the 15 kinds, which
    // is why each check carries the label from fmt_where.
    for (bool issqs : {false, true}) {
      for (int level = 1; level <= 4; ++level) {
        for (bool lots : {false, true}) {
          // "ia" is the one value here that brings prvp; "a" and "i" show that neither letter
          // alone is enough.
          for (const char* pvar : {"ia", "a", "i"}) {
            for (bool mag1 : {false, true}) {
              const TrContext c{
                  .issqs = issqs, .pvar = pvar, .islot = lots, .ulevel = level, .mag1 = mag1};
              const tr o = make(k.kind, c);
              const std::string where = fmt_where(k.kind, issqs, level, lots, pvar, mag1);
              EXPECT_EQ(o.fetr(), k.kind) << where;
              EXPECT_EQ(o.ectran(), k.ectran) << where;
              EXPECT_EQ(o.eftran(), k.eftran) << where;
              EXPECT_EQ(o.etranrx(), k.etranrx) << where;
              EXPECT_EQ(o.lines_table(), k.lines) << where;
              EXPECT_EQ(o.cjoin().sal(), k.alias) << where;
              EXPECT_EQ(o.rstype(), 1);
              EXPECT_EQ(o.rstyp(), 1);
              EXPECT_EQ(o.column("Lot") != nullptr, lots && own) << where;
              EXPECT_EQ(o.column("prvp") != nullptr, std::string(pvar) == "ia" && own) << where;
              // Not every kind has the columns tested from here on, so a rule is checked only
              // where the column exists. Whether it should exist is left to the tests above.
              if (const grid::ColumnRow* r = o.column("Cantitate")) {
                EXPECT_EQ(r->writable, issqs && level == 1) << where;
              }
              if (const grid::ColumnRow* r = o.column("faok")) {
                EXPECT_EQ(r->writable, level == 1) << where;
              }
              // These captions share one rule: levels 1 to 3 may edit and level 4 may only read.
              // Kinds without such a column skip it.
              for (const char* levels13 :
                   {"den_alternativa", "pret", "t_livr", "descriere", "tlivr1", "clivr", "cert"}) {
                if (const grid::ColumnRow* r = o.column(levels13)) {
                  EXPECT_EQ(r->writable, level <= 3) << where << " " << levels13;
                }
              }
              // Read without a null check because Validat belongs to kCommon2, which every kind
              // has. The context leaves sch_vali_level at its default, so the limit stays at level
              // 1.
              EXPECT_EQ(o.column("Validat")->writable, level == 1) << where;
              // Rules for every row of every table: the valid text is empty or ".", there is no
              // `when` text, and the width is positive.
              for (const grid::ColumnRow& r : o.a().rows()) {
                EXPECT_TRUE(r.valid.empty() || r.valid == ".") << where << " " << r.caption;
                EXPECT_TRUE(r.when.empty()) << where << " " << r.caption;
                EXPECT_GT(r.width, 0) << where << " " << r.caption;
                // The article table has one alias per back end, "fismat" on the server and "fma"
                // locally. A row with the other one would read a table that is not part of the
                // query.
                EXPECT_NE(r.alias, issqs ? "fma" : "fismat") << where << " " << r.caption;
              }
            }
          }
        }
      }
    }
  }
}

TEST(TrObject, ASecondRemovalOfTheSalePriceOfACurrencyOrderChangesNothing) {
  // As made, the table of "fc" already lacks the rows the first calls ask for.
  tr o = make("fc", {.ulevel = 1});
  const Captions before = captions(o);
  // delrow returns false and leaves the table alone when no row matches both alias and source.
  EXPECT_FALSE(o.delrow("", "prva"));
  EXPECT_FALSE(o.delrow("LPK", "lopa"));
  EXPECT_FALSE(o.delrow("fisdoc", "prva"));
  EXPECT_EQ(captions(o), before);
  // The counterpart: this pair does exist, so the call returns true and exactly one row goes.
  EXPECT_TRUE(o.delrow("fdfc", "cert"));
  EXPECT_EQ(o.column("cert"), nullptr);
  EXPECT_EQ(o.a().size(), before.size() - 1);
}

TEST(TrObject, DelrowTakesTheFirstOfTwoEqualRows) {
  // An object without Init starts with an empty table, so the rows added by hand are the only
  // ones.
  tr o;
  // Both rows have the same alias and source; only the caption tells which one was removed.
  o.fillarray("", "x", "A", 10);
  o.fillarray("", "x", "B", 10);
  EXPECT_TRUE(o.delrow("", "x"));
  EXPECT_EQ(captions(o), Captions{"B"});
}

// A context changed after the object was made does not reach it.
TEST(TrObject, TheTableIsFixedWhenMade) {
  TrContext c{.ulevel = 1, .mag1 = true};
  const tr o = make("va", c);
  c.mag1 = false;
  c.ulevel = 4;
  // faok exists only with mag1 set and is writable only at level 1. Both were changed in `c` after
  // Init, so a table that still read the context would fail here.
  EXPECT_NE(o.column("faok"), nullptr);
  EXPECT_TRUE(o.column("faok")->writable);
}

// Header pages kept in memory: it remembers the last page activated and counts the refreshes. Page
// numbers start at 1, not 0.
class FakePages : public HeaderPages {
 public:
  explicit FakePages(Captions captions, size_t active = 1)
      : captions_(std::move(captions)), active_(active) {}
  std::vector<std::string> page_captions() const override { return captions_; }
  void activate_page(size_t page) override { active_ = page; }
  void refresh() override { ++refreshes_; }
  Captions captions_;
  size_t active_;
  int refreshes_ = 0;
};

TEST(TrObject, ChformActivatesTheKindsPageAndAlwaysRefreshes) {
  // Counted from 1, "va" is page 2, "tso" page 4 and "rx" page 11; the expected numbers below rest
  // on this order.
  const Captions design = {"re", "va", "cc", "tso", "to", "ti", "co", "fc", "cf", "rp", "rx"};
  const struct {
    const char* kind;
    Captions captions;
    size_t active_before;
    size_t active_after;
  } cases[] = {
      {"ts", design, 1, 4},
      {"ts", {"re", "va", "cc", "ts", "to"}, 1, 4},
      {"ts", {"re", "tso", "ts"}, 1, 2},
      {"vr", design, 1, 2},
      {"va", design, 5, 2},
      {"rx", design, 1, 11},
      {"tso", {"re", "ts"}, 1, 1},
      {"zz", design, 3, 3},
      {"ac", design, 7, 7},
  };
  // The cases fix how a page is found. "ts" also takes a "tso" page, and the first match wins:
  // with re, tso, ts it gets page 2 and not 3. The reverse does not hold, as "tso" ignores a "ts"
  // page. "vr" shares the page of "va", and a kind without a page leaves the active one as it was.
  for (const auto& c : cases) {
    const tr o = make(c.kind);
    FakePages pages(c.captions, c.active_before);
    o.chform(pages);
    EXPECT_EQ(pages.active_, c.active_after) << c.kind;
    // Exactly one refresh is expected, also when no page was found.
    EXPECT_EQ(pages.refreshes_, 1) << c.kind;
  }
}

TEST(TrObject, ViewNamesWriteBlanksAsUnderscores) {
  EXPECT_EQ(tr_view_name("va"), "va");
  // The kind is not trimmed here: a trailing blank becomes an underscore too, so "cf " and "cf"
  // give different view names.
  EXPECT_EQ(tr_view_name("cf "), "cf_");
  EXPECT_EQ(tr_view_name("a b"), "a_b");
}

// Stands in for the view maker without touching the object. Refused calls are counted as well,
// because the counter goes up before `fail` is looked at.
class CountingMaker : public TrViewMaker {
 public:
  rt::Status trchkdbc(tr&) override {
    ++calls;
    if (fail) return rt::Error(rt::err::kSyntax, "refused");
    return {};
  }
  int calls = 0;
  bool fail = false;
};

TEST(TrObject, ViewsAreMadeOnTheServerOnly) {
  CountingMaker maker;
  tr local;
  // With local tables Init succeeds and never calls the maker it was given.
  EXPECT_TRUE(local.Init("va", {}, &maker));
  EXPECT_EQ(maker.calls, 0);
  tr server;
  EXPECT_TRUE(server.Init("va", {.issqs = true}, &maker));
  EXPECT_EQ(maker.calls, 1);
  maker.fail = true;
  tr refused;
  // An error from the maker makes Init itself fail; the registry relies on this to drop the
  // object.
  EXPECT_FALSE(refused.Init("va", {.issqs = true}, &maker));
}

}  // namespace
}  // namespace trans

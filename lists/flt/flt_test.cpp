// The filter object: the fragment texts and bound values of every key, form, search mode, back
// end and row alias; the condition through typing, picking, ticking and the place type; the
// typed advanced condition; the grouping fields.
#include "lists/flt/flt.h"

#include <gtest/gtest.h>

#include "data/sql/statement_text/dialect.h"
#include "lists/flt/flt_module.h"
#include "lists/flt/test_filter_container.h"

namespace lists {
namespace {

using rt::Value;
using sql::ServerKind;

// The fragment keys in the order flt joins them, such as tl,lopa; an empty string when no fragment
// is on.
std::string keys(const Flt& o) {
  std::string out;
  for (const auto& e : o.flx->entries()) out += (out.empty() ? "" : ",") + e.key;
  return out;
}

// Stands for the row a lookup window closed on. The lambda holds its own copy of the map, so it
// outlives the temporary passed in; a field not listed gives nullopt, which kbre reads as empty
// text or 0.
data::FieldLookup row(std::map<std::string, Value> values) {
  return [values](std::string_view n) -> std::optional<Value> {
    auto it = values.find(std::string(n));
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

// An exact form ignores the search mode and the back end, so one text per alias serves all. The
// group is compared on nm in both objects, because it is a field of the article and not of the
// row.
TEST(FltFragments, ExactFormsCompareTheCodeOnTheRowsAliasInEveryModeAndBackEnd) {
  struct Case {
    const char* key;
    const char* flt;     // FLT: the stock rows
    const char* flt_lc;  // FLT_LC: the document lines
  };
  const Case cases[] = {
      {"lopa", "st.lp = ?flt_lp", "tr.lp = ?flt_lp"},
      {"grupa", "nm.grup = ?flt_grup", "nm.grup = ?flt_grup"},
      {"dema", "st.artnr = ?flt_artnr", "tr.artnr = ?flt_artnr"},
  };
  for (ServerKind kind : {ServerKind::Native, ServerKind::Mysql}) {
    test::Hosted<Flt> flt(kind);
    test::Hosted<FltLc> lc(kind);
    for (const Case& c : cases) {
      for (int mode = 0; mode <= 3; ++mode) {
        SCOPED_TRACE(testing::Message() << c.key << " mode " << mode);
        EXPECT_EQ(flt.o->ctbkx->flti(c.key, true, true, mode), c.flt);
        EXPECT_EQ(lc.o->ctbkx->flti(c.key, true, true, mode), c.flt_lc);
        EXPECT_EQ(flt.o->ctbkx->flti(c.key, true, false, mode), "");
      }
      EXPECT_EQ(sql::tomysql(kind, c.flt_lc), c.flt_lc);
    }
    EXPECT_EQ(flt.o->tl_fragment(), "st.tl = ?flt_tl");
    EXPECT_EQ(lc.o->tl_fragment(), "tr.tl = ?flt_tl");
  }
}

// Modes 0 and 1 put the wildcard on both sides, 2 only behind the text and 3 only before it. MySQL
// needs concat, since + adds numbers there. ESCAPE '!' has to agree with the character param()
// escapes with, or typed wildcards would work as wildcards.
TEST(FltFragments, PatternFormsMatchTheNameWithTheModesWildcardsOnEachBackEnd) {
  struct Case {
    const char* key;
    int mode;
    const char* local;
    const char* server;
  };
  const Case cases[] = {
      {"lopa", 0, "lower(rtrim(lp.lopa)) LIKE lower('%' + ?flt_lopa + '%') ESCAPE '!'",
       "lower(rtrim(lp.lopa)) LIKE lower(concat('%', ?flt_lopa, '%')) ESCAPE '!'"},
      {"lopa", 1, "lower(rtrim(lp.lopa)) LIKE lower('%' + ?flt_lopa + '%') ESCAPE '!'",
       "lower(rtrim(lp.lopa)) LIKE lower(concat('%', ?flt_lopa, '%')) ESCAPE '!'"},
      {"lopa", 2, "lower(rtrim(lp.lopa)) LIKE lower(?flt_lopa + '%') ESCAPE '!'",
       "lower(rtrim(lp.lopa)) LIKE lower(concat(?flt_lopa, '%')) ESCAPE '!'"},
      {"lopa", 3, "lower(rtrim(lp.lopa)) LIKE lower('%' + ?flt_lopa) ESCAPE '!'",
       "lower(rtrim(lp.lopa)) LIKE lower(concat('%', ?flt_lopa)) ESCAPE '!'"},
      {"grupa", 1, "lower(rtrim(gr.den)) LIKE lower('%' + ?flt_den + '%') ESCAPE '!'",
       "lower(rtrim(gr.den)) LIKE lower(concat('%', ?flt_den, '%')) ESCAPE '!'"},
      {"grupa", 2, "lower(rtrim(gr.den)) LIKE lower(?flt_den + '%') ESCAPE '!'",
       "lower(rtrim(gr.den)) LIKE lower(concat(?flt_den, '%')) ESCAPE '!'"},
      {"grupa", 3, "lower(rtrim(gr.den)) LIKE lower('%' + ?flt_den) ESCAPE '!'",
       "lower(rtrim(gr.den)) LIKE lower(concat('%', ?flt_den)) ESCAPE '!'"},
      {"dema", 0,
       "lower(rtrim(rtrim(nm.dema) + ' ' + rtrim(nm.cath))) LIKE lower('%' + ?flt_dema + '%') "
       "ESCAPE '!'",
       "lower(rtrim(concat(rtrim(nm.dema), ' ', rtrim(nm.cath)))) LIKE lower(concat('%', "
       "?flt_dema, '%')) ESCAPE '!'"},
      {"dema", 2,
       "lower(rtrim(rtrim(nm.dema) + ' ' + rtrim(nm.cath))) LIKE lower(?flt_dema + '%') ESCAPE "
       "'!'",
       "lower(rtrim(concat(rtrim(nm.dema), ' ', rtrim(nm.cath)))) LIKE lower(concat(?flt_dema, "
       "'%')) ESCAPE '!'"},
      {"dema", 3,
       "lower(rtrim(rtrim(nm.dema) + ' ' + rtrim(nm.cath))) LIKE lower('%' + ?flt_dema) ESCAPE "
       "'!'",
       "lower(rtrim(concat(rtrim(nm.dema), ' ', rtrim(nm.cath)))) LIKE lower(concat('%', "
       "?flt_dema)) ESCAPE '!'"},
  };
  for (ServerKind kind : {ServerKind::Native, ServerKind::Mysql}) {
    test::Hosted<Flt> flt(kind);
    test::Hosted<FltLc> lc(kind);
    // The casts give both hosts' objects one type, as the braced list needs. One expected text
    // serves both, because the names are read from lp, gr and nm and not from the rows' alias.
    for (auto* o : {static_cast<Flt*>(flt.o.get()), static_cast<Flt*>(lc.o.get())}) {
      // The texts must not be empty, or flti would give no fragment; the x itself never appears in
      // the fragment.
      o->lopa = o->den = o->dema = "x";
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " mode " << c.mode << " " << o->row_alias());
        EXPECT_EQ(o->ctbkx->flti(c.key, false, true, c.mode),
                  kind == ServerKind::Native ? c.local : c.server);
        EXPECT_EQ(o->ctbkx->flti(c.key, false, false, c.mode), "");
        // A host that sends its statement through the dialect rewrite sends these unchanged.
        const std::string text = kind == ServerKind::Native ? c.local : c.server;
        EXPECT_EQ(sql::tomysql(kind, text), text);
      }
      // An empty typed text matches every name: no condition at all, so rows whose place or
      // group has no name stay.
      o->lopa = "  ";
      // Blanks alone, as in lopa, count as empty too.
      o->den = o->dema = "";
      for (const char* key : {"lopa", "grupa", "dema"})
        EXPECT_EQ(o->ctbkx->flti(key, false, true, 1), "") << key;
    }
  }
}

// Take " a_b! ": the outer blanks go, _ becomes !_ and ! becomes !!, giving a!_b!!. In the article
// text each inner blank becomes a %, so two blanks give two. These % must stay unescaped to work
// as wildcards.
TEST(FltFragments, TypedTextsAreBoundWithEveryCharacterMatchingItself) {
  struct Case {
    const char* typed;
    const char* place;    // flt_lopa, flt_den
    const char* article;  // flt_dema: the blanks are wildcards too
  };
  const Case cases[] = {
      {"50%", "50!%", "50!%"},
      {" a_b! ", "a!_b!!", "a!_b!!"},
      {"*?", "*?", "*?"},
      {"surub  m8", "surub  m8", "surub%%m8"},
      {"o'neil", "o'neil", "o'neil"},
  };
  Flt o;
  for (const Case& c : cases) {
    o.lopa = o.den = o.dema = c.typed;
    EXPECT_EQ(o.param("flt_lopa")->text(), c.place) << c.typed;
    EXPECT_EQ(o.param("flt_den")->text(), c.place) << c.typed;
    EXPECT_EQ(o.param("flt_dema")->text(), c.article) << c.typed;
  }
  o.lp = 7;
  o.set_tl("c");
  EXPECT_EQ(o.param("flt_lp")->as_int(), 7);
  EXPECT_EQ(o.param("flt_tl")->text(), "c");
  // Without the flt_ prefix a name is no parameter here, although a typed condition may say m.lp.
  EXPECT_FALSE(o.param("lp"));
}

// One step of the user's on the filter container, and what the object shows after it.
struct Step {
  const char* what;
  std::function<void(test::Hosted<Flt>&)> act;
  const char* keys;  // fragment keys in the order of the condition
  int hrefrs;        // re-queries the step caused
  int dorefreshes;   // list refreshes under an unchanged text
};

// Steps build on each other on one host. The counters are compared as differences, so queries made
// while the host was set up do not count.
void run(test::Hosted<Flt>& h, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const int q = h.o->hrefrs, r = h.o->dorefreshes;
    s.act(h);
    EXPECT_EQ(keys(*h.o), s.keys) << h.o->flt();
    EXPECT_EQ(h.o->hrefrs - q, s.hrefrs);
    EXPECT_EQ(h.o->dorefreshes - r, s.dorefreshes);
  }
}

void tick(test::Hosted<Flt>& h, FltBox& box, bool on) {
  h.o->ctbkx->tick(box) = on ? 1 : 0;
  h.o->ctbkx->chk_click(box);
}

// Traces what each place type does to the condition. Global takes two re-queries, since type and
// place are removed one after the other and each removal changes the text. From terti to custodie
// the text stays and only the value of ?flt_tl changes, so the list is refreshed instead.
TEST(FltState, GlobalRemovesTypeAndPlaceAndDisablesThePlaceTick) {
  test::Hosted<Flt> h;
  EXPECT_EQ(h.o->ctl(), kCtlPropriu);
  EXPECT_EQ(h.o->flt(), "st.tl = ?flt_tl");
  run(h, {
             {"pick a place",
              [](auto& h) {
                kbre(*h.o, "frmgklp",
                     row({{"lopa", Value::character("Depozit")}, {"lp", Value::numeric(2)}}));
              },
              "tl", 0, 0},
             {"tick the place", [](auto& h) { tick(h, h.c.lopa, true); }, "tl,lopa", 1, 0},
             {"global", [](auto& h) { h.o->set_ctl(kCtlGlobal); }, "", 2, 0},
             {"terti", [](auto& h) { h.o->set_ctl(kCtlTerti); }, "tl", 1, 0},
             {"custodie: same text, new type", [](auto& h) { h.o->set_ctl(kCtlCustodie); }, "tl", 0,
              1},
         });
  EXPECT_EQ(h.o->flt(), "st.tl = ?flt_tl");
  EXPECT_EQ(h.o->tl(), "f");
  // Custodie looks up supplier dealers: the window of the place box follows the place type.
  EXPECT_EQ(h.c.lopa.kform(), "frmgkfu");
  EXPECT_TRUE(h.c.lopa.check_enabled());
  EXPECT_EQ(h.o->totl, 0);
  h.o->set_ctl(kCtlGlobal);
  EXPECT_FALSE(h.c.lopa.check_enabled());
  EXPECT_EQ(h.o->flt(), "");
  auto where = h.o->where();
  ASSERT_TRUE(where);
  EXPECT_EQ(where->where, "");
  EXPECT_TRUE(where->params.empty());
}

// For terti the place is a client dealer, read from denu and dcod, but it lands in the same lopa
// and lp as a storage place, so the exact fragment stays the same.
TEST(FltState, TertiLooksUpClientDealersAndComparesC) {
  test::Hosted<Flt> h;
  h.o->set_ctl(kCtlTerti);
  EXPECT_EQ(h.c.lopa.kform(), "frmgkcl");
  // Ticked before the pick, because kbre leaves the tick as it finds it.
  tick(h, h.c.lopa, true);
  ASSERT_TRUE(kbre(*h.o, "frmgkcl",
                   row({{"denu", Value::character("CLIENT SRL")}, {"dcod", Value::numeric(41)}})));
  EXPECT_EQ(h.o->lopa, "CLIENT SRL");
  EXPECT_EQ(h.o->lp, 41);
  auto where = h.o->where();
  ASSERT_TRUE(where);
  EXPECT_EQ(where->where, "st.tl = ?flt_tl and st.lp = ?flt_lp");
  EXPECT_EQ(where->params.at("flt_tl").text(), "c");
  EXPECT_EQ(where->params.at("flt_lp").as_int(), 41);
  h.o->set_ctl(kCtlPropriu);
  EXPECT_EQ(h.c.lopa.kform(), "frmgklp");
  EXPECT_EQ(h.o->where()->params.at("flt_tl").text(), " ");
}

// Each step gives at most one of the two calls: a changed text calls hrefr, an unchanged text with
// a new value calls dorefresh. A replaced fragment moves to the end, so replacing any but the last
// one changes the text even when the fragment itself is the same.
TEST(FltState, TypingPickingAndTickingThroughTheEdgeCases) {
  test::Hosted<Flt> h;
  run(h,
      {
          {"pick a place with the tick off: no condition",
           [](auto& h) {
             kbre(*h.o, "frmgklp",
                  row({{"lopa", Value::character("Magazin")}, {"lp", Value::numeric(3)}}));
           },
           "tl", 0, 0},
          {"tick it: the exact place", [](auto& h) { tick(h, h.c.lopa, true); }, "tl,lopa", 1, 0},
          {"a second place under the same text",
           [](auto& h) {
             // The place is the last fragment and already exact, so replacing it by itself leaves
             // the text as it was.
             kbre(*h.o, "frmgklp",
                  row({{"lopa", Value::character("Depozit")}, {"lp", Value::numeric(2)}}));
           },
           "tl,lopa", 0, 1},
          {"type a group with its tick off: ticked, pattern",
           [](auto& h) {
             // No tick is set here: tb_valid ticks the box itself.
             h.o->den = "lem";
             h.o->ctbkx->tb_valid(h.c.grupa);
           },
           "tl,lopa,grupa", 1, 0},
          {"pick a group: exact",
           [](auto& h) {
             // The pattern gives way to the exact form, so the text changes; kbre adds no refresh,
             // as the box was not exact before.
             kbre(*h.o, "frmgkgr",
                  row({{"den", Value::character("LEMN")}, {"cod", Value::numeric(5)}}));
           },
           "tl,lopa,grupa", 1, 0},
          {"pick another group: same text",
           [](auto& h) {
             // The capital letter checks that the lookup name is compared in lower case.
             kbre(*h.o, "frmgkGr",
                  row({{"den", Value::character("FIER")}, {"cod", Value::numeric(6)}}));
           },
           "tl,lopa,grupa", 0, 1},
          {"type an article",
           [](auto& h) {
             h.o->dema = "surub m8";
             h.o->ctbkx->tb_valid(h.c.dema);
           },
           "tl,lopa,grupa,dema", 1, 0},
          {"type the place again: its fragment moves to the end",
           [](auto& h) {
             h.o->lopa = "dep";
             h.o->ctbkx->tb_valid(h.c.lopa);
           },
           "tl,grupa,dema,lopa", 1, 0},
          {"type another place: same text, refreshed",
           [](auto& h) {
             h.o->lopa = "mag";
             h.o->ctbkx->tb_valid(h.c.lopa);
           },
           "tl,grupa,dema,lopa", 0, 1},
          {"untick the group: its text stays", [](auto& h) { tick(h, h.c.grupa, false); },
           "tl,dema,lopa", 1, 0},
          {"an empty typed article matches every name",
           [](auto& h) {
             // The empty fragment removes the key, but the tick stays on, as totd shows at the
             // end.
             h.o->dema = "";
             h.o->ctbkx->tb_valid(h.c.dema);
           },
           "tl,lopa", 1, 0},
      });
  // Unticking takes away the fragment only; the name, the code and the exact form stay.
  EXPECT_EQ(h.o->den, "FIER");
  EXPECT_EQ(h.o->grup, 6);
  EXPECT_TRUE(h.c.grupa.exact);
  EXPECT_FALSE(h.c.lopa.exact);
  EXPECT_EQ(h.o->totg, 0);
  EXPECT_EQ(h.o->totd, 1);
}

TEST(FltState, TypingTicksTheBoxAndAPickMakesItExact) {
  test::Hosted<Flt> h;
  h.o->den = "lem";
  h.o->ctbkx->tb_valid(h.c.grupa);
  EXPECT_EQ(h.o->totg, 1);
  EXPECT_FALSE(h.c.grupa.exact);
  EXPECT_EQ(h.c.grupa.flt, "lower(rtrim(gr.den)) LIKE lower('%' + ?flt_den + '%') ESCAPE '!'");
  kbre(*h.o, "frmgkgr", row({{"den", Value::character("LEMN")}, {"cod", Value::numeric(5)}}));
  EXPECT_TRUE(h.c.grupa.exact);
  EXPECT_EQ(h.o->flt(), "st.tl = ?flt_tl and nm.grup = ?flt_grup");
  // An article pick keeps name and characteristics with one blank between.
  tick(h, h.c.dema, true);
  kbre(*h.o, "frmgkdc",
       row({{"dema", Value::character("SURUB   ")},
            {"cath", Value::character(" M8x20 ")},
            {"artnr", Value::numeric(1200)}}));
  EXPECT_EQ(h.o->dema, "SURUB M8x20");
  EXPECT_EQ(h.o->where()->params.at("flt_artnr").as_int(), 1200);
  EXPECT_FALSE(kbre(*h.o, "frmgkxx", {}));
}

// The fragments are built all the same; only hrefr and dorefresh wait until the host is booted.
TEST(FltState, BeforeTheHostIsBootedNothingIsQueried) {
  test::Hosted<Flt> h(ServerKind::Native, false);
  h.o->den = "lem";
  h.o->ctbkx->tb_valid(h.c.grupa);
  h.o->set_ctl(kCtlTerti);
  h.o->set_ctl(kCtlCustodie);
  EXPECT_EQ(h.o->hrefrs, 0);
  EXPECT_EQ(h.o->dorefreshes, 0);
  EXPECT_EQ(keys(*h.o), "grupa,tl");  // the place type switched again moves to the end
}

TEST(FltTyped, AnAdvancedTextIsAcceptedOnlyInTheConditionLanguage) {
  for (ServerKind kind : {ServerKind::Native, ServerKind::Mysql}) {
    test::Hosted<Flt> h(kind);
    h.o->grup = 5;
    const std::string before = h.o->flt();
    struct Refused {
      const char* text;
      const char* message;
    };
    // The position counts from 1: in st.tl = 'c'; the semicolon is character 12. lower is refused
    // though the pattern fragments use it, and tr because this object's statement knows its rows
    // as st.
    const Refused refused[] = {
        {"st.tl = 'c'; delete from stoc", "pozitia 12"},
        {"lower(nm.dema) = 'x'", "functia 'lower' nu este permisa"},
        {"xx.lp = 1", "tabela 'xx' nu este cunoscuta"},
        {"nm.dema = 1", "tipuri diferite"},
        {"tr.artnr = 1", "tabela 'tr' nu este cunoscuta"},
    };
    for (const Refused& r : refused) {
      auto st = h.o->set_flt_typed(r.text);
      ASSERT_FALSE(st.is_ok()) << r.text;
      EXPECT_NE(st.error().message.find(r.message), std::string::npos) << st.error().message;
      EXPECT_EQ(h.o->flt(), before);
    }
    const int q = h.o->hrefrs;
    // The quote is left open, so this is refused; q + 1 below also shows that it caused no
    // re-query.
    ASSERT_TRUE(h.o->set_flt_typed("nm.grup = m.grup and st.tl <> 'x''").is_ok() == false);
    // The double quotes make x' or 1=1 one text value. It has to be bound: written into the
    // condition, its single quote would end a literal early.
    auto ok = h.o->set_flt_typed("nm.grup = m.grup and not st.tl = \"x' or 1=1\"");
    ASSERT_TRUE(ok.is_ok()) << ok.error().message;
    EXPECT_EQ(h.o->hrefrs, q + 1);
    auto where = h.o->where();
    ASSERT_TRUE(where) << where.error().message;
    EXPECT_EQ(where->where.find("1=1"), std::string::npos) << where->where;
    EXPECT_NE(where->where.find("nm.grup = ?cnd_1"), std::string::npos) << where->where;
    EXPECT_EQ(where->params.at("cnd_1").as_int(), 5);
    // A fragment switched afterwards rebuilds the condition from the fragments.
    h.o->set_ctl(kCtlTerti);
    EXPECT_EQ(h.o->where()->where, "st.tl = ?flt_tl");
  }
}

class Groups : public GrpContainer {
 public:
  std::vector<std::string> selected_labels() const override { return selected; }
  std::vector<std::string> selected;
};

// An unknown label such as altceva gives no field and is skipped. grx_check has to start afresh on
// each call, since the one object serves all cases and leftovers would show in oby and in the
// count.
TEST(FltGrouping, TheSelectedRowsInTheListsOrderGiveOby) {
  Flt o;
  Groups g;
  afterinit(o, g);
  EXPECT_EQ(o.c_grp, &g);
  struct Case {
    std::vector<std::string> selected;
    const char* oby;
  };
  const Case cases[] = {
      {{}, ""},
      {{"loc pastrare", "grupa"}, "lopa,GRUPA"},
      {{"grupa", "loc pastrare"}, "GRUPA,lopa"},
      {{"grupa"}, "GRUPA"},
      {{"altceva", "loc pastrare"}, "lopa"},
  };
  for (const Case& c : cases) {
    g.selected = c.selected;
    o.grx_check();
    EXPECT_EQ(o.oby, c.oby);
    // One comma means two fields, as in lopa,GRUPA; the empty text is handled apart because commas
    // plus one would make it one field.
    EXPECT_EQ(o.grx->count(),
              static_cast<int>(std::string(c.oby).empty()
                                   ? 0
                                   : std::count(c.oby, c.oby + std::strlen(c.oby), ',') + 1));
  }
  // Labels are matched with their letter case.
  EXPECT_EQ(Flt::grfld("Grupa"), "");
}

}  // namespace
}  // namespace lists

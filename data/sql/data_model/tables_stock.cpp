/*
 * Declares, as plain data, the tables that hold stock and describe articles. Each entry pairs a
 * field text with its tags, joins and column settings, and a When value on a table, a field group
 * or a tag limits that part to profiles that meet it. Texts in braces and names that start with &
 * are placeholders, so widths and keys become concrete only once an entry is combined with a
 * profile. stoc and kstoc take their fields from one shared list, so a change there reaches both
 * tables.
 */
#include "data/sql/data_model/tables_stock.h"

namespace sql {
namespace {

// stoc and kstoc: one row per stock key.
const std::vector<FieldGroup> kStockFields = {
    {"artnr N(8.0), dflag L(1.0), dtre D(8.0), lp N(5.0), prun N({prun}), stoc N(11.3),"
     " tl C(2.0), ultf N(5.0), lot C({lotwi})"},
    {"prvp N(14.4)", When::variant_ia},
};

}  // namespace

// The two &onk tags of stoc carry the same name, which works because a profile keeps at most one
// of them. Each join repeats the alias of its target by hand, as "st" for stoc or "nm" for fismat,
// and the two must stay equal. In crky the str widths copy the field widths: 6+5+4+6 plus 6 for
// srf gives a key of 27 characters, so a field widened in certific needs the same change in the
// key.
const std::vector<TableDef>& stock_tables() {
  // Built on the first call and kept until the program ends, so references and pointers to the
  // entries stay valid. The build reads kStockFields, so the first call has to come after that
  // constant is initialised, not from the static initialiser of another source file.
  static const std::vector<TableDef> tables = {
      // stoc: stock per stock key.
      {.name = "stoc",
       .templ = "stst",
       .alias = "st",
       .engine = Engine::InnoDB,
       .fields = kStockFields,
       .tags = {{.name = "&nk", .expr = "&k", .primary = true},
                {.name = "tl", .expr = "tl"},
                {.name = "&onk", .expr = "&ouk", .when = When::fifo},
                {.name = "&onk", .expr = "&ouk", .descending = true, .when = When::lifo}},
       .columns = {{.field = "ultf", .dvalue = "0"}}},

      // kstoc: stock per stock key at a cut-off.
      {.name = "kstoc",
       .templ = "stst",
       .engine = Engine::MyISAM,
       .fields = kStockFields,
       .tags = {{.name = "&nk", .expr = "&k", .primary = true}}},

      // fismat: the article nomenclature.
      {.name = "fismat",
       .templ = "stfm",
       .alias = "nm",
       .engine = Engine::InnoDB,
       .fields = {{"artnr N(8.0), acci N(5.1), avta C(3.0), cath C(50.0), cmin N(9.2),"
                   " dema C(50.0), fmlp N(5.0), grup N(3.0), pcua N(15.4), prv1 N(15.4),"
                   " prva N(15.4), tva N(2.0), unma C(10.0), v1vta C(3.0), vvta C(3.0),"
                   " gr1 C(3.0), gr2 C(4.0), dema1 C(83.0), masa N(10.5), volum N(7.3),"
                   " tverde N(6.2), codbar C(17.0), cutie N(8.2), bax N(5.0), palet N(7.0),"
                   " codart C(17.0), umsec C(6.0), umcoef N(8.4), cvamal C(8.0)"}},
       .tags = {{.name = "artnr", .expr = "artnr", .primary = true},
                {.name = "codbar", .expr = "codbar"},
                {.name = "cath", .expr = "uppe(cath)"},
                {.name = "codart", .expr = "uppe(codart)", .when = When::ecodart},
                {.name = "dc", .expr = "uppe(dema)+uppe(cath)"}},
       .joins = {{"tran", "tr", "artnr"},
                 {"ctran", "ctr", "artnr"},
                 {"FTRAN", "ftr", "artnr"},
                 {"tran_rx", "xt", "artnr"},
                 {"stoc", "st", "artnr"}}},

      // codbars: further bar codes of an article.
      {.name = "codbars",
       .alias = "cb",
       .engine = Engine::InnoDB,
       .when = When::codbarsdb,
       .fields = {{"artnr N(8.0), codbar C(17.0)"}},
       .tags = {{.name = "cc", .expr = "str(artnr,8)+codbar", .primary = true},
                {.name = "artnr", .expr = "artnr"},
                {.name = "codbar", .expr = "codbar"}}},

      // surub: fastener attributes of an article.
      {.name = "surub",
       .alias = "sr",
       .engine = Engine::MyISAM,
       .when = When::surubdb,
       .fields = {{"artnr N(8.0), dia N(7.1), din N(6.0), grp N(5.1), gsrf C(6.0),"
                   " lng N(7.1), srf C(6.0), filet N(7.2)"}},
       .tags = {{.name = "artnr", .expr = "artnr", .primary = true}},
       .joins = {{"fismat", "nm", "artnr"}}},

      // certific: quality-certificate values per standard, grade, diameter, length, surface.
      {.name = "certific",
       .alias = "cr",
       .engine = Engine::MyISAM,
       .when = When::surubdb,
       .fields = {{"ACR_CR_MN N(7.2), ACR_FL_MN N(7.2), ACR_FL_MX N(7.2), B_TORQUE C(19.0),"
                   " BMAX N(6.3), C_HOLE_MN N(5.1), C_HOLE_MX N(6.2), CMAX N(6.2),"
                   " CMIN N(6.2), DIA N(4.1), DIN N(6.0), EA_FRACT N(3.0), FILE C(25.0),"
                   " GENREQ C(9.0), GRP N(5.1), HNESS_MX N(3.0), HRC_MN N(4.0),"
                   " HRC_MX N(4.0), HUM C(3.0), INT_STD C(10.0), ISO C(12.0),"
                   " KWH_MN N(8.3), KWH_MX N(8.3), LEN_MN N(7.2), LEN_MX N(7.2),"
                   " LNG N(6.0), MATERIAL C(8.0), MJ_DIA_MN N(8.3), MJ_DIA_MX N(8.3),"
                   " O_DIA_MN N(6.2), O_DIA_MX N(6.2), P_GRADE C(2.0), PMAX N(6.3),"
                   " PROOFLOAD N(7.2), SMAX N(6.3), SRF C(6.0), SURFACE C(7.0),"
                   " T_STRNGHT N(6.0), THNESS_MN N(5.2), THNESS_MX N(5.2), THR_GO C(6.0),"
                   " THR_NOGO C(6.0)"}},
       .tags = {{.name = "crky",
                 .expr = "str(din,6,0)+str(grp,5,1)+str(dia,4,1)+str(lng,6,0)+srf",
                 .primary = true}}},
  };
  return tables;
}

}  // namespace sql

// Storage places, the small nomenclatures, the firm header record, the transaction kinds and
// document forms, the print configuration, the network flags and the tables of the transfer
// to accounting.
#include "data/sql/data_model/table_groups.h"

namespace sql {

namespace {

// lopa and lopae: internal and external storage places, same fields and tags.
constexpr std::string_view kLopaFields =
    "lopa c(25), lp n(5.0), mf c(1), tip c(2), tampon c(1), tplp c(3)";

// fetr (firm folder) and its data-folder copy fetr_: the same twenty fields in the same order.
constexpr std::string_view kFetrFields =
    "detr c(12), cdetr c(3), dotr c(12), cdotr c(2), aut l(1), qry c(8), descr c(60), "
    "wdtran c(10), trmx n(10.0), vldat l(1), astazi l(1), vlbloc l(1), lfrom c(30), "
    "dcompr l(1), tipd c(1), nr1 n(7.0), nr2 n(7.0), tampon l(1), initial l(1), ulevel n(1.0)";

// bn and rc: bank and cash register rows, same nineteen fields.
constexpr std::string_view kRegisterFields =
    "contc c(10), contd c(10), data d(8), dcmt c(2), dflag l(1), expl c(30), fldo c(2), "
    "fltr n(1.0), gs n(1.0), inca n(15.2), ncrt n(4.0), nraj n(4.0), nran n(4.0), "
    "nrdo n(7.0), nrip n(7.0), nrre n(7.0), ptit n(15.2), sdan n(15.2), sold n(15.2)";

const std::vector<TableDef>& defs() {
  static const std::vector<TableDef> tables = {
      // lopa: internal storage places
      {.name = "lopa",
       .templ = "stlp",
       .alias = "ld",
       .small = true,
       .fields = {{kLopaFields}},
       .tags = {{.name = "lp", .expr = "lp", .primary = true},
                {.name = "lopa", .expr = "uppe(lopa)"}},
       .joins = {{.to = "fisdoc", .to_alias = "fd", .columns = "lp=dest"}}},
      // lopae: external storage places
      {.name = "lopae",
       .templ = "stlp",
       .alias = "le",
       .small = true,
       .fields = {{kLopaFields}},
       .tags = {{.name = "lp", .expr = "lp", .primary = true},
                {.name = "lopa", .expr = "uppe(lopa)"}},
       .joins = {{.to = "fisdoc", .to_alias = "fd", .columns = "lp=dest"}}},
      // lpk: every stock location as place type, code and name
      {.name = "LPK",
       .alias = "lp",
       .small = true,
       .fields = {{"lopa c(25), lp n(5.0), tl c(2)"}},
       .tags = {{.name = "ci", .expr = "tl+str(lp,5)", .primary = true}},
       .joins = {{.to = "tran", .to_alias = "tr", .columns = "tl,lp"},
                 {.to = "stoc", .to_alias = "st", .columns = "tl,lp"}}},
      // grdic: article groups with their markups
      {.name = "grdic",
       .templ = "stgd",
       .alias = "gr",
       .small = true,
       .fields = {{"cod n(3.0), den c(35), pred n(5.1), ada_grup n(7.2), ada_gr1 n(7.2)"}},
       .tags = {{.name = "den", .expr = "uppe(den)"},
                {.name = "cod", .expr = "cod", .primary = true}}},
      // unma: units of measure
      {.name = "unma",
       .templ = "stum",
       .small = true,
       .fields = {{"unma c(10)"}},
       .tags = {{.name = "unma", .expr = "uppe(unma)", .primary = true}}},
      // valuta: currencies with rate and rounding
      {.name = "VALUTA",
       .templ = "stvl",
       .small = true,
       .fields = {{"curs n(10.4), roun n(6.4), vta c(3)"}},
       .tags = {{.name = "valuta", .expr = "uppe(vta)", .primary = true}}},
      // trase: delivery routes
      {.name = "trase",
       .templ = "stts",
       .small = true,
       .fields = {{"trase c(10)"}},
       .tags = {{.name = "trase", .expr = "uppe(trase)", .primary = true}}},
      // scoco: consumption destinations
      {.name = "scoco",
       .templ = "stsc",
       .alias = "sc",
       .small = true,
       .fields = {{"codi n(8.0), denu c(35)"}},
       .tags = {{.name = "codi", .expr = "codi", .primary = true},
                {.name = "denu", .expr = "uppe(denu)"}},
       .joins = {{.to = "fisdoc", .to_alias = "fd", .columns = "codi=dest"}}},
      // agenti: sales agents
      {.name = "agenti",
       .templ = "stag",
       .alias = "ag",
       .small = true,
       .fields = {{"cod n(3.0), nume c(20)"}},
       .tags = {{.name = "cod", .expr = "cod", .primary = true},
                {.name = "nume", .expr = "uppe(nume)"}}},
      // intrfac: the firm header record (one row); idata bounds the closed period
      {.name = "intrfac",
       .templ = "stif",
       .small = true,
       .fields = {{"adress c(35), balpath c(40), banca1 c(30), banca2 c(30), codj c(2), "
                   "jude c(15), not1 c(100), not2 c(100), nrav1 n(7.0), nrav2 n(7.0), "
                   "nrch1 n(7.0), nrch2 n(7.0), nrfact1 n(7.0), nrfact2 n(7.0), nr_cont1 c(24), "
                   "nr_cont2 c(24), nwork l(1), ofptxt c(100), phone c(23), safe l(1), "
                   "seriafa c(12), valdoc l(1), ebkod l(1), idata d(8), seriaav c(12), "
                   "seriach c(12), tvainc n(1.0), neexcol c(10), neexded c(10)"}}},
      // fetr: transaction kinds, forms and number ranges (firm folder)
      {.name = "fetr", .folder = 'p', .local_only = true, .fields = {{kFetrFields}}},
      // fetr_: the data-folder copy of fetr
      {.name = "FETR_",
       .small = true,
       .fields = {{kFetrFields}},
       .tags = {{.name = "cc", .expr = "cdetr+cdotr+tipd"},
                {.name = "detr", .expr = "detr"},
                {.name = "cdetr", .expr = "cdetr"},
                {.name = "dotr", .expr = "dotr"},
                {.name = "cdotr", .expr = "cdotr"}}},
      // doc: document forms and their flags (firm folder)
      {.name = "doc",
       .folder = 'p',
       .alias = "do",
       .fields = {{"cod c(2), emis l(0), icpl l(0), tr2c l(1), tvam l(0), tvap l(0), acht l(1), "
                   "tipd c(1)"}},
       .tags = {{.name = "cod", .expr = "cod+tipd", .primary = true}},
       .columns = {{.field = "cod", .casesens = true}}},
      // confdrs: print settings per document form and number-range type
      {.name = "confdrs",
       .folder = ' ',
       .local_only = true,
       .fields = {{"fldo c(2), hi n(3.0), mxpoz n(3.0), nrex n(2.0), of n(2.0), port c(20), "
                   "rfile c(8), tm n(2.0), pp c(30), tipd c(1), format n(1.0), duplex l(1), "
                   "contract l(1)"}}},
      // config: network coordination flags per station
      {.name = "config",
       .folder = ' ',
       .local_only = true,
       .fields = {{"dbuse l(1), fileop l(1), seldel l(1), usern c(15)"}}},
      // tr2c: account configuration of the transfer to accounting (firm folder)
      {.name = "tr2c",
       .folder = 'p',
       .local_only = true,
       .fields = {{"conseplp l(1), contca c(10), contcs c(5), contda c(10), contds c(5), "
                   "expr c(10), ft c(2), lp n(5.0), lpw n(5.0), redumode n(1.0), rn c(1), "
                   "t411pag l(1), tr2cipre l(1), tr2cipva l(1), codcv c(3)"}}},
      // lp2lp: storage-place mapping of the transfer to accounting (firm folder)
      {.name = "lp2lp",
       .folder = 'p',
       .local_only = true,
       .fields = {{"lp n(5.0), lpw n(5.0), tl c(2), codcv c(3)"}}},
      // bn: bank register rows
      {.name = "bn", .folder = ' ', .local_only = true, .fields = {{kRegisterFields}}},
      // rc: cash register rows
      {.name = "rc", .folder = ' ', .local_only = true, .fields = {{kRegisterFields}}},
  };
  return tables;
}

}  // namespace

const std::vector<TableDef>& storage_tables() { return defs(); }

}  // namespace sql

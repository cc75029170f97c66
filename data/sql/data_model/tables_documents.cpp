/*
 * Describes the document tables as plain data: field-list text, tags, joins and server column
 * settings, with no logic of its own. Layouts used by more than one table are kept in shared lists
 * ahead of the function, so one edit there reaches each table that names the list. Placeholders
 * such as {kind}, {prun} and {lotwi} and the When switches stay unresolved here; cstru and tags_of
 * settle them later for a given Profile. Lines, totals and side tables are tied to their header by
 * fetr, fldo and nrdo, which is why these three recur in keys and joins.
 */
#include "data/sql/data_model/tables_documents.h"

namespace sql {
namespace {

// tran and tran_tsi: lines of stock documents.
const std::vector<FieldGroup> kTranFields = {
    {"artnr N(8.0), cant N(11.3), dflag L(1.0), fetr C({kind}), fldo C(2.0), ix L(1.0),"
     " lp N(5.0), nrdo N(7.0), prel L(1.0), prun N({prun}), prva N(14.4), redu N(5.1),"
     " sold N(12.3), tl C(2.0), tva N(2.0), tvai N(2.0), No I(4.0), lot C({lotwi})"},
    {"prvp N(14.4)", When::variant_ia},
    {"user C(10.0)", When::tranuser},
    {"sdrn I(4.0)", When::mobilscan},
};

const std::vector<TagDef> kTranTags = {
    {.name = "&nk", .expr = "&k"},
    {.name = "fetr", .expr = "fetr"},
    {.name = "&tnk", .expr = "&tk+str(No,4)", .primary = true},
    {.name = "sdrn", .expr = "sdrn", .when = When::mobilscan},
};

// Each setting must name a field that the same Profile has, because table_fields returns an error
// for one that is not in the list. That is why user and sdrn repeat the switches of their field
// groups: tranuser for one, mobilscan for the other. The defaults are SQL text, so the empty
// string for user is written as two quotes; a dvalue that is itself empty means no default is
// given, as with sdrn, which is just nullable.
const std::vector<ColumnDef> kTranColumns = {
    {.field = "fetr", .casesens = true},
    {.field = "fldo", .casesens = true},
    {.field = "redu", .null = true, .dvalue = "0.0"},
    {.field = "tvai", .null = true, .dvalue = "0"},
    {.field = "user", .null = true, .dvalue = "''", .when = When::tranuser},
    {.field = "sdrn", .null = true, .when = When::mobilscan},
};

// fistot, TSFERTOT and ftco: saved document totals, one layout.
const std::vector<FieldGroup> kTotalsFields = {
    {"acod N(3.0), ama9 N(14.2), amas N(14.2), amat N(14.2), data D(8.0), dest N(5.0),"
     " dflag L(1.0), dplp D(8.0), dtdp D(8.0), dtpl D(8.0), fetr C(2.0), fldo C(2.0),"
     " flpl C(2.0), lp N(5.0), nota C(40.0), nrdo N(7.0), nrdp N(10.0), nrpl N(10.0),"
     " srpl C(4.0), sumt N(14.2), supl N(14.2), surs N(5.0), tva9 N(14.2), tvan N(14.2),"
     " tvat N(14.2), tvn9 N(14.2), v9sz N(14.2), vscu N(14.2), codcv C(3.0), vtva3 N(14.2),"
     " tva3 N(14.2), ama3 N(14.2), tvn3 N(14.2), inc_tva N(11.2), stvai N(1.0),"
     " nr_bonuri N(4.0), partva N(1.0), codem C(3.0), srdo C(10.0), ctva1 N(2.0),"
     " ctva2 N(2.0), ctva3 N(2.0), vtva1 N(14.2), tva1 N(14.2)"},
};

// Used by fistot and ftco. TSFERTOT has the same fields but takes none of these settings, so a
// change here does not reach it, while a change to kTotalsFields reaches all three. If dflag, fetr
// or fldo were dropped or renamed in that layout, table_fields would fail for fistot and ftco
// until this list followed.
const std::vector<ColumnDef> kTotalsColumns = {
    {.field = "dflag", .noupdate = true},
    {.field = "fetr", .casesens = true},
    {.field = "fldo", .casesens = true},
};

// The parts are the joined table, its alias and the matching columns. A column given once has the
// same name on both sides, so for fdfc this means fcf.fetr=fd.fetr, fcf.fldo=fd.fldo and
// fcf.nrdo=fd.nrdo. The alias has to stay the one fisdoc declares for itself, since queries write
// its columns with that prefix.
const std::vector<JoinDef> kToHeader = {{"fisdoc", "fd", "fetr,fldo,nrdo"}};

}  // namespace

// The table built here reads the shared lists above, which are filled during start-up of this
// file. A first call from the initializer of a global in another file could come before that and
// find them empty, so call it once start-up is over. Names and aliases are separate: the alias tr
// belongs to tran, while the table named tr is the work line and has no alias, so looking up "tr"
// by name gives the work line. An alias changed here must also be changed in each join that names
// it, such as those of fisdoc.
const std::vector<TableDef>& document_tables() {
  // Built once, on the first call. Designated initializers must follow the order in which TableDef
  // declares its members, and those left out keep their defaults. Field text is glued together
  // from adjacent literals, so the comma at the end of a line matters: without it the last field
  // of that line and the first of the next become one item. Field groups are joined in the order
  // given, so with datacreat on, its two fields stand between stvai and txt2 in fisdoc. In ctrana
  // the two ffnn tags have opposite switches, server and local, so a Profile gets one of them:
  // 2+2+7+7+7+7=32 characters on the server, 2+2+7+4=15 locally.
  static const std::vector<TableDef> tables = {
      // fisdoc: document headers.
      {.name = "fisdoc",
       .templ = "stfd",
       .alias = "fd",
       .engine = Engine::InnoDB,
       .fields = {{"data D(8.0), fetr C(2.0), fldo C(2.0), nrdo N(7.0), NRDP N(10.0),"
                   " dtdp D(8.0), surs N(5.0), dest N(5.0), disc N(7.3), dtpl D(8.0),"
                   " flpl C(2.0), srpl C(5.0), nrpl N(10.0), supl N(14.2), nota C(69.0),"
                   " dplp D(8.0), td C(2.0), tipi C(1.0), tampon L(1.0), tipd C(1.0),"
                   " vali L(1.0), acod N(3.0), notam M(10.0), tvat N(14.2), codcv C(3.0),"
                   " dflag L(1.0), ft C(2.0), fd C(2.0), nd N(7.0), valii L(1.0),"
                   " ndel C(20.0), tdel C(1.0), docuser C(10.0), listat L(1.0),"
                   " notai M(10.0), stvai N(1.0)"},
                  {"datacreat D(8.0), datamodif D(8.0)", When::datacreat},
                  {"txt2 M(10.0), nr_bonuri N(4.0), partva N(1.0), codem C(3.0),"
                   " srdo C(10.0), dvta C(3.0), dcurs N(10.4)"}},
       .tags = {{.name = "&tnk", .expr = "&tk", .primary = true},
                {.name = "&tnk_pl", .expr = "&tk_pl"},
                {.name = "&tnk_", .expr = "&tk_"},
                {.name = "&tnkpl_", .expr = "&tkpl_"},
                {.name = "data", .expr = "data"},
                {.name = "dplp", .expr = "dplp"},
                {.name = "tipd", .expr = "tipd"},
                {.name = "tampon", .expr = "tampon"}},
       .joins = {{"tran", "tr", "fetr,fldo,nrdo"},
                 {"ctran", "ctr", "fetr,fldo,nrdo"},
                 {"FTRAN", "ftr", "fetr,fldo,nrdo"},
                 {"tran_rx", "xt", "fetr,fldo,nrdo"}},
       .columns = {{.field = "dflag", .noupdate = true},
                   {.field = "fetr", .casesens = true},
                   {.field = "fldo", .casesens = true}}},

      // tran: lines of stock documents.
      {.name = "tran",
       .templ = "sttr",
       .alias = "tr",
       .engine = Engine::InnoDB,
       .fields = kTranFields,
       .tags = kTranTags,
       .columns = kTranColumns},

      // tran_tsi: the receiving halves of transfers, on the server only.
      {.name = "tran_tsi",
       .templ = "sttr",
       .alias = "tri",
       .engine = Engine::InnoDB,
       .fields = kTranFields,
       .tags = kTranTags,
       .columns = kTranColumns,
       .numbered_in_key = true},

      // ctran: order lines.
      {.name = "ctran",
       .templ = "stCtr",
       .alias = "ctr",
       .engine = Engine::InnoDB,
       .fields = {{"artnr N(8.0), cant N(11.3), dflag L(1.0), fetr C({kind}), fldo C(2.0),"
                   " nrdo N(7.0), prel L(1.0), prva N(14.4), redu N(5.1), sold N(12.3),"
                   " tva N(2.0), No I(4.0)"},
                  {"user C(10.0)", When::tranuser}},
       .tags = {{.name = "&nk", .expr = "&k1"},
                {.name = "fetr", .expr = "fetr"},
                {.name = "&tnk", .expr = "&tk+str(No,4)", .primary = true},
                {.name = "ffnn", .expr = "left(fetr,2)+fldo+str(nrdo,7)+str(no,4)"},
                {.name = "na", .expr = "str(nrdo,7)+str(artnr,8)"}},
       .columns = {{.field = "dflag", .noupdate = true}}},

      // ctrana: which client and supplier orders settle which document line.
      {.name = "ctrana",
       .templ = "stCtra",
       .engine = Engine::InnoDB,
       .fields = {{"fetr C({kind}), nrdo N(7.0), artnr N(8.0), cant N(11.3), nrda N(7.0),"
                   " no I(4.0), fldo C(2.0), nrcf N(7.0)"}},
       .tags = {{.name = "ffnn",
                 .expr = "left(fetr,2)+fldo+str(nrdo,7)+str(nrda,7)+str(nrcf,7)+str(no,7)",
                 .primary = true,
                 .when = When::server},
                {.name = "ffnn",
                 .expr = "left(fetr,2)+fldo+str(nrdo,7)+str(no,4)",
                 .primary = true,
                 .when = When::local},
                {.name = "na", .expr = "str(nrda,7)+str(artnr,8)"},
                {.name = "nna", .expr = "str(nrda,7)+str(nrcf,7)+str(artnr,8)"}}},

      // cstoc: ordered quantities per client order, supplier order, status and article.
      {.name = "cstoc",
       .templ = "stCst",
       .engine = Engine::InnoDB,
       .fields = {{"artnr N(8.0), nrdo N(7.0), nrcf N(7.0), status C(1.0), stoc N(11.3)"}},
       .tags = {{.name = "nnsa", .expr = "str(nrdo,7)+str(nrcf,7)+status+str(artnr,8)"},
                {.name = "status", .expr = "str(artnr,8)+status"}}},

      // FTRAN: supplier-order lines in currency.
      {.name = "FTRAN",
       .templ = "sttrf",
       .alias = "ftr",
       .engine = Engine::InnoDB,
       .fields = {{"artnr N(8.0), cant N(11.3), dflag L(1.0), fetr C({kind}), fldo C(2.0),"
                   " nrdo N(7.0), pret N(13.5), redu N(5.1), tlivr D(8.0), tlivr1 D(8.0),"
                   " descr C(40.0), No I(4.0)"},
                  {"user C(10.0)", When::tranuser}},
       .tags = {{.name = "&tnk", .expr = "&tk+str(No,4)", .primary = true},
                {.name = "&nk", .expr = "&k1"}},
       .columns = {{.field = "dflag", .noupdate = true}}},

      // tran_rx: import document lines.
      {.name = "tran_rx",
       .alias = "xt",
       .engine = Engine::InnoDB,
       .fields = {{"fetr C(2.0), fldo C(2.0), nrdo N(7.0), artnr N(8.0), cant N(11.3),"
                   " pret N(14.7), trno I(4.0), No I(4.0)"},
                  {"user C(10.0)", When::tranuser}},
       .tags = {{.name = "&tnk", .expr = "&tk+str(No,4)", .primary = true},
                {.name = "trno", .expr = "trno"}}},

      // fisdrx: costs of one import document.
      {.name = "fisdrx",
       .alias = "xf",
       .engine = Engine::InnoDB,
       .fields = {{"nrdo N(7.0), txvam N(10.2), tsport N(10.2), txserv N(10.2),"
                   " ovrin N(10.2), total N(10.2)"}},
       .tags = {{.name = "nrdo", .expr = "nrdo", .primary = true}},
       .joins = {{"fisdoc", "fd", "nrdo"}},
       .columns = {{.field = "txvam", .null = true},
                   {.field = "tsport", .null = true},
                   {.field = "txserv", .null = true},
                   {.field = "ovrin", .null = true},
                   {.field = "total", .null = true}}},

      // fdfc: delivery client and certificate number written on a document.
      {.name = "fdfc",
       .alias = "fcf",
       .engine = Engine::InnoDB,
       .fields = {{"fetr C(2.0), fldo C(2.0), nrdo N(7.0), clivr C(30.0), cert C(15.0),"
                   " ah L(1.0)"}},
       .tags = {{.name = "&tnk", .expr = "&tk", .primary = true}},
       .joins = kToHeader,
       .columns = {{.field = "fetr", .casesens = true}, {.field = "fldo", .casesens = true}}},

      // clivr: delivery-client names.
      {.name = "clivr",
       .alias = "lv",
       .engine = Engine::MyISAM,
       .small = true,
       .fields = {{"clivr C(30.0)"}},
       .tags = {{.name = "clivr", .expr = "clivr", .primary = true}}},

      // certx: certificate numbers.
      {.name = "certx",
       .alias = "ct",
       .engine = Engine::MyISAM,
       .small = true,
       .fields = {{"cert C(15.0)"}},
       .tags = {{.name = "cert", .expr = "cert", .primary = true}}},

      // tr: a document line together with its header's fields.
      {.name = "tr",
       .templ = "sttf",
       .engine = Engine::MyISAM,
       .fields = {{"artnr N(8.0), cant N(11.3), data D(8.0), dest N(5.0), dflag L(1.0),"
                   " disc N(7.3), dtdp D(8.0), dtpl D(8.0), fetr C(3.0), fldo C(2.0),"
                   " flpl C(2.0), ix L(1.0), lp N(5.0), nota C(69.0), nrdo N(7.0),"
                   " nrdp N(10.0), nrpl N(10.0), prel L(1.0), prun N({prun}), prva N(14.4),"
                   " redu N(5.1), sold N(12.3), srpl C(5.0), supl N(14.2), surs N(5.0),"
                   " td C(2.0), tl C(2.0), tva N(2.0), tvai N(2.0), vali L(1.0), no I(4.0),"
                   " lot C({lotwi})"},
                  {"prvp N(14.4)", When::variant_ia}}},

      // fistot: totals per document saved for the transfer to accounting.
      {.name = "fistot",
       .templ = "stft",
       .engine = Engine::MyISAM,
       .fields = kTotalsFields,
       .tags = {{.name = "&tnk", .expr = "&tk", .primary = true},
                {.name = "dflag", .expr = "dflag"}},
       .columns = kTotalsColumns},

      // TSFERTOT: totals per transfer document.
      {.name = "TSFERTOT",
       .templ = "stft",
       .engine = Engine::MyISAM,
       .fields = kTotalsFields,
       .tags = {{.name = "&tnk", .expr = "&tk", .primary = true}}},

      // ftco: totals per document of the accounting transfer.
      {.name = "ftco",
       .templ = "stft",
       .engine = Engine::MyISAM,
       .fields = kTotalsFields,
       .tags = {{.name = "&tnk", .expr = "&tk"},
                {.name = "&tnk1", .expr = "&tk1", .primary = true}},
       .columns = kTotalsColumns},

      // CONSTOT: totals per consumption document.
      {.name = "CONSTOT",
       .templ = "stct",
       .engine = Engine::MyISAM,
       .fields = {{"data D(8.0), dest N(5.0), dflag L(1.0), fetr C(2.0), fldo C(2.0),"
                   " lp N(5.0), nota C(40.0), nrdo N(7.0), sumt N(14.3)"}},
       .tags = {{.name = "&tnk", .expr = "&tk"}}},

      // arhi: one row per archived month.
      {.name = "arhi",
       .templ = "stah",
       .engine = Engine::MyISAM,
       .small = true,
       .fields = {{"co N(11.1), kst N(11.1), mo N(2.0), re N(11.1), st N(11.1),"
                   " trin N(11.1), trout N(11.1), tsin N(11.1), tsout N(11.1), ukst N(11.1),"
                   " va N(11.1), ye N(4.0)"}}},
  };
  // Returned by reference: table_groups keeps the address of this vector, and table pointers found
  // through it stay valid because the vector is constant and lives until the program ends.
  return tables;
}

}  // namespace sql

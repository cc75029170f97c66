// The tables of the warehouse terminals (picking of sale invoices: mg1; preparation of client
// delivery notes: mg3; reception check of external receipts: mg4; their line logs, document
// states, pallets and reasons) and of the handheld scanners (documents, lines, devices).
//
// Each table has a server alias of its own: a query that names two of them (scanner documents
// with their lines, a picking line with its preparation twin) needs two distinct aliases in
// its FROM clause, and a field looked up by alias must find one table.
#include "data/sql/data_model/table_groups.h"

namespace sql {

namespace {

// mg1tr and mg3tr: picking and preparation lines.
std::vector<FieldGroup> line_fields() {
  return {{"artnr n(8.0), cant n(11.3), lp n(5.0), nrdo n(7.0), prun n({prun}), tl c(2), "
           "No i(4), no_ i(4), hn i(4), pnr i(4), ok l(1), motiv c(2), lok l(1), lot c({lotwi})"},
          {"prvp n(14.4)", When::variant_ia}};
}

// The logs copy the line fields (the line number as a plain integer) and add the log's own.
std::vector<FieldGroup> line_log_fields() {
  return {{"artnr n(8.0), cant n(11.3), lp n(5.0), nrdo n(7.0), prun n({prun}), tl c(2), "
           "no i(4), no_ i(4), hn i(4), pnr i(4), ok l(1), motiv c(2), lok l(1), lot c({lotwi})"},
          {"prvp n(14.4)", When::variant_ia},
          {"Rn i(4), rnfd i(4), time t(8), op c(1), nrdo1 i(4)"}};
}

// mg1fd and mg3fd: a document's state on the terminal.
constexpr std::string_view kDocStateFields =
    "nrdo n(7.0), maguser c(10), sessioncod c(7), estart t(8), echeck t(8), estop t(8), "
    "status c(1), log c(80), magok l(1), faok l(1), pchok l(1), pchuser c(10), ambalat c(1)";

std::vector<TagDef> line_tags() {
  return {{.name = "&nk", .expr = "&k"},
          {.name = "hn", .expr = "hn"},
          {.name = "&tnk", .expr = "str(nrdo,7)+str(No,4)", .primary = true}};
}

std::vector<ColumnDef> line_columns() {
  return {{.field = "no_", .null = true},
          {.field = "hn", .null = true},
          {.field = "pnr", .null = true, .dvalue = "0"},
          {.field = "ok", .null = true},
          {.field = "motiv", .null = true, .dvalue = "''"}};
}

std::vector<TagDef> log_tags() {
  return {{.name = "rn", .expr = "Rn", .primary = true},
          {.name = "&tnk", .expr = "str(nrdo1,7)+str(no,7)+str(rnfd,7)"},
          {.name = "op", .expr = "op"}};
}

// A logged line keeps the values of the line, nulls included: every column that accepts null
// in the line accepts it in the log, or the copy of such a line would be refused.
std::vector<ColumnDef> log_columns() {
  return {{.field = "no_", .null = true},
          {.field = "hn", .null = true},
          {.field = "pnr", .null = true, .dvalue = "0"},
          {.field = "ok", .null = true},
          {.field = "motiv", .null = true, .dvalue = "''"},
          {.field = "time", .null = true, .dvalue = "CURRENT_TIMESTAMP", .sftype = "timestamp"},
          {.field = "op", .dvalue = "'r'"}};
}

std::vector<ColumnDef> doc_state_columns() {
  return {{.field = "maguser", .null = true},
          {.field = "pchuser", .null = true},
          {.field = "sessioncod", .null = true},
          {.field = "estart", .null = true},
          {.field = "echeck", .null = true},
          {.field = "estop", .null = true},
          {.field = "status", .null = true, .dvalue = "''"},
          {.field = "log", .null = true, .dvalue = "''"},
          {.field = "magok", .null = true, .dvalue = "0"},
          {.field = "pchok", .null = true, .dvalue = "0"},
          {.field = "ambalat", .null = true, .dvalue = "''"},
          {.field = "faok", .null = true, .dvalue = "0"}};
}

const std::vector<TableDef>& defs() {
  static const std::vector<TableDef> tables = {
      // mg1tr: lines of the picking terminal (sale invoices)
      {.name = "mg1tr",
       .templ = "sttr",
       .alias = "mt",
       .engine = Engine::InnoDB,
       .when = When::surubdb,
       .fields = line_fields(),
       .tags = line_tags(),
       .joins = {{.to = "tran", .to_alias = "tr", .columns = "nrdo=nrdo,no_=no"}},
       .columns = line_columns()},
      // mg3tr: lines of the delivery-preparation terminal (client delivery notes)
      {.name = "mg3tr",
       .templ = "sttr",
       .alias = "mt3",
       .when = When::surubdb,
       .fields = line_fields(),
       .tags = line_tags(),
       .joins = {{.to = "tran", .to_alias = "tr", .columns = "nrdo=nrdo,no_=no"}},
       .columns = line_columns()},
      // mg4tr: lines of the reception-check terminal (external receipts)
      {.name = "mg4tr",
       .templ = "sttr",
       .alias = "mt4",
       .when = When::surubdb,
       .fields = {{"artnr n(8.0), cant n(11.3), lp n(5.0), nrdo n(7.0), prun n({prun}), "
                   "tl c(2), No i(4), no_ i(4), hn i(4), ok l(1), motiv c(2), lok l(1), "
                   "cutie n(5.0), codbar c(17), maguser c(10), sessioncod c(7), lot c({lotwi})"},
                  {"prvp n(14.4)", When::variant_ia}},
       .tags = line_tags(),
       .joins = {{.to = "tran_rx", .to_alias = "xt", .columns = "nrdo=nrdo,no=no"}},
       .columns = {{.field = "no_", .null = true},
                   {.field = "hn", .null = true},
                   {.field = "ok", .null = true, .dvalue = "0"},
                   {.field = "motiv", .null = true, .dvalue = "''"},
                   {.field = "sessioncod", .null = true, .dvalue = "''"}}},
      // mg1tr_log: change log of mg1tr lines
      {.name = "mg1tr_log",
       .alias = "ml",
       .engine = Engine::InnoDB,
       .when = When::surubdb,
       .fields = line_log_fields(),
       .tags = log_tags(),
       .joins = {{.to = "tran", .to_alias = "tr", .columns = "nrdo1=nrdo,no_=no"}},
       .columns = log_columns()},
      // mg3tr_log: change log of mg3tr lines
      {.name = "mg3tr_log",
       .alias = "ml3",
       .when = When::surubdb,
       .fields = line_log_fields(),
       .tags = log_tags(),
       .joins = {{.to = "tran", .to_alias = "tr", .columns = "nrdo1=nrdo,no_=no"}},
       .columns = log_columns()},
      // mg4tr_log: change log of mg4tr lines; its bar code is as wide as the line's and its
      // ok accepts null as the line's does, so a logged line keeps its values
      {.name = "mg4tr_log",
       .alias = "ml4",
       .when = When::surubdb,
       .fields = {{"artnr n(8.0), cant n(11.3), lp n(5.0), nrdo n(7.0), prun n({prun}), "
                   "tl c(2), no i(4), no_ i(4), hn i(4), ok l(1), motiv c(2), lok l(1), "
                   "cutie n(5.0), codbar c(17), maguser c(10), sessioncod c(7), lot c({lotwi})"},
                  {"prvp n(14.4)", When::variant_ia},
                  {"Rn i(4), rnfd i(4), time t(8), op c(1), nrdo1 i(4)"}},
       .tags = log_tags(),
       .joins = {{.to = "tran", .to_alias = "tr", .columns = "nrdo1=nrdo,no_=no"}},
       .columns =
           {{.field = "no_", .null = true},
            {.field = "hn", .null = true},
            {.field = "motiv", .null = true, .dvalue = "''"},
            {.field = "sessioncod", .null = true, .dvalue = "''"},
            {.field = "time", .null = true, .dvalue = "CURRENT_TIMESTAMP", .sftype = "timestamp"},
            {.field = "ok", .null = true, .dvalue = "0"},
            {.field = "op", .dvalue = "'r'"}}},
      // mg1fd: state of a sale invoice on the picking terminal
      {.name = "mg1fd",
       .alias = "mf",
       .engine = Engine::InnoDB,
       .when = When::surubdb,
       .fields = {{kDocStateFields}},
       .tags = {{.name = "faok", .expr = "faok"},
                {.name = "status", .expr = "status"},
                {.name = "nrdo", .expr = "nrdo", .primary = true}},
       .joins = {{.to = "fisdoc", .to_alias = "fd", .columns = "nrdo"}},
       .columns = doc_state_columns()},
      // mg3fd: state of a delivery note on the preparation terminal
      {.name = "mg3fd",
       .alias = "mf3",
       .when = When::surubdb,
       .fields = {{kDocStateFields}},
       .tags = {{.name = "faok", .expr = "faok"},
                {.name = "status", .expr = "status"},
                {.name = "nrdo", .expr = "nrdo", .primary = true}},
       .joins = {{.to = "fisdoc", .to_alias = "fd", .columns = "nrdo"}},
       .columns = doc_state_columns()},
      // mg4fd: state of an external receipt on the reception check, per document and user
      {.name = "mg4fd",
       .alias = "mf4",
       .when = When::surubdb,
       .fields = {{"nrdo n(7.0), maguser c(10), sessioncod c(7), estart t(8), echeck t(8), "
                   "estop t(8), status c(1), log c(80), magok l(1), faok l(1)"}},
       .tags = {{.name = "faok", .expr = "faok"},
                {.name = "status", .expr = "status"},
                {.name = "nu", .expr = "str(nrdo,7)+maguser", .primary = true}},
       .joins = {{.to = "fisdoc", .to_alias = "fd", .columns = "nrdo"}},
       .columns = {{.field = "estart", .null = true},
                   {.field = "echeck", .null = true},
                   {.field = "estop", .null = true},
                   {.field = "status", .null = true, .dvalue = "''"},
                   {.field = "log", .null = true, .dvalue = "''"},
                   {.field = "magok", .null = true, .dvalue = "0"},
                   {.field = "faok", .null = true, .dvalue = "0"},
                   {.field = "sessioncod", .dvalue = "''"}}},
      // paleti: pallets of a document with their masses and kind
      {.name = "paleti",
       .alias = "pl",
       .when = When::surubdb,
       .fields = {{"nrdo n(7.0), nr i(4), masap n(9.2), masa n(9.3), masar n(9.2), tip c(1)"}},
       .tags = {{.name = "nn", .expr = "str(nrdo,7)+str(nr,4)", .primary = true}},
       .columns = {{.field = "masap", .null = true, .dvalue = "0.00"},
                   {.field = "masa", .null = true, .dvalue = "0.000"},
                   {.field = "masar", .null = true, .dvalue = "0.00"},
                   {.field = "tip", .null = true, .dvalue = "''"},
                   {.field = "nrdo", .dvalue = "0"},
                   {.field = "nr", .dvalue = "0"}}},
      // mgmotiv: reason codes of the terminals
      {.name = "mgmotiv",
       .alias = "mv",
       .small = true,
       .when = When::surubdb,
       .fields = {{"COD c(1), descr c(30)"}},
       .tags = {{.name = "cod", .expr = "cod", .primary = true}},
       .columns = {{.field = "cod", .dvalue = "''"}, {.field = "descr", .dvalue = "''"}}},
      // mscfd: documents of the handheld scanners
      {.name = "mscfd",
       .alias = "sfd",
       .engine = Engine::InnoDB,
       .when = When::mobilscan,
       .fields = {{"dtime t, uid i(4), did i(4), nrdo i(4), fetr c(2), ok l(1), stime t, "
                   "ft c(2), fd c(2), nd n(7.0), eby c(20), msg c(20), ah l(1)"}},
       // Two primary tags: the server's primary key comes from the first.
       .tags = {{.name = "nrdo", .expr = "Nrdo", .primary = true},
                {.name = "ah", .expr = "ah", .primary = true}},
       .columns = {{.field = "uid", .null = true},
                   {.field = "did", .null = true},
                   {.field = "fetr", .null = true},
                   {.field = "ft", .null = true},
                   {.field = "fd", .null = true},
                   {.field = "nd", .null = true},
                   {.field = "eby", .null = true},
                   {.field = "msg", .null = true},
                   {.field = "ah", .null = true},
                   {.field = "dtime", .dvalue = "'0000-00-00 00:00:00'", .sftype = "timestamp"},
                   {.field = "stime", .dvalue = "CURRENT_TIMESTAMP", .sftype = "timestamp"}}},
      // msctr: lines scanned by the handheld scanners; tran.sdrn points to Rn
      {.name = "msctr",
       .alias = "str",
       .engine = Engine::InnoDB,
       .when = When::mobilscan,
       .fields = {{"nrdo i(4), codbar c(17), artnr n(8.0), cant n(11.3), Rn i(4), pasiv l(1)"}},
       .tags = {{.name = "nrdo", .expr = "nrdo"}},
       .columns = {{.field = "rn", .pkey = true}}},
      // mscanners: the handheld scanners
      {.name = "mscanners",
       .alias = "d",
       .small = true,
       .when = When::mobilscan,
       .fields = {{"Id i(4), descr c(80)"}},
       .columns = {{.field = "id", .pkey = true}}},
  };
  return tables;
}

}  // namespace

const std::vector<TableDef>& terminal_tables() { return defs(); }

}  // namespace sql

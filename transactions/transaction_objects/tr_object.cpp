/*
 * Builds the column table of a document kind by appending and deleting rows in a fixed sequence.
 * Init stores the context and the kind flags, then runs commonfields, kind_rows and commonfields2,
 * which read that shared state and write through fillarray and delrow. It next picks the lines
 * table and its join, and last lets the view maker work on the finished object, which may replace
 * the join through set_server_query. chform uses only the kind code left by Init.
 */
#include "transactions/transaction_objects/tr_object.h"

#include <algorithm>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace trans {

namespace {

// A text shorter than the prefix gives false, and an empty prefix matches any text.
bool begins_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

// Until Init runs, the join is on `tran`, so lines_table() already has an answer.
tr::tr() : cjoin_(*sql::CJoin::make("tran", "tr")) {}

void tr::fillarray(std::string_view alias, std::string_view field, std::string_view caption,
                   int width, bool writable, std::string_view valid, std::string_view when) {
  std::string stored(alias);
  // Rows are stored under the new name, so on the SQL back end delrow finds an article row only as
  // `fismat`.
  if (issqs_ && rt::ascii_iequal(stored, "fma")) stored = "fismat";
  a_.fillarray({std::move(stored), std::string(field), std::string(caption), width, writable,
                std::string(valid), std::string(when)},
               {}, {});
}

bool tr::delrow(std::string_view alias, std::string_view field) { return a_.delrow(alias, field); }

// Letter case matters: a receipt kind on the SQL back end has both "TVAi" (width 15) and "tvai"
// (width 30) over the same field. The pointer leads into the table, so do not keep it across a
// change of the rows or another Init.
const grid::ColumnRow* tr::column(std::string_view caption) const {
  for (const grid::ColumnRow& r : a_.rows()) {
    if (r.caption == caption) return &r;
  }
  return nullptr;
}

// Replaces the join chosen by Init, so lines_table() follows whatever table the new join names.
void tr::set_server_query(std::string cflds, sql::CJoin cjoin, std::vector<std::string> logicals) {
  cflds_ = std::move(cflds);
  cjoin_ = std::move(cjoin);
  logicals_ = std::move(logicals);
}

// Reads flags_, ctx_ and issqs_, so Init sets these first. It appends 13 rows, some of which
// kind_rows removes again.
void tr::commonfields() {
  const bool receipt = flags_.fere || flags_.ferp || flags_.feti;
  fillarray("fisdoc", "data", "Data", 88);
  fillarray(flags_.ferx ? "fisdoc" : "", "fetr", "fetr", 25);
  fillarray("", "fldo", "Doc", 25);
  fillarray("fisdoc", "tipd", "plaja", 25);
  fillarray("", "nrdo", "NrDoc", 65);
  fillarray("fma", "dema", "Denumire articol", 150);
  fillarray("fma", "cath", "Caracteristici", 50);
  fillarray("fma", "cutie", "Cutie", 30);
  fillarray("", "cant", "Cantitate", 70, ctx_.ulevel == 1 && issqs_);
  fillarray("fma", "unma", "UM", 30);
  fillarray("", "prun", "PretGest", 75);
  // Only the caption changes, the field stays prva: variant "ab" with a receipt kind gives
  // "PretIn", and "ab" with another kind gives "PretVa".
  fillarray("", "prva", begins_with(ctx_.pvar, "a") && receipt ? "PretIn" : "PretVa", 75);
  fillarray("lpk", "lopa", "LocPas", 25);
}

// The same eight rows serve two sets of tables, mg1 and mg3; the caller passes the header, lines
// and log aliases.
void tr::picking_rows(std::string_view fd, std::string_view lines, std::string_view log) {
  fillarray(fd, "magok", "magok", 15);
  fillarray(fd, "faok", "faok", 15, ctx_.ulevel == 1, ".");
  fillarray(lines, "ok", "ok", 15);
  fillarray(log, "motiv", "motiv", 10);
  fillarray(fd, "status", "status", 10);
  fillarray(fd, "log", "log", 15);
  fillarray(fd, "maguser", "maguser", 15);
  fillarray(log, "hn", "hn", 15);
}

// The first matching branch wins, so the order of the tests counts. It must run after
// commonfields, whose rows it deletes: fecc drops prun and lopa from the 13 and adds three,
// leaving 14.
void tr::kind_rows() {
  // Level 0, the default of the context, is outside the range, so those columns stay read-only for
  // it.
  const bool levels13 = ctx_.ulevel >= 1 && ctx_.ulevel <= 3;
  const bool level1 = ctx_.ulevel == 1;
  if (flags_.fere || flags_.ferp) {
    fillarray("fur", "denu", "Furnizor", 100);
    fillarray("", "tvai", "TVAi", 15);
    fillarray("fisdoc", "nrdp", "NrDocPri", 100);
    fillarray("fisdoc", "dtdp", "DtDocPri", 100);
    if (begins_with(ctx_.pvar, "a")) fillarray("", "tva", "TVA", 15);
  } else if (flags_.feva || flags_.fevr) {
    fillarray("cli", "denu", "Client", 100);
    if (ctx_.mag1) picking_rows("mg1fd", "mg1tr", "mg1tr_log");
    fillarray("cli", "trase", "Assist", 20);
    fillarray("fisdoc", "ndel", "NDelegat", 100);
    fillarray("fisdoc", "tdel", "TDel", 30);
    fillarray("", "tva", "TVA", 15);
    fillarray("", "redu", "Redu", 15);
  } else if (begins_with(fetr_, "ts")) {
    // The field cell holds an expression instead of a name: with fisdoc.td 'c' it yields
    // clid.denu, otherwise lopad.lopa. The bracketed text fills the alias cell, and a delrow would
    // have to give both cells exactly.
    fillarray("<xdest.la>", "iif(fisdoc.td='c',clid.denu,lopad.lopa)", "La", 100);
    if (issqs_) fillarray("", "tva", "TVA", 15);
  } else if (flags_.feti) {
    fillarray("<xsurs.dela>", "iif(fisdoc.td='f',fur.denu,lopae.lopa)", "Dela", 100);
    if (issqs_) fillarray("", "tva", "TVA", 15);
  } else if (flags_.feto) {
    if (issqs_) fillarray("", "tva", "TVA", 15);
    fillarray("<pdest.la>", "iif(fisdoc.td='c',cli.denu,lopae.lopa)", "La", 100);
    if (ctx_.mag1) picking_rows("mg3fd", "mg3tr", "mg3tr_log");
  } else if (flags_.feco) {
    delrow("", "prva");
    fillarray("scoco", "denu", "Scop_Consum", 100);
  } else if (flags_.fecc) {
    delrow("", "prun");
    delrow("lpk", "lopa");
    fillarray("<xcli.denu>", "iif(fisdoc.td='s','PENTRU STOC',cli.denu)", "Client", 100);
    fillarray("<xcli.trase>", "cli.trase", "Assist", 20);
    fillarray("", "tva", "TVA", 15);
  } else if (flags_.fecf || flags_.fefc) {
    // Both kinds lose four common rows, leaving nine, and share the next two; the block below adds
    // more for fefc alone.
    delrow("", "prun");
    delrow("", "prva");
    delrow("lpk", "lopa");
    delrow("fisdoc", "tipd");
    fillarray("fma", "dema1", "den_alternativa", 100, levels13, ".");
    fillarray("fur", "denu", "Furnizor", 100);
    if (flags_.fefc) {
      delrow("", "prva");  // already gone: changes nothing
      fillarray("", "pret", "pret", 30, levels13);
      fillarray("", "tlivr", "t_livr", 50, levels13);
      fillarray("", "descr", "descriere", 100, levels13);
      fillarray("fisdoc", "dcurs", "dcurs", 100, level1);
      fillarray("", "tlivr1", "tlivr1", 50, levels13);
      fillarray("fisdoc", "dvta", "dvta", 100, level1);
      fillarray("fdfc", "clivr", "clivr", 100, levels13);
      fillarray("fdfc", "cert", "cert", 100, levels13);
      fillarray("", "artnr", "cod", 100);
    }
  } else if (flags_.ferx) {
    delrow("", "prun");
    delrow("", "prva");
    delrow("lpk", "lopa");
    delrow("fisdoc", "tipd");
    fillarray("", "pret", "pret", 30, levels13);
    fillarray("fur", "denu", "Furnizor", 100);
    fillarray("fma", "dema1", "den_alternativa", 100, levels13, ".");
    fillarray("fisdoc", "dcurs", "dcurs", 100, level1);
    fillarray("fisdoc", "dvta", "dvta", 100, level1);
    fillarray("fisdrx", "txvam", "txvam", 100);
    fillarray("fisdrx", "tsport", "tsport", 100);
    fillarray("fisdrx", "txserv", "txserv", 100);
    // Field and caption differ here: column() finds this row by "ortam", delrow by "ovrin".
    fillarray("fisdrx", "ovrin", "ortam", 100);
    fillarray("fisdrx", "total", "total", 100);
    fillarray("", "artnr", "cod", 100);
  }
}

void tr::commonfields2() {
  const bool order_kind = flags_.fecc || flags_.fecf || flags_.fefc || flags_.ferx;
  fillarray("fisdoc", "nota", "Nota", 40);
  // The limit does not fall below 1, so a level 1 user can write this column even when sch_vali is
  // not listed (0). With sch_vali at 3, levels 2 and 3 can as well.
  fillarray("fisdoc", "vali", "Validat", 30, ctx_.ulevel <= std::max(1, ctx_.sch_vali_level), ".");
  fillarray("fisdoc", "listat", "Listat", 30, true, ".");
  fillarray("fisdoc", "docuser", "docUser", 30);
  // Offered only when the open table has the field, so the grid is not given a column without a
  // source.
  if (ctx_.tran_user) fillarray("", "user", "user", 20);
  if (ctx_.codart) fillarray("fma", "codart", "Codart", 30);
  if (ctx_.fisdoc_datacreat) {
    fillarray("fisdoc", "datacreat", "Data crearii", 40);
    fillarray("fisdoc", "datamodif", "Data modif", 40);
  }
  if (issqs_) {
    fillarray("", "artnr", "artnr", 30);
    if (!order_kind) {
      fillarray("", "tl", "tl", 30);
      fillarray("", "lp", "lp", 30);
      fillarray("", "tvai", "tvai", 30);
    }
    // The destination of these kinds is (or may be) a client.
    if (ft_tip_cl(fetr_) || ft_tip_cl1(fetr_, "c")) fillarray("fisdoc", "dest", "dest", 30);
    if (ft_tip_in(fetr_) || flags_.fecf || flags_.fefc || flags_.ferx) {
      fillarray("fisdoc", "surs", "surs", 30);
    }
    fillarray("", "no", "no", 30);
    // feva already received its redu row in kind_rows.
    if (!(flags_.feva || flags_.ferx)) fillarray("", "redu", "redu", 30);
    for (const char* f : {"masa", "bax", "palet", "volum", "dema1", "tverde"}) {
      // The field name doubles as the caption, and as this runs only on the SQL back end the rows
      // are stored under `fismat`.
      fillarray("fma", f, f, 30);
    }
  }
  fillarray("fma", "codbar", "codbar", 30);
}

rt::Status tr::Init(std::string_view kind, const TrContext& context, TrViewMaker* views) {
  ctx_ = context;
  // Clearing the results of an earlier call lets the same object be initialised again without
  // keeping old rows or fields.
  a_ = {};
  cflds_.clear();
  logicals_.clear();
  ectran_ = eftran_ = etranrx_ = false;
  // Has to precede the row builders, since fillarray consults it for each alias.
  issqs_ = context.issqs;
  fetr_ = lib::trimmed(kind);
  flags_ = setfex(fetr_);

  commonfields();
  kind_rows();
  commonfields2();
  if (fetr_ == "re" || fetr_ == "va") {
    fillarray("fisdoc", "codcv", "TipDoc", 22);
    fillarray("fisdoc", "dplp", "Term.pl", 40);
  }
  ectran_ = flags_.fecc || flags_.fecf || flags_.feac;
  eftran_ = flags_.fefc;
  etranrx_ = flags_.ferx;
  // True when the lines are in `tran`; the lot and prvp columns are added for those kinds only.
  const bool own_lines = !(ectran_ || eftran_ || etranrx_);
  if (context.islot && own_lines) fillarray("", "lot", "Lot", 75);
  if (lib::trimmed(context.pvar) == "ia" && own_lines) fillarray("", "prvp", "prvp", 75);

  const char* lines = ectran_ ? "ctran" : eftran_ ? "ftran" : etranrx_ ? "tran_rx" : "tran";
  // Set before chkdbc so that the maker receives an object with its lines table known. For
  // example, ferx gives `tran_rx` under the alias xt, and a kind with none of the three switches
  // gives `tran` under tr.
  cjoin_ = *sql::CJoin::make(lines, etranrx_ ? "xt" : "tr");
  // If the maker fails, its status is returned but the column table is already complete.
  return chkdbc(views);
}

rt::Status tr::chkdbc(TrViewMaker* views) {
  if (!issqs_ || views == nullptr) return {};
  return views->trchkdbc(*this);
}

void tr::chform(HeaderPages& host) const {
  const std::string code = fetr_ == "vr" ? std::string("va") : fetr_;
  const std::vector<std::string> captions = host.page_captions();
  for (size_t i = 0; i < captions.size(); ++i) {
    // The match is case-sensitive, and an empty kind code matches the first caption.
    if (begins_with(captions[i], code)) {
      // Pages count from 1 and the vector from 0, so a match at index 0 activates page 1.
      host.activate_page(i + 1);
      break;
    }
  }
  host.refresh();
}

// Blanks are not trimmed: "ts a" becomes "ts_a", and a trailing blank becomes a trailing "_".
std::string tr_view_name(std::string_view kind) {
  std::string name(kind);
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

}  // namespace trans

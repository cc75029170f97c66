/*
 * Opens and closes whole groups of tables and links them with relations, so that moving in one
 * table positions the others. Tables are opened through TableOpeners first and related afterwards
 * by alias; the first error ends a set and leaves open what was opened before it. etr builds the
 * base set from trfd and fmst, and ocde adds or removes the tables of one document kind on top of
 * it. For some kinds ectran, eftran or etranrx put another file under the alias tran, and their
 * flags decide what line_table answers. Most of the work is done under KeepSelected, so callers
 * get their selected area back.
 */
#include "data/table_opening/table_sets.h"

#include <filesystem>

#include "lib/values/text_helpers.h"
#include "runtime/os/environment.h"
#include "runtime/os/file_ops.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"

namespace data {
namespace {

// The key of an order line as the ffnn tag of ctran and ctrana holds it.
constexpr std::string_view kFfnn = "left(fetr,2)+fldo+str(nrdo,7)+str(no,4)";
// Sought in lpk by its order ci. The number is padded to five places: lp 12 adds "   12" after tl.
constexpr std::string_view kLpk = "tl+str(lp,5)";
constexpr std::string_view kNotDf = "!df";

using rt::KeepSelected;

// Leaves the calling method with the failed status, so cleanup placed after a TRY is skipped on an
// error. The do/while makes it one statement, which lets it follow an if without braces.
#define TRY(expr)                               \
  do {                                          \
    if (rt::Status s_ = (expr); !s_) return s_; \
  } while (0)

std::string kind_of(std::string_view ft) { return rt::ascii_lower(lib::trimmed(ft)); }

}  // namespace

std::string TableSetSwitches::variant() const { return rt::ascii_lower(lib::trimmed(pvar)); }

// Outer blanks are trimmed before the inner ones are replaced, so " a b " gives "a_b" and not
// "_a_b_".
std::string line_view_name(std::string_view detr) {
  std::string v = lib::trimmed(detr);
  for (char& c : v)
    if (c == ' ') c = '_';
  return v;
}

TableSets::TableSets(rt::Session& session, TableOpeners& openers, lib::Messages& messages,
                     TableSetSwitches sw)
    : session_(session), openers_(openers), messages_(messages), sw_(std::move(sw)) {}

// The flags are asked in a fixed order and the first one set wins. ectran(3) opens ctran beside
// tran and leaves its flag false, so the answer there is still "tran".
std::string TableSets::line_table() const {
  if (ectran_) return "ctran";
  if (eftran_) return "ftran";
  if (etranrx_) return "tran_rx";
  return "tran";
}

rt::Status TableSets::open(std::string_view db, std::string_view al, std::string_view od,
                           std::string_view option, std::string_view filter) {
  auto r = openers_.dcu(db, al, od, option);
  if (!r) return r.error();
  if (!filter.empty()) {
    rt::WorkArea* a = session_.area(al);
    if (!a) return rt::Error(rt::err::kAliasNotFound, "Alias " + std::string(al) + " is not found");
    TRY(a->set_filter(filter));
  }
  return rt::Status::ok();
}

rt::Status TableSets::pcu_open(std::string_view db, std::string_view al, std::string_view od) {
  auto r = openers_.pcug(db, al, od);
  if (!r) return r.error();
  return rt::Status::ok();
}

rt::Status TableSets::root_open(std::string_view db, std::string_view od) {
  auto r = openers_.rootpcu(db, od);
  if (!r) return r.error();
  return rt::Status::ok();
}

// The parent has to be open already. For the duplicate test the target is compared without regard
// to case but the expression letter for letter, so the same key spelled differently is added as a
// second relation.
rt::Status TableSets::rel(std::string_view parent, std::string_view expr, std::string_view target,
                          bool additive) {
  rt::WorkArea* p = session_.area(parent);
  if (!p)
    return rt::Error(rt::err::kAliasNotFound, "Alias " + std::string(parent) + " is not found");
  if (additive) {
    // An opener that reused the alias keeps the relations it had: none is set twice.
    for (const rt::Relation& r : p->relations())
      if (rt::ascii_iequal(r.target, target) && r.expression == expr) return rt::Status::ok();
  }
  return p->set_relation(expr, target, additive);
}

void TableSets::close(std::string_view list) { openers_.closeif(list); }

// Tells which file stands behind the alias tran, by the file name without folder or extension: a
// path ending in CTRAN.DBF matches "ctran". The closing steps use it to close tran when it holds a
// borrowed table and to leave the plain one open. False when tran is not open.
bool TableSets::tran_is(std::string_view table) const {
  rt::WorkArea* a = session_.area("tran");
  if (!a) return false;
  return rt::ascii_iequal(std::filesystem::path(a->dbf()).stem().string(), table);
}

// Brings the stored deal in line with the condition: a header with fetr "re" and fldo "DA" whose
// deal is false is counted and becomes true. Counting first means the table is written only when
// some record differs. els and emn reach this through dfur without opening fisdoc themselves, so a
// closed fisdoc is no error.
rt::Status TableSets::ig_repair() {
  rt::WorkArea* h = session_.area("fisdoc");
  if (!h) return rt::Status::ok();
  messages_.ww(1, "Verificare date..");
  const std::string cond = "fetr = \"re\" and fldo = \"DA\"";
  auto wrong = h->count(rt::Scope::where("deal <> (" + cond + ")"));
  if (!wrong) return wrong.error();
  if (*wrong > 0) {
    messages_.ww(1, "Reparare date..");
    TRY(h->replace_expr({{"deal", cond}}, rt::Scope::all()));
  }
  messages_.ww(0);
  return h->go_top();
}

// The alias dfur stands on fisdoc in variant "ig" and on fur otherwise. Both are opened by the
// order dcod, so the callers relate into dfur the same way in either case.
rt::Status TableSets::dfur() {
  if (sw_.variant() == "ig") {
    TRY(ig_repair());
    return open("fisdoc", "dfur", "dcod");
  }
  return open("fur", "dfur", "dcod");
}

rt::Status TableSets::trfd() {
  KeepSelected keep(session_);
  TRY(open("tran", "tran", sw_.tnk));
  TRY(open("fismat", "fma", "artnr"));
  if (sw_.ebkod) {
    TRY(open("bkod", "bkoda", "ca", {}, kNotDf));
    // The key joins a session variable, five wide, with artnr, eight wide: ccod 12 and artnr 345
    // seek "   12     345". The widths have to match the keys of the order ca.
    TRY(rel("fma", "str(m.ccod,5)+str(artnr,8)", "bkoda"));
  }
  if (sw_.efukod) {
    TRY(open("fukod", "fukoda", "fa", {}, kNotDf));
    TRY(rel("fma", "str(m.fucod,5)+str(artnr,8)", "fukoda"));
  }
  TRY(open("lopa", "lopa", "lp"));
  TRY(open("cli", "dcli", "dcod"));
  if (sw_.rets()) TRY(open("fur", "sfur", "codi"));
  TRY(open("fisdoc", "fisdoc", sw_.tnk, "/supd"));
  // Comes after fisdoc is open, because in variant "ig" dfur repairs that table and then opens it
  // a second time.
  TRY(dfur());
  TRY(open("lpk", "lpk", "ci"));
  // sw_.tk is worked out on the line and sought in the order sw_.tnk of fisdoc, so the two
  // switches must describe the same key.
  TRY(rel("tran", sw_.tk, "fisdoc"));
  TRY(rel("tran", "artnr", "fma"));
  TRY(rel("tran", kLpk, "lpk"));
  if (sw_.rets()) TRY(rel("tran", "lp", "sfur"));
  return rt::Status::ok();
}

rt::Status TableSets::fmst() {
  KeepSelected keep(session_);
  TRY(open("fismat", "fmdc", "dc", "/supd"));
  const bool surub = sw_.surubdb || (sw_.issqs && sw_.vzini_surubdb);
  if (surub) {
    TRY(open("surub", "surub", "artnr"));
    TRY(rel("fmdc", "artnr", "surub"));
  }
  if (sw_.codbarsdb) TRY(open("codbars", "codbars", "artnr", "/supd", "artnr > 0"));
  TRY(open("lopa", "lopa", "lp"));
  TRY(open("lopa", "fmlopa", "lp"));
  TRY(dfur());
  TRY(open("cli", "dcli", "dcod"));
  TRY(open("lpk", "lpk", "ci"));
  // The same table under two aliases with the same key from fmdc. stoc goes into the skip list, so
  // moving through fmdc visits every matching stoc record; stnoskip is left out and stays on the
  // first match.
  TRY(open("stoc", "stnoskip", sw_.nk));
  TRY(open("stoc", "stoc", sw_.nk));
  TRY(rel("stoc", "lp", "lopa"));
  TRY(rel("stoc", "lp", "dfur"));
  TRY(rel("stoc", "lp", "dcli"));
  TRY(rel("stoc", kLpk, "lpk"));
  if (sw_.rets()) {
    if (!session_.used("sfur")) TRY(open("fur", "sfur", "codi"));
    TRY(rel("stoc", "lp", "sfur"));
  }
  TRY(rel("fmdc", sw_.k1, "stoc"));
  TRY(rel("fmdc", "fmlp", "fmlopa"));
  TRY(rel("fmdc", sw_.k1, "stnoskip"));
  session_.area("fmdc")->set_skip(session_.used("surub") ? "stoc,surub" : "stoc");
  if (sw_.ebkod) {
    TRY(open("bkod", "bkod", "ca", {}, kNotDf));
    TRY(rel("fmdc", "str(m.ccod,5)+str(artnr,8)", "bkod"));
  }
  if (sw_.efukod) {
    TRY(open("fukod", "fukod", "fa", {}, kNotDf));
    TRY(rel("fmdc", "str(m.fucod,5)+str(artnr,8)", "fukod"));
  }
  return rt::Status::ok();
}

rt::Status TableSets::etr() {
  KeepSelected keep(session_);
  TRY(trfd());
  TRY(pcu_open("confdrs", "confdrs"));
  TRY(fmst());
  TRY(open("valuta", "valuta", "valuta"));
  TRY(open("grdic", "grdic", "cod"));
  TRY(open("tr", "tr"));
  return rt::Status::ok();
}

// Decides whether fmdc steps through all its stoc records or shows one row each. Kinds tr, rer and
// vr switch the stepping off; variant "ik" adds cc, and the other variants add va when faserv is
// set and lotwi is above 8, so 9 switches it off and 8 does not. fmst has to have opened fmdc,
// otherwise nothing happens.
rt::Status TableSets::fmdc_skip(std::string_view ft) {
  rt::WorkArea* f = session_.area("fmdc");
  if (!f) return rt::Status::ok();
  const std::string k = kind_of(ft);
  bool none = k == "tr" || k == "rer" || k == "vr";
  if (sw_.variant() == "ik")
    none = none || k == "cc";
  else
    none = none || (k == "va" && sw_.faserv && sw_.lotwi > 8);
  f->set_skip(none ? "" : session_.used("surub") ? "stoc,surub" : "stoc");
  return rt::Status::ok();
}

// Moves from kind ft1 to kind ft2. The old kind is closed first because kinds share aliases:
// closing "re" after opening "rx" would take away the fur that "rx" needs. An empty ft1 means
// there is nothing to close. The status is carried along instead of using TRY, so the wait message
// is taken down after a failure too.
rt::Status TableSets::chetr(std::string_view ft1, std::string_view ft2) {
  KeepSelected keep(session_);
  messages_.ww(1, "Asteptati va rog..(chetr)");
  rt::Status s;
  if (sw_.istrx && trx_) s = trx_->check(openers_, dbtr_);
  if (s && !lib::trimmed(ft1).empty()) s = ocde(ft1, 0);
  if (s) s = ocde(ft2, 1);
  if (s) s = fmdc_skip(ft2);
  messages_.ww(0);
  return s;
}

// Puts the plain table back under tran after a kind that borrowed the alias. The relations went
// away with the closed area and are set again, into aliases that trfd opened. With issqs set, ocde
// did not close tran, so there is nothing to restore.
rt::Status TableSets::reopen_tran(bool with_sfur) {
  if (sw_.issqs) return rt::Status::ok();
  TRY(open("tran", "tran", sw_.tnk));
  TRY(rel("tran", sw_.tk, "fisdoc"));
  TRY(rel("tran", "artnr", "fma"));
  TRY(rel("tran", "lp", "lopa"));
  TRY(rel("tran", "lp", "dfur"));
  TRY(rel("tran", "lp", "dcli"));
  TRY(rel("tran", kLpk, "lpk"));
  if (with_sfur && session_.used("sfur")) TRY(rel("tran", "lp", "sfur"));
  return rt::Status::ok();
}

// trann is closed even when no adapter is set, so lines of an earlier kind do not stay open.
// Without a detr callback the kind itself gives the view name.
rt::Status TableSets::line_adapter(std::string_view ft) {
  if (session_.used("trann")) (void)session_.close("trann");
  if (!adapter_.transaction_form || !adapter_.open) return rt::Status::ok();
  const std::string detr = adapter_.detr ? adapter_.detr(ft) : std::string(ft);
  return adapter_.open(line_view_name(detr), adapter_.reind);
}

rt::Status TableSets::clsd(bool opening) {
  if (!opening) {
    close("clsd");
    return rt::Status::ok();
  }
  auto dp = openers_.dcu("clsd", "clsd", "codi", "/supd");
  if (!dp) {
    if (dp.error().number != rt::err::kFileNotFound) return dp.error();
    // A data folder without the balance table gets it before it is opened.
    rt::WorkArea* any = session_.area("fisdoc");
    if (!any) any = session_.area("tran");
    if (!any) return dp.error();
    const std::string folder = std::filesystem::path(any->dbf()).parent_path().string() + "/";
    const int keep = session_.selected();
    auto made = session_.create_table(folder + "clsd.dbf",
                                      {{"codi", 'N', 8},
                                       {"uscadent", 'D', 8},
                                       {"t_doc", 'N', 11, 2},
                                       {"t_inca", 'N', 11, 2},
                                       {"t_sold", 'N', 11, 2},
                                       {"ntrsfrt", 'N', 11, 2},
                                       {"detsold", 'M'}},
                                      "clsd");
    if (!made) return made.error();
    rt::cdx::TagSpec tag;
    tag.tag = "codi";
    tag.expression = "codi";
    TRY((*made)->index_on(tag));
    // The created table is closed and opened again through dcu, so that it goes through the same
    // opener as an existing one. The tag had to be built before, since dcu asks for the order
    // codi.
    session_.close((*made)->number());
    (void)session_.select(keep);
    dp = openers_.dcu("clsd", "clsd", "codi", "/supd");
    if (!dp) return dp.error();
  }
  return rel("cli", "codi", "clsd");
}

// Any nonzero a opens the tables of the kind, 0 closes them. The opening branches relate from
// fisdoc, so the base set has to be open. An unknown kind opens nothing and still resets ectran_
// and balance_.
rt::Status TableSets::ocde(std::string_view ft, int a) {
  KeepSelected keep(session_);
  ectran_ = false;
  const bool local = !sw_.issqs;
  const bool opening = a != 0;
  if (sw_.issqs && opening) TRY(line_adapter(ft));
  const std::string k = kind_of(ft);
  if (k == "rx") {
    if (opening) {
      // etranrx puts tran_rx under the alias tran, so the alias is freed first. On closing,
      // etranrx(0) frees it again before reopen_tran takes it back; fc, cf and cc follow the same
      // pattern.
      if (local) close("tran");
      TRY(etranrx(1));
      TRY(open("fur", "fur", "codi"));
      TRY(open("fisdrx", "fisdrx", "nrdo", "/supd"));
      TRY(rel("fisdoc", "surs", "fur"));
      TRY(rel("fisdoc", "nrdo", "fisdrx"));
    } else {
      TRY(etranrx(0));
      TRY(reopen_tran());
      close("fisdrx,fur");
    }
  } else if (k == "fc") {
    if (opening) {
      if (local) close("tran");
      TRY(eftran(1));
      TRY(open("fur", "fur", "codi"));
      if (sw_.furextended) {
        TRY(open("pcontac1", "pcontac1", "codi"));
        TRY(open("vizite1", "vizite1", "codi"));
        TRY(open("fdfc", "fdfc", "ffn", "/supd"));
        TRY(open("certx", "certx", "cert"));
        TRY(open("clivr", "clivr", "clivr"));
      }
      TRY(rel("fisdoc", "surs", "fur"));
      if (session_.used("fdfc")) TRY(rel("fisdoc", sw_.tk, "fdfc"));
    } else {
      TRY(eftran(0));
      TRY(reopen_tran());
      close("pcontac1,vizite1,fdfc,certx,clivr,fur");
    }
  } else if (k == "re" || k == "rp") {
    if (opening) {
      // Arrangement 3 leaves tran where it is, so this kind neither closes it here nor calls
      // reopen_tran on closing.
      TRY(ectran(3));
      TRY(open("cstoc", "cstoc", "nnsa"));
      TRY(open("fur", "fur", "codi"));
      if (sw_.furextended) {
        TRY(open("pcontac1", "pcontac1", "codi"));
        TRY(open("vizite1", "vizite1", "codi"));
      }
      TRY(root_open("codcv", "codcv"));
      TRY(rel("fisdoc", "surs", "fur"));
    } else {
      TRY(ectran(0));
      close("pcontac1,vizite1,fur,cstoc,codcv");
    }
  } else if (k == "va" || k == "vr") {
    if (opening) {
      if (sw_.hastampon) TRY(open("lopae", "lopae", "lp"));
      TRY(open("pred", "pred", "cg", {}, kNotDf));
      TRY(open("pcontact", "pcontact", "codi"));
      TRY(open("delegat", "delegat", "ndel", "/supd"));
      TRY(open("vizite", "vizite", "data"));
      TRY(open("cli", "cli", "codi"));
      // agenti is opened twice because two fields look into it: acod of fisdoc moves fdag and acod
      // of cli moves agenti, and the two may stand on different records.
      TRY(open("agenti", "fdag", "cod"));
      TRY(open("agenti", "agenti", "cod"));
      TRY(root_open("codcv", "codcv"));
      TRY(rel("cli", "acod", "agenti"));
      TRY(rel("fisdoc", "dest", "cli"));
      TRY(rel("fisdoc", "acod", "fdag"));
    } else {
      if (sw_.hastampon) close("lopae");
      close("codcv,cli,agenti,fdag,pred,pcontact,delegat,vizite,tichet");
    }
  } else if (k == "cf_" || k == "cf") {
    if (opening) {
      if (local) close("tran");
      TRY(ectran(k == "cf" ? 1 : 2));
      TRY(open("fur", "fur", "codi"));
      TRY(open("cstoc", "cstoc", "nnsa"));
      // Passing false replaces the relations fisdoc had instead of adding to them, so a relation
      // set on fisdoc before this line would be lost.
      TRY(rel("fisdoc", "surs", "fur", false));
    } else {
      TRY(ectran(0));
      TRY(reopen_tran());
      close("fur,cstoc");
    }
  } else if (k == "cc") {
    if (opening) {
      if (local) close("tran");
      TRY(ectran(1));
      TRY(open("pcontact", "pcontact", "codi"));
      TRY(open("vizite", "vizite", "codi"));
      TRY(open("pred", "pred", "cg", {}, kNotDf));
      TRY(open("cli", "cli", "codi"));
      TRY(open("agenti", "fdag", "cod"));
      TRY(open("agenti", "agenti", "cod"));
      TRY(open("cstoc", "cstoc", "nnsa"));
      TRY(rel("cli", "acod", "agenti"));
      TRY(rel("fisdoc", "dest", "cli"));
      TRY(rel("fisdoc", "acod", "fdag"));
    } else {
      TRY(ectran(0));
      TRY(reopen_tran(sw_.rets()));
      close("cli,agenti,fdag,pred,pcontact,vizite,cstoc");
    }
  } else if (k == "to") {
    if (opening) {
      TRY(open("pcontact", "pcontact", "codi"));
      TRY(open("delegat", "delegat", "ndel", "/supd"));
      TRY(open("vizite", "vizite", "codi"));
      TRY(open("pred", "pred", "cg", {}, kNotDf));
      TRY(open("cli", "cli", "codi"));
      TRY(open("agenti", "agenti", "cod"));
      TRY(open("lopae", "lopae", "lp"));
      TRY(rel("cli", "acod", "agenti"));
      TRY(rel("fisdoc", "dest", "lopae"));
      TRY(rel("fisdoc", "dest", "cli"));
    } else {
      close("agenti,lopae,cli,pred,pcontact,delegat,vizite");
    }
  } else if (k == "co") {
    if (opening) {
      TRY(open("scoco", "scoco", "codi"));
      TRY(rel("fisdoc", "dest", "scoco"));
    } else {
      close("scoco");
    }
  } else if (k == "ti") {
    if (opening) {
      TRY(open("delegat", "delegat", "ndel", "/supd"));
      TRY(open("lopae", "lopae", "lp"));
      TRY(open("fur", "fur", "codi"));
      TRY(rel("fisdoc", "surs", "lopae"));
      TRY(rel("fisdoc", "surs", "fur"));
    } else {
      close("fur,lopae,delegat");
    }
  } else if (k == "ts" || k == "tr") {
    if (opening) {
      TRY(open("pcontact", "pcontact", "codi"));
      TRY(open("delegat", "delegat", "ndel", "/supd"));
      TRY(open("vizite", "vizite", "codi"));
      TRY(open("pred", "pred", "cg", {}, kNotDf));
      TRY(open("lopa", "lopad", "lp"));
      TRY(open("cli", "clid", "dcod"));
      TRY(rel("fisdoc", "dest", "lopad"));
      TRY(rel("fisdoc", "dest", "clid"));
    } else {
      close("lopad,clid,pred,pcontact,delegat,vizite");
    }
  }
  // Runs after the branches because clsd relates from cli, which va, cc and to have just opened.
  if ((k == "va" || k == "cc" || k == "to") && sw_.vfclsd > 1) {
    TRY(clsd(opening));
  } else {
    balance_ = BalanceVars{};
  }
  return rt::Status::ok();
}

// 1 puts ctran under the alias tran with ctrana following it, 2 puts ctrana there with ctran
// following, 3 opens both under their own names beside tran, and 0 undoes these. With issqs set
// the flag alone changes and no table is opened.
rt::Status TableSets::ectran(int a) {
  KeepSelected keep(session_);
  if (sw_.issqs) {
    ectran_ = a == 1 || a == 2;
    return rt::Status::ok();
  }
  switch (a) {
    case 0:
      // After arrangement 3 tran still holds the plain table and must stay open, since the closing
      // of re and rp does not reopen it.
      if (tran_is("ctrana") || tran_is("ctran")) close("tran");
      close("ctrana,ctran");
      ectran_ = false;
      break;
    case 1:
      TRY(open("ctrana", "ctrana", "ffnn"));
      TRY(open("ctran", "tran", sw_.tnk));
      TRY(rel("tran", sw_.tk, "fisdoc"));
      TRY(rel("tran", "artnr", "fma"));
      // With fetr "va", fldo "DA", nrdo 123 and no 4 the line seeks "vaDA    123   4" in ctrana.
      // The padding has to match the keys of ffnn.
      TRY(rel("tran", kFfnn, "ctrana"));
      ectran_ = true;
      break;
    case 2:
      TRY(open("ctran", "ctran", "ffnn"));
      TRY(rel("ctran", sw_.tk, "fisdoc"));
      TRY(rel("ctran", "artnr", "fma"));
      TRY(open("ctrana", "tran", "ffnn"));
      TRY(rel("tran", kFfnn, "ctran"));
      ectran_ = true;
      break;
    case 3:
      TRY(open("ctrana", "ctrana", "ffnn"));
      TRY(open("ctran", "ctran", sw_.tnk));
      TRY(rel("ctran", sw_.tk, "fisdoc"));
      TRY(rel("ctran", "artnr", "fma"));
      TRY(rel("ctran", kFfnn, "ctrana"));
      ectran_ = false;
      break;
    default:
      break;
  }
  return rt::Status::ok();
}

rt::Status TableSets::eftran(int a) {
  KeepSelected keep(session_);
  if (sw_.issqs) {
    eftran_ = a == 1;
    return rt::Status::ok();
  }
  if (a == 0) {
    if (tran_is("ftran")) close("tran");
    close("ftran");
    eftran_ = false;
  } else if (a == 1) {
    TRY(open("ftran", "tran", sw_.tnk));
    TRY(rel("tran", sw_.tk, "fisdoc"));
    TRY(rel("tran", "artnr", "fma"));
    eftran_ = true;
  }
  return rt::Status::ok();
}

rt::Status TableSets::etranrx(int a) {
  KeepSelected keep(session_);
  if (sw_.issqs) {
    etranrx_ = a == 1;
    return rt::Status::ok();
  }
  if (a == 0) {
    if (tran_is("tran_rx")) close("tran");
    close("tran_rx");
    etranrx_ = false;
  } else if (a == 1) {
    // The import lines' table of the data model has no tag fn (kind and number): without it
    // they go by their document key, which reaches their header the same way.
    TRY(open("tran_rx", "tran"));
    rt::WorkArea* rx = session_.area("tran");
    bool fn = false;
    for (const std::string& tag : rx->tags()) fn = fn || rt::ascii_iequal(tag, "fn");
    // Order and relation key hang on the same test and must change together. With fn, a line of
    // kind "rx" and number 123 seeks "rx    123"; without it the line uses sw_.tnk and sw_.tk as
    // plain tran does.
    TRY(rx->set_order(fn ? "fn" : sw_.tnk));
    TRY(rel("tran", fn ? "fetr+str(nrdo,7)" : sw_.tk, "fisdoc"));
    TRY(rel("tran", "artnr", "fma"));
    etranrx_ = true;
  }
  return rt::Status::ok();
}

rt::Status TableSets::elc() {
  KeepSelected keep(session_);
  const std::string v = sw_.variant();
  if (v == "im" || v == "ik") {
    // These go to the second data set under the aliases mtran and mfma, so they do not collide
    // with the fma opened below.
    auto t = openers_.mdcu("tran", "tran");
    if (!t) return t.error();
    auto f = openers_.mdcu("fismat", "fma");
    if (!f) return f.error();
  }
  for (const char* t : {"lopa", "cli", "fur", "grdic", "fismat"}) TRY(open(t, t));
  TRY(open("fismat", "fma"));
  TRY(open("lpk", "lpk"));
  TRY(open("stoc", "stoc"));
  TRY(pcu_open("doc", "doc"));
  return rt::Status::ok();
}

rt::Status TableSets::els(int time) {
  KeepSelected keep(session_);
  TRY(open("valuta", "valuta", "valuta"));
  // Three aliases on one table, because vvta, avta and v1vta of the same fma record may each need
  // a different valuta record at once.
  TRY(open("valuta", "valuta1", "valuta"));
  TRY(open("valuta", "avaluta", "valuta"));
  TRY(open("intrfac", "intrfac"));
  TRY(open("unma", "unma", "unma"));
  TRY(open("grdic", "grdic", "cod"));
  TRY(open("fismat", "fma", "artnr"));
  TRY(rel("fma", "vvta", "valuta"));
  TRY(rel("fma", "avta", "avaluta"));
  TRY(rel("fma", "v1vta", "valuta1"));
  TRY(open("lopa", "lopa", "lp"));
  TRY(dfur());
  TRY(open("fur", "sfur", "codi"));
  TRY(open("cli", "dcli", "dcod"));
  // The other file is opened under the same alias stoc and by the same order, so the relations
  // below serve both cases.
  if (time == -1 && !sw_.issqs) {
    auto r = openers_.gcu("stocx", "stoc", sw_.nk, sw_.stocx_folder);
    if (!r) return r.error();
  } else {
    TRY(open("stoc", "stoc", sw_.nk));
  }
  TRY(rel("stoc", "lp", "lopa"));
  TRY(rel("stoc", "artnr", "fma"));
  TRY(rel("stoc", "lp", "dfur"));
  TRY(rel("stoc", "lp", "dcli"));
  TRY(rel("stoc", sw_.rets() ? "lp" : "ultf", "sfur"));
  TRY(rel("fma", "grup", "grdic"));
  // Without the release, keep would select the earlier area again on return and undo the selection
  // of stoc that callers of els get.
  keep.release();
  return session_.select("stoc");
}

rt::Status TableSets::emn() {
  KeepSelected keep(session_);
  TRY(open("valuta", "valuta", "valuta"));
  TRY(open("valuta", "valuta1", "valuta"));
  TRY(open("valuta", "avaluta", "valuta"));
  TRY(open("intrfac", "intrfac"));
  TRY(open("unma", "unma", "unma"));
  TRY(open("grdic", "grdic", "cod"));
  TRY(open("fismat", "fmdc", "dc"));
  if (sw_.surubdb) {
    TRY(open("surub", "surub", "artnr"));
    TRY(rel("fmdc", "artnr", "surub"));
  }
  TRY(open("fismat", "fma", "artnr"));
  TRY(open("lopa", "lopa", "lp"));
  TRY(open("lopa", "fmlopa", "lp"));
  TRY(open("fur", "fur", "codi"));
  TRY(dfur());
  if (sw_.rets()) TRY(open("fur", "sfur", "codi"));
  TRY(open("cli", "dcli", "dcod"));
  TRY(open("stoc", "stoc", sw_.nk));
  TRY(rel("stoc", "lp", "lopa"));
  TRY(rel("stoc", "artnr", "fma"));
  TRY(rel("stoc", "lp", "dcli"));
  TRY(rel("stoc", "lp", "dfur"));
  if (sw_.rets()) TRY(rel("stoc", "lp", "sfur"));
  TRY(open("tran", "tran", sw_.nk));
  TRY(open("ctran", "tran_", sw_.nk));
  TRY(rel("fmdc", sw_.k1, "stoc"));
  TRY(rel("fmdc", "grup", "grdic"));
  TRY(rel("fmdc", "fmlp", "fmlopa"));
  session_.area("fmdc")->set_skip(session_.used("surub") ? "stoc,surub" : "stoc");
  return rt::Status::ok();
}

// Closes fma and returns its area number for emn1, or 0 when it was not open. Closing it also ends
// the relation from stoc, which is why emn1 sets that again. Both end with fmdc selected.
rt::Result<int> TableSets::emn0() {
  int wa = 0;
  if (rt::WorkArea* f = session_.area("fma")) {
    wa = f->number();
    session_.close(wa);
  }
  if (rt::Status s = session_.select("fmdc"); !s) return s.error();
  return wa;
}

rt::Status TableSets::emn1(int wa) {
  if (wa > 0) TRY(session_.select(wa));
  auto r = openers_.dcu("fismat", "fma", "artnr");
  if (!r) return r.error();
  TRY(rel("stoc", "artnr", "fma"));
  return session_.select("fmdc");
}

rt::Status TableSets::sttr() {
  KeepSelected keep(session_);
  TRY(emn());
  TRY(open("lopa", "lopad", "lp"));
  TRY(open("lopa", "lopas", "lp"));
  TRY(pcu_open("fetr", "fetr", "cdetr"));
  TRY(open("scoco", "scoco", "codi"));
  TRY(open("lopae", "lopaed", "lp"));
  TRY(open("lopae", "lopaes", "lp"));
  TRY(open("cli", "cli", "codi"));
  TRY(open("cli", "tdcli", "dcod"));
  TRY(open("kstoc", "kstoc", sw_.nk));
  TRY(open("fisdoc", "fisdoc", sw_.tnk));
  TRY(open("lpk", "lpk", "ci"));
  for (const char* t : {"cli", "tdcli", "lopad", "lopaed", "scoco"}) TRY(rel("fisdoc", "dest", t));
  for (const char* t : {"fur", "lopas", "lopaes"}) TRY(rel("fisdoc", "surs", t));
  TRY(rel("tran", sw_.tk, "fisdoc"));
  TRY(rel("tran", "left(fetr,2)", "fetr"));
  // The line index by stock key and header date, in the current folder.
  const std::string idx = rt::os::current_folder() + "/fisai.cdx";
  rt::WorkArea* tran = session_.area("tran");
  const std::string v = sw_.variant();
  bool rebuild = true;
  if (v == "im" || v == "ik") {
    const std::string data = std::filesystem::path(tran->dbf()).parent_path().string() + "/";
    // The question is put only when the index is at least as new as tran.dbf; only the answer
    // kNuda_Da keeps the file. Variants other than im and ik rebuild without asking.
    rebuild = !fisai_fresh(idx, data + "tran.dbf") ||
              messages_.nuda("Fisierele index par a fi valide. Continuati fara reindexare ?") !=
                  lib::kNuda_Da;
  }
  if (rebuild) {
    messages_.ww(1, "Indexare..");
    std::error_code ec;
    std::filesystem::remove(idx, ec);
    // Both arms of the iif give eight characters, so the keys keep one length: a header dated 1
    // May 2020 adds "20200501", a line without a header adds eight blanks and sorts before the
    // dated lines of its stock key.
    rt::cdx::TagSpec spec;
    spec.tag = "fisai";
    // The header's date as the relation into fisdoc finds it: the key of each line seeks its
    // header while the index is built, as the relation would position it.
    spec.expression = sw_.k + "+iif(seek(" + sw_.tk + ",\"fisdoc\",\"" + sw_.tnk +
                      "\"),dtos(fisdoc.data),space(8))";
    spec.of_file = idx;
    rt::Status built = tran->index_on(spec);
    messages_.ww(0);
    TRY(built);
  } else {
    TRY(tran->set_index_additive(idx));
    TRY(tran->set_order("fisai"));
  }
  // Set after the index is in place, because the relation seeks in the order tran then has. The
  // keys of fisai begin with sw_.k, and that leading part alone is sought.
  TRY(rel("stoc", sw_.k, "tran"));
  TRY(rel("stoc", sw_.k, "kstoc"));
  TRY(rel("stoc", kLpk, "lpk"));
  return rt::Status::ok();
}

bool fisai_fresh(const std::string& index_file, const std::string& table_file) {
  if (!rt::os::file_exists(index_file) || !rt::os::file_exists(table_file)) return false;
  std::error_code ec;
  const auto i = std::filesystem::last_write_time(index_file, ec);
  if (ec) return false;
  const auto t = std::filesystem::last_write_time(table_file, ec);
  if (ec) return false;
  // Equal times count as fresh. A missing file or a time that cannot be read has already given
  // false, which makes sttr rebuild.
  return i >= t;
}

}  // namespace data

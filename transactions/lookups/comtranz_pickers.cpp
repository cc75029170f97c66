/*
 * Runs the lookup routines of the document window, each a pair of functions found by name in one
 * table. The first builds a key from the document, the line or the screen, and position() selects
 * the table and lands on that key; once the user has chosen, the second copies the current row
 * back into that state. What links the two is the work area left current, so the closing step has
 * to run while the chosen row still is. run_picker runs either a single step or the whole pick,
 * and after a whole pick it puts order and filter back.
 */
#include "transactions/lookups/comtranz_pickers.h"

#include <array>

#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/document/kinds.h"

namespace trans {
namespace {

std::string rtrim(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

std::string upper_trim(std::string_view s) { return rt::ascii_upper(rtrim(s)); }

// A field of the current row: text right-trimmed, numbers exact; a field the table lacks
// reads as blank, as the views of the server give only the columns they select.
std::string text_of(rt::WorkArea& a, std::string_view field) {
  if (!a.field_index(field)) return {};
  auto v = a.value(field);
  if (!v || v->is_null() || !v->is_text()) return {};
  return rtrim(v->text());
}

// Zero stands for a missing field, a null or a field that is not a number, so a caller cannot tell
// these from a stored 0.
rt::Decimal number_of(rt::WorkArea& a, std::string_view field) {
  if (!a.field_index(field)) return 0;
  auto v = a.value(field);
  if (!v || v->is_null() || !v->is_number()) return 0;
  return v->number();
}

// A logical field; the server's result sets may bring it as a number (0 or 1).
bool logical_of(rt::WorkArea& a, std::string_view field) {
  if (!a.field_index(field)) return false;
  auto v = a.value(field);
  if (!v || v->is_null()) return false;
  if (v->type() == rt::Type::Logical) return v->logical();
  return v->is_number() && v->number() != rt::Decimal(0);
}

// What a routine positions: its table, the order and the key to seek; a table without the tag
// is positioned by walking it for the first row whose field, upper-cased, begins with the key.
struct Seek {
  std::string alias;
  std::string tag;
  std::string key;
  std::string field;  // the field the tag orders by (for the walk)
  // The key is then a number written as text; it is parsed before use, and the walk compares it
  // for equality, not as a prefix.
  bool numeric = false;
};

rt::Result<rt::WorkArea*> open_area(PickerContext& c, const std::string& alias) {
  rt::WorkArea* a = c.session.area(alias);
  if (!a) return rt::Error(rt::err::kAliasNotFound, "Tabela " + alias + " nu este deschisa");
  return a;
}

// Clears the order and goes through the rows without a tag. An empty text key matches the first
// row, and when nothing matches the area is left on its first row rather than at its end, unlike
// the ordered seek, which stops at the nearest following key.
rt::Status walk_to(rt::WorkArea& a, const Seek& s) {
  if (auto top = a.set_order(""); !top) return top;
  rt::Status st = a.go_top();
  if (!st) return st;
  const rt::Decimal number = rt::Decimal::parse(s.key).value_or(0);
  while (!a.eof()) {
    const bool hit = s.numeric ? number_of(a, s.field) == number
                               : upper_trim(text_of(a, s.field)).starts_with(s.key);
    if (hit) return {};
    if (auto k = a.skip(1); !k) return k;
  }
  return a.go_top();
}

// Selects the table, orders it and lands on the key or the nearest row after it.
rt::Status position(PickerContext& c, const Seek& s) {
  auto a = open_area(c, s.alias);
  if (!a) return a.status();
  if (auto sel = c.session.select(s.alias); !sel) return sel;
  const auto tags = (*a)->tags();
  bool has_tag = false;
  for (const auto& t : tags) has_tag = has_tag || rt::ascii_iequal(t, s.tag);
  if (!has_tag) return walk_to(**a, s);
  if (auto o = (*a)->set_order(s.tag); !o) return o;
  // With near on, a miss stops at the next higher key instead of the end, and with exact off a
  // partial key matches: "POP" lands on "POPA". Both belong to the session, so they are put back
  // before the result is looked at, also when the seek failed.
  rt::Settings& set = c.session.settings();
  const bool near = set.near, exact = set.exact;
  set.near = true;
  set.exact = false;
  rt::Value key = s.numeric ? rt::Value::numeric(rt::Decimal::parse(s.key).value_or(0))
                            : rt::Value::character(s.key);
  auto found = (*a)->seek(key);
  set.near = near;
  set.exact = exact;
  return found.status();
}

// The row a lookup closed on: the current row of the selected work area when that is the
// routine's table or a lookup's query cursor (`_<form>`) holding the routine's `field`, else
// of the routine's table; nullptr when it stands at its end.
rt::Result<rt::WorkArea*> current_row(PickerContext& c, const std::string& alias,
                                      std::string_view field) {
  rt::WorkArea* a = c.session.current();
  const bool usable = a && (rt::ascii_iequal(a->alias(), alias) ||
                            (a->alias().starts_with("_") && a->field_index(field)));
  if (!usable) {
    auto opened = open_area(c, alias);
    if (!opened) return opened;
    a = *opened;
  }
  if (a->eof() || a->reccount() == 0) return static_cast<rt::WorkArea*>(nullptr);
  return a;
}

ClientFields client_of(PickerContext& c, rt::WorkArea& cli) {
  ClientFields f;
  f.codi = number_of(cli, "codi");
  f.den = text_of(cli, "denu");
  f.gpret = number_of(cli, "gpret").to_string();
  f.tred = text_of(cli, "tred");
  f.tplata = number_of(cli, "tplata");
  f.acod = number_of(cli, "acod");
  f.disc = number_of(cli, "disc");
  f.stva = number_of(cli, "stva");
  f.blocat = logical_of(cli, "blocat");
  // The balance is looked up just for vfclsd above 1. It stays unset when the balance table is not
  // open, cannot be ordered by codi or has no row for the client, so an unset balance is not the
  // same as a zero one.
  if (c.state.doc.vfclsd > rt::Decimal(1)) {
    if (rt::WorkArea* sd = c.session.area(c.settings.aliases.clsd)) {
      rt::KeepSelected keep(c.session);
      const std::string order = sd->order();
      if (sd->set_order("codi")) {
        auto hit = sd->seek(rt::Value::numeric(f.codi));
        if (hit && *hit) {
          f.balance = ClientFields::Balance{number_of(*sd, "soldl"), number_of(*sd, "t_doc"),
                                            number_of(*sd, "t_inca"), number_of(*sd, "t_sold")};
        }
        (void)sd->set_order(order);
      }
    }
  }
  return f;
}

// The common part of the three client picks. The document type hook runs after rdclflds, and only
// when tvainc is set and a hook is given.
void take_client(PickerContext& c, rt::WorkArea& cli) {
  const ClientFields f = client_of(c, cli);
  rdclflds(c.state, 1, f, c.settings.client);
  if (c.settings.tvainc && c.settings.client_doc_type) c.settings.client_doc_type(c.state, f.stva);
}

// The routines.
struct Routine {
  std::string_view name;
  std::string_view title;   // the browse of the whole pick
  std::string_view layout;  // its saved browse layout
  // Only builds the key; the moving is left to position(), so run_picker can call it just to learn
  // the alias.
  Seek (*seek)(PickerContext&, int arg);
  rt::Status (*take)(PickerContext&, int arg);  // the closing step
};

const PickerAliases& al(PickerContext& c) { return c.settings.aliases; }

// Runs f on the chosen row. With no row to take it returns success without calling f, so the
// document keeps its values. The field must be one that a lookup's query cursor carries, as its
// presence is what makes such a cursor acceptable.
template <class F>
rt::Status with_row(PickerContext& c, const std::string& alias, std::string_view field, F f) {
  auto a = current_row(c, alias, field);
  if (!a) return a.status();
  if (!*a) return {};
  f(**a);
  return {};
}

Seek seek_client(PickerContext& c, int arg) {
  if (arg == 1) return {al(c).cli, "codf", upper_trim(c.screen.codf()), "codf"};
  return {al(c).cli, "denu", upper_trim(c.state.doc.bene), "denu"};
}
// The name is sought from bene but the chosen one is stored in lopae, after the client's terms
// have been taken. The page's fiscal code follows the row, so a later pick by code starts from
// this client.
rt::Status take_bksoabl2(PickerContext& c, int) {
  return with_row(c, al(c).cli, "denu", [&](rt::WorkArea& a) {
    take_client(c, a);
    c.state.doc.lopae = text_of(a, "denu");
    c.screen.set_codf(text_of(a, "codf"));
  });
}

Seek seek_bksoabl1(PickerContext& c, int) {
  return {al(c).cli, "denu", upper_trim(c.state.doc.lopae), "denu"};
}
rt::Status take_bksoabl1(PickerContext& c, int) {
  return with_row(c, al(c).cli, "denu", [&](rt::WorkArea& a) {
    take_client(c, a);
    c.state.doc.lopae = text_of(a, "denu");
  });
}

Seek seek_dbksoabl(PickerContext& c, int) {
  // The tag is named dden while the column is denu, so both are given: the tag for the seek, the
  // column for the walk when the tag is absent.
  return {al(c).dcli, "dden", upper_trim(c.state.doc.lopad), "denu"};
}
rt::Status take_dbksoabl(PickerContext& c, int) {
  return with_row(c, al(c).dcli, "denu", [&](rt::WorkArea& a) {
    take_client(c, a);
    c.state.doc.lopad = text_of(a, "denu");
    c.state.doc.dest = number_of(a, "dcod");
  });
}

Seek seek_ltsksoabl(PickerContext& c, int) {
  return {al(c).lopa, "lopa", upper_trim(c.state.doc.lopad), "lopa"};
}
rt::Status take_ltsksoabl(PickerContext& c, int) {
  return with_row(c, al(c).lopa, "lopa", [&](rt::WorkArea& a) {
    c.state.doc.lopad = text_of(a, "lopa");
    c.state.doc.dest = number_of(a, "lp");
  });
}

Seek seek_leksoabl(PickerContext& c, int) {
  return {al(c).lopae, "lopa", upper_trim(c.state.doc.lopae), "lopa"};
}
rt::Status take_leksoabl(PickerContext& c, int) {
  return with_row(c, al(c).lopae, "lopa", [&](rt::WorkArea& a) {
    c.state.doc.lopae = text_of(a, "lopa");
    c.state.doc.dest = c.state.doc.surs = number_of(a, "lp");
  });
}

Seek seek_fksoabl1(PickerContext& c, int arg) {
  if (arg == 1) return {al(c).fur, "codf", upper_trim(c.screen.codf()), "codf"};
  return {al(c).fur, "denu", upper_trim(c.state.doc.furn), "denu"};
}
rt::Status take_fksoabl1(PickerContext& c, int) {
  return with_row(c, al(c).fur, "denu", [&](rt::WorkArea& a) {
    Document& d = c.state.doc;
    d.furn = text_of(a, "denu");
    d.surs = number_of(a, "codi");
    c.vars.fstva = number_of(a, "stva");
    // Without tvainc the supplier's stva drives codcv: 1 forces "int", another value turns a
    // leftover "int" into "INT" and leaves other codes as they are. Choosing a supplier with stva
    // 1 and then one with stva 0 therefore ends with "INT", not with the code held before.
    if (!c.settings.tvainc) {
      if (c.vars.fstva == rt::Decimal(1)) {
        d.codcv = "int";
      } else if (rtrim(d.codcv) == "int") {
        d.codcv = "INT";
      }
    }
    c.screen.set_codf(text_of(a, "codf"));
  });
}

Seek seek_fksoabl4(PickerContext& c, int) {
  return {al(c).fur, "denu", upper_trim(c.state.doc.lopae), "denu"};
}
// Reads the supplier table like fksoabl1 but works on lopae; codcv, fstva and the page's fiscal
// code are not touched.
rt::Status take_fksoabl4(PickerContext& c, int) {
  return with_row(c, al(c).fur, "denu", [&](rt::WorkArea& a) {
    c.state.doc.lopae = text_of(a, "denu");
    c.state.doc.surs = number_of(a, "codi");
  });
}

Seek seek_dfksoabl1(PickerContext& c, int arg) {
  if (arg == 1) return {al(c).dfur, "codf", upper_trim(c.screen.codf()), "codf"};
  return {al(c).dfur, "dden", upper_trim(c.state.doc.furn), "denu"};
}
rt::Status take_dfksoabl1(PickerContext& c, int) {
  return with_row(c, al(c).dfur, "denu", [&](rt::WorkArea& a) {
    c.state.doc.furn = text_of(a, "denu");
    c.state.doc.surs = number_of(a, "dcod");
    c.screen.set_codf(text_of(a, "codf"));
  });
}

Seek seek_coksoabl(PickerContext& c, int) {
  return {al(c).scoco, "denu", upper_trim(c.state.doc.cdenu), "denu"};
}
rt::Status take_coksoabl(PickerContext& c, int) {
  return with_row(c, al(c).scoco, "denu", [&](rt::WorkArea& a) {
    c.state.doc.cdenu = text_of(a, "denu");
    c.state.doc.dest = number_of(a, "codi");
  });
}

Seek seek_lksoabl(PickerContext& c, int) {
  return {al(c).lopa, "lopa", upper_trim(c.state.line.lopa), "lopa"};
}
// Works on the line's place, where ltsksoabl uses the same table for the document's lopad. The
// line's lp and fmlp are set from one row, so they agree after a pick.
rt::Status take_lksoabl(PickerContext& c, int) {
  return with_row(c, al(c).lopa, "lopa", [&](rt::WorkArea& a) {
    c.state.line.lopa = text_of(a, "lopa");
    c.state.line.lp = c.vars.fmlp = number_of(a, "lp");
  });
}

Seek seek_grksoabl(PickerContext& c, int) {
  return {al(c).grdic, "den", upper_trim(c.vars.den), "den"};
}
rt::Status take_grksoabl(PickerContext& c, int) {
  return with_row(c, al(c).grdic, "den", [&](rt::WorkArea& a) {
    c.vars.grup = number_of(a, "cod");
    c.vars.den = text_of(a, "den");
  });
}

Seek seek_umksoabl(PickerContext& c, int) {
  return {al(c).unma, "unma", upper_trim(c.state.line.unma), "unma"};
}
rt::Status take_umksoabl(PickerContext& c, int) {
  return with_row(c, al(c).unma, "unma",
                  [&](rt::WorkArea& a) { c.state.line.unma = text_of(a, "unma"); });
}

Seek seek_feksoabl(PickerContext& c, int) {
  return {al(c).fetr, "detr", upper_trim(c.vars.detr), "detr"};
}
// The list is sought by its description, but the code cdetr is what the document stores. It is
// also the field a query cursor must hold, which keeps a cursor without codes from being taken.
rt::Status take_feksoabl(PickerContext& c, int) {
  return with_row(c, al(c).fetr, "cdetr", [&](rt::WorkArea& a) {
    c.state.doc.fetr = text_of(a, "cdetr");
    c.vars.detr = text_of(a, "detr");
  });
}

Seek seek_flksoabl(PickerContext& c, int) {
  return {al(c).fetr, "dotr", upper_trim(c.vars.dotr), "dotr"};
}
rt::Status take_flksoabl(PickerContext& c, int) {
  return with_row(c, al(c).fetr, "cdetr", [&](rt::WorkArea& a) {
    c.state.doc.fldo = text_of(a, "cdotr");
    c.vars.dotr = text_of(a, "dotr");
  });
}

// The payment document's form: the forms of the collection kind "ic", by form code, on the
// current form ("CH" for none, "NA").
Seek seek_icksoabl(PickerContext& c, int) {
  std::string form = upper_trim(c.state.doc.flpl);
  if (form.empty() || form == "NA") form = "CH";
  return {al(c).fetr, "cdotr", form, "cdotr"};
}
rt::Status take_icksoabl(PickerContext& c, int) {
  return with_row(c, al(c).fetr, "cdotr",
                  [&](rt::WorkArea& a) { c.state.doc.flpl = text_of(a, "cdotr"); });
}

Seek seek_agksoabl(PickerContext& c, int) {
  return {al(c).agenti, "nume", upper_trim(c.vars.agent), "nume"};
}
rt::Status take_agksoabl(PickerContext& c, int) {
  return with_row(c, al(c).agenti, "nume", [&](rt::WorkArea& a) {
    c.state.doc.acod = number_of(a, "cod");
    c.vars.agent = text_of(a, "nume");
  });
}

Seek seek_trsksoabl(PickerContext& c, int) {
  return {al(c).trase, "trase", upper_trim(c.vars.trase), "trase"};
}
rt::Status take_trsksoabl(PickerContext& c, int) {
  return with_row(c, al(c).trase, "trase",
                  [&](rt::WorkArea& a) { c.vars.trase = text_of(a, "trase"); });
}

Seek seek_pcksoabl(PickerContext& c, int) {
  return {al(c).pcontact, "nume", upper_trim(c.vars.perc), "nume"};
}
rt::Status take_pcksoabl(PickerContext& c, int) {
  return with_row(c, al(c).pcontact, "nume",
                  [&](rt::WorkArea& a) { c.vars.perc = text_of(a, "nume"); });
}

Seek seek_ksoabl(PickerContext& c, int mode) {
  const Line& l = c.state.line;
  switch (mode) {
    case 2: {
      // The name tag's key is the name padded to its width, then the characteristics.
      std::string name = rt::ascii_upper(l.dema);
      // Padding puts the characteristics where the key expects them: with a width of 6, "BEC" and
      // "E27" give "BEC   E27". The width is read from the table; a name already that long is not
      // cut, and without the table the name stays unpadded.
      if (rt::WorkArea* a = c.session.area(al(c).fmdc)) {
        for (const auto& f : a->afields()) {
          if (rt::ascii_iequal(f.name, "dema") && name.size() < size_t(f.width)) {
            name.resize(size_t(f.width), ' ');
          }
        }
      }
      return {al(c).fmdc, "dc", name + upper_trim(c.vars.cath), "dema"};
    }
    case 3:
      return {al(c).fmdc, "artnr", l.artnr.to_string(), "artnr", true};
    case 4:
      return {al(c).fmdc, "codbar", rtrim(l.codbar), "codbar"};
    default:
      return {al(c).fmdc, "dc", upper_trim(l.dema), "dema"};
  }
}
rt::Status take_ksoabl(PickerContext& c, int) {
  auto a = current_row(c, al(c).fmdc, "artnr");
  if (!a) return a.status();
  if (!*a) return {};
  if (!rt::ascii_iequal((*a)->alias(), al(c).fmdc)) {
    // A query lookup's row: the article becomes the current row of the article table.
    Seek s{al(c).fmdc, "artnr", number_of(**a, "artnr").to_string(), "artnr", true};
    if (auto st = position(c, s); !st) return st;
    auto art = open_area(c, al(c).fmdc);
    if (!art) return art.status();
    // position() lands on the nearest number when the one asked for is absent: 120 sought between
    // 100 and 130 stops at 130. Comparing again keeps the line from taking a different article.
    if ((*art)->eof() || number_of(**art, "artnr") != number_of(**a, "artnr")) {
      return rt::Error(rt::err::kRecordOutOfRange, "Articol inexistent: " + s.key);
    }
    a = *art;
  }
  ArticleLineSettings s = c.settings.article;
  s.article_alias = al(c).fmdc;
  // An issue takes the article from the stock row the lookup stands on (its place and
  // management price); a receipt makes its own.
  rt::WorkArea* stock = c.session.area(s.stock_alias);
  // fst holds only when the kind takes goods out (fttip below 0) and the stock row stands on this
  // very article; a stock table left on another article must not count. It is set before setmemv,
  // which receives the state.
  c.state.line.fst = fttip(c.state.doc.fetr) < 0 && stock && !stock->eof() &&
                     number_of(*stock, "artnr") == number_of(**a, "artnr");
  if (auto st = setmemv(c.session, c.state, s); !st) return st;
  c.vars.cath = text_of(**a, "cath");
  c.state.line.tverde = number_of(**a, "tverde");
  p2s(c.state.line, "setmemv");
  return {};
}

// Names must be in lower case, since find_routine lowers the name it is given and compares
// exactly. Title and layout are used only by the whole pick. The size is fixed, so adding a
// routine needs the count raised as well.
constexpr std::array<Routine, 19> kRoutines = {{
    {"ksoabl", "Cautare articol..", "", seek_ksoabl, take_ksoabl},
    {"bksoabl2", "CLIENTI", "", seek_client, take_bksoabl2},
    {"bksoabl1", "CLIENTI", "", seek_bksoabl1, take_bksoabl1},
    {"dbksoabl", "DEALERI", "", seek_dbksoabl, take_dbksoabl},
    {"ltsksoabl", "LOC PASTRARE", "", seek_ltsksoabl, take_ltsksoabl},
    {"leksoabl", "LOC PAS EXTERN", "", seek_leksoabl, take_leksoabl},
    {"fksoabl1", "FURNIZORI", "", seek_fksoabl1, take_fksoabl1},
    {"fksoabl4", "FURNIZORI", "", seek_fksoabl4, take_fksoabl4},
    {"dfksoabl1", "DEALERI", "", seek_dfksoabl1, take_dfksoabl1},
    {"coksoabl", "SCOP CONSUM", "", seek_coksoabl, take_coksoabl},
    {"lksoabl", "Loc_pastrare", "bkildnqf", seek_lksoabl, take_lksoabl},
    {"grksoabl", "Grupe de materiale (INS-nou)", "bkgrdnq", seek_grksoabl, take_grksoabl},
    {"umksoabl", "Unit.mas", "bkumdnq", seek_umksoabl, take_umksoabl},
    {"feksoabl", "Felul document", "", seek_feksoabl, take_feksoabl},
    {"flksoabl", "Forma document", "", seek_flksoabl, take_flksoabl},
    {"agksoabl", "Agenti", "", seek_agksoabl, take_agksoabl},
    {"trsksoabl", "Trasee", "", seek_trsksoabl, take_trsksoabl},
    {"pcksoabl", "Persoane contact", "", seek_pcksoabl, take_pcksoabl},
    {"icksoabl", "DocIncasare", "", seek_icksoabl, take_icksoabl},
}};

// Ignores case but needs the whole name; an unknown one gives nullptr, which is_picker and
// run_picker both test.
const Routine* find_routine(std::string_view name) {
  const std::string lower = rt::ascii_lower(name);
  for (const Routine& r : kRoutines) {
    if (r.name == lower) return &r;
  }
  return nullptr;
}

// The kind lookup shows only the kinds the user may use, never "ic": a filter on the kinds
// table made of the allowed codes (bound as text constants, never the user's text); the
// payment-form lookup only the rows of "ic"; the form lookup the rows of the document's kind.
enum class KindRows { user_kinds, payments, forms_of_kind };
rt::Status filter_kinds(PickerContext& c, KindRows rows) {
  const std::string kind = rtrim(c.state.doc.fetr);
  rt::WorkArea* a = c.session.area(al(c).fetr);
  // Not an error here: position() runs next and reports the table that is not open.
  if (!a) return {};
  std::string allowed;
  // The previous filter goes first, or the walk would see just the rows that an earlier lookup had
  // let through.
  rt::Status st = a->set_filter("");
  if (!st) return st;
  std::vector<std::string> codes;
  const int32_t here = a->recno();
  if (auto top = a->go_top(); !top) return top;
  while (!a->eof()) {
    const std::string code = rtrim(text_of(*a, "cdetr"));
    bool ok = false;
    switch (rows) {
      case KindRows::payments:
        ok = code == "ic";
        break;
      case KindRows::forms_of_kind:
        ok = code == kind;
        break;
      case KindRows::user_kinds:
        ok = code != "ic" && (!c.settings.user_kind || c.settings.user_kind(code));
        break;
    }
    bool known = false;
    for (const auto& k : codes) known = known || k == code;
    // The code is put between quotes in the filter text, so one holding a quote or a bracket is
    // left out rather than break the expression. A kind that has several rows is listed once.
    if (ok && !known && code.find_first_of("\"'[]") == std::string::npos) codes.push_back(code);
    if (auto k = a->skip(1); !k) return k;
  }
  for (const auto& k : codes) {
    // The codes va and vr give: rtrim(cdetr) == "va" or rtrim(cdetr) == "vr".
    allowed += (allowed.empty() ? "" : " or ") + std::string("rtrim(cdetr) == \"") + k + "\"";
  }
  // An empty filter would show the whole table, so having no allowed code must become a condition
  // that is false for each row.
  if (allowed.empty()) allowed = ".f.";
  if (auto f = a->set_filter(allowed); !f) return f;
  // Returns to the row held before the walk; the bounds test skips a record number past the last
  // row, as an area at its end has.
  if (here > 0 && uint32_t(here) <= a->reccount()) {
    if (auto g = a->go(here); !g) return g;
  }
  return {};
}

// The filter is set before the seek, so that the row landed on is chosen among the rows left
// visible. Filter and order both stay set afterwards; here only the whole pick of run_picker
// restores them.
rt::Status position_step(PickerContext& c, const Routine& r, int arg) {
  const Seek s = r.seek(c, arg);
  if (r.name == "feksoabl") {
    if (auto f = filter_kinds(c, KindRows::user_kinds); !f) return f;
  } else if (r.name == "icksoabl") {
    if (auto f = filter_kinds(c, KindRows::payments); !f) return f;
  } else if (r.name == "flksoabl") {
    if (auto f = filter_kinds(c, KindRows::forms_of_kind); !f) return f;
  }
  return position(c, s);
}

}  // namespace

bool is_picker(std::string_view routine) { return find_routine(routine) != nullptr; }

std::vector<std::string_view> picker_names() {
  std::vector<std::string_view> out;
  for (const Routine& r : kRoutines) out.push_back(r.name);
  return out;
}

rt::Status run_picker(PickerContext& c, std::string_view routine, int arg, PickStep step) {
  const Routine* r = find_routine(routine);
  if (!r)
    return rt::Error(rt::err::kFunctionNotFound,
                     "Procedura " + std::string(routine) + " nu exista");
  switch (step) {
    case PickStep::position:
      return position_step(c, *r, arg);
    case PickStep::close:
      return r->take(c, arg);
    case PickStep::show:
      c.screen.refresh(r->name);
      return {};
    case PickStep::whole:
      break;
  }
  // Needed just for the alias, so that order and filter can be read before position_step changes
  // them; position_step builds the key again itself.
  const Seek s = r->seek(c, arg);
  auto a = open_area(c, s.alias);
  if (!a) return a.status();
  rt::KeepSelected keep(c.session);
  const std::string order = (*a)->order();
  const std::string filter = (*a)->filter();
  rt::Status st = position_step(c, *r, arg);
  // A browse that returns false takes nothing: st stays a success and the fields are still
  // repainted. A failed positioning skips the browse and the repaint, but not the restoring below.
  if (st && c.screen.browse(r->title, r->layout)) st = r->take(c, arg);
  if (st) c.screen.refresh(r->name);
  // Failures while restoring are ignored, so that the caller gets the result of the pick itself.
  if ((*a)->filter() != filter) (void)(*a)->set_filter(filter);
  (void)(*a)->set_order(order);
  return st;
}

}  // namespace trans

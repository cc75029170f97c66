/*
 * Runs a print dialog that lists either the documents or their lines, and moves the session's work
 * areas between the two arrangements. The constructor takes the starting partner and the state of
 * fisdoc. totorv picks the arrangement from ord and tt, has use_env switch to it, builds the
 * matching index and hands the report name to list. use_env saves in saved_ what it displaces and
 * puts it back on return; the destructor asks for the list arrangement again.
 */
#include "lists/dialogs/totor.h"

#include "runtime/value/ascii.h"

namespace lists {

namespace {

rt::WorkArea* positioned(rt::Session& s, const char* alias) {
  rt::WorkArea* w = s.area(alias);
  if (w && w->eof()) (void)w->go_top();
  return w;
}

}  // namespace

Totor::Totor(TextListEnv env) : TextListDialog(std::move(env), "or", " AND fisdoc.dest = m.dest") {
  rt::Session& s = env_.session;
  positioned(s, "dcli");
  lopas = _lopas = row_text(positioned(s, "lopa"), "lopa");
  rt::WorkArea* d = positioned(s, "lopad");
  lopad = _lopad = row_text(d, "lopa");
  dest = _dest = row_number(d, "lp");
  if (rt::WorkArea* fd = s.area("fisdoc")) {
    saved_.alias = "fisdoc";
    saved_.order = fd->order();
    saved_.relations = fd->relations();
  }
}

Totor::~Totor() {
  if (env_name_ != "liste") (void)use_env("liste");
}

// Both searches fill the same lopad and dest, so the range's m.dest serves whichever table the
// code came from.
bool Totor::find_destination(const std::string& text) {
  return tsc ? find_by_name("dcli", "denu", "dcod", text, lopad, dest)
             : find_by_name("lopad", "lopa", "lp", text, lopad, dest);
}

void Totor::keep_partner(bool restore) {
  if (!restore) {
    kept_ = {lopad, dest};
    return;
  }
  lopad = kept_.lopad;
  dest = kept_.dest;
}

rt::Status Totor::use_env(const std::string& name) {
  rt::Session& s = env_.session;
  if (name == env_name_) return {};
  env_.messages.ww(1, kWait);
  if (name == "etp") {
    // The list environment is kept as it stands, and the lines become the current table.
    if (rt::WorkArea* cur = s.current()) {
      // Taken before the relations below are cleared and the order is changed; afterwards there
      // would be nothing left to restore.
      saved_.alias = rt::ascii_lower(cur->alias());
      saved_.order = cur->order();
      saved_.relations = cur->relations();
    }
    rt::WorkArea* tran = s.area("tran");
    if (!tran) return rt::Error(rt::err::kAliasNotFound, "Tabela tran nu este deschisa");
    // The link turns round here: fisdoc led to its lines, and now tran leads to fisdoc, so the old
    // relations go first. The seek on the relation's expression needs fisdoc in its ffn order.
    if (rt::WorkArea* fd = s.area("fisdoc")) {
      fd->clear_relations();
      (void)fd->set_order("ffn");
    }
    tran->clear_relations();
    if (rt::Status st = s.select("tran"); !st) return st;
    // The filter's article and group fragments read the line's article under fma.
    for (const auto& [expr, target] :
         {std::pair<const char*, const char*>{"left(fetr,2)+fldo+str(nrdo,7)", "fisdoc"},
          {"artnr", "fismat"},
          {"artnr", "fma"}}) {
      if (!s.used(target)) continue;
      if (std::string_view(target) != "fisdoc") {
        (std::string_view(target) == "fma" ? saved_.fma_order : saved_.fismat_order) =
            s.area(target)->order();
        if (rt::Status st = s.area(target)->set_order("artnr"); !st) return st;
      }
      if (rt::Status st = tran->set_relation(expr, target); !st) return st;
    }
  } else {
    if (rt::WorkArea* tran = s.area("tran")) {
      tran->clear_relations();
      (void)tran->close_index_files();
      // The lines follow their document again in document-key order.
      if (rt::Status st = tran->set_order("ffn"); !st) return st;
    }
    if (rt::WorkArea* fismat = s.area("fismat"))
      if (rt::Status st = fismat->set_order(saved_.fismat_order); !st) return st;
    if (rt::WorkArea* fma = s.area("fma"))
      if (rt::Status st = fma->set_order(saved_.fma_order); !st) return st;
    if (rt::Status st = s.select(saved_.alias.empty() ? "fisdoc" : saved_.alias); !st) return st;
    rt::WorkArea* cur = s.current();
    if (rt::Status st = cur->set_order(saved_.order); !st) return st;
    cur->clear_relations();
    for (const rt::Relation& r : saved_.relations)
      if (rt::Status st = cur->set_relation(r.expression, r.target); !st) return st;
  }
  env_.messages.ww(0);
  env_name_ = name;
  return {};
}

void Totor::totorv(int button) {
  if (button != 1) return;
  // tt counts only with ord 3: ord 3 and tt 2 gives the lines, while ord 1 and tt 2 still lists
  // documents.
  const bool lines = ord == 3 && (tt == 2 || tt == 3);
  rt::Status st = use_env(lines ? "etp" : "liste");
  // use_env returns at once when the list environment is already in use, and may restore another
  // current table, so fisdoc is selected explicitly for the index.
  if (st && !lines) st = env_.session.select("fisdoc");
  std::string repof;
  if (st) {
    if (ord == 1) {
      // str pads the number to 7 places so that text order is number order: 9 sorts before 10.
      st = index(1, "fldo+dtos(data)+str(nrdo,7)");
      repof = "totorc";
    } else if (!lines) {
      st = index(2, "td+str(dest,5)+dtos(data)+str(nrdo,7)");
      repof = ord == 2 ? "totort" : "detor";
    } else if (tt == 2) {
      st = index(3, "padr(upper(edenu(artnr)),80)+tl+str(lp,5)");
      repof = "detorp";
    } else {
      // A price of 100 with tva 19 gives 119.0000, padded to 14 places so that prices sort as
      // text.
      st = index(4, "padr(upper(edenu(artnr)),80)+str(prva*(1+tva/100),14,4)");
      repof = "detorpm";
    }
  }
  if (!st) {
    env_.messages.warn(st.error().message);
    return;
  }
  // The lines of a transfer are its issuing halves; the receiving ones are the same goods.
  list(repof, kMsg, lines ? " AND fetr <> 'tsi' AND fetr <> 'tsb'" : "");
}

}  // namespace lists

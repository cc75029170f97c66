/*
 * Sets up the tables, indexes and variables that the text-style list dialogs work with, and hands
 * the finished request to the listing callback. prepare_list_env() relates the documents to their
 * lines and partner; a derived dialog then calls index() and list(). Names are resolved through
 * `filter_` first and `own_` behind it, so fill_scope() must refresh `own_` before anything
 * evaluates an expression.
 */
#include "lists/dialogs/text_list_dialog.h"

#include <system_error>

#include "data/shell_procs/text_procs.h"
#include "lib/values/text_helpers.h"
#include "lists/dialogs/caller_scope.h"
#include "runtime/value/ascii.h"
#include "runtime/value/codepage.h"

namespace lists {

namespace fs = std::filesystem;

std::string row_text(rt::WorkArea* w, const char* field) {
  if (!w) return {};
  auto v = w->value(field);
  return v && v->is_text() ? lib::trimmed(v->text()) : std::string();
}

int row_number(rt::WorkArea* w, const char* field) {
  if (!w) return 0;
  auto v = w->value(field);
  return v && v->is_number() ? v->as_int() : 0;
}

// Answers edenu with one numeric argument and leaves other calls to the base class. An article
// with dema "SURUB", cath "M8" and cutie "100" gives "SURUB M8 /100"; an unknown one gives an
// empty text. The seek moves the row of `fismat` and leaves it in artnr order.
std::optional<rt::Result<rt::Value>> DialogScope::call(const rt::ExternalCall& call) {
  if (call.name != "edenu" || call.args.size() != 1 || !call.args[0].is_number())
    return lib::LocalNames::call(call);
  rt::WorkArea* fismat = session_.area("fismat");
  if (!fismat) return rt::Value::character("");
  if (!rt::ascii_iequal(fismat->order(), "artnr"))
    if (rt::Status st = fismat->set_order("artnr"); !st) return rt::Result<rt::Value>(st.error());
  auto found = fismat->seek(call.args[0]);
  if (!found) return rt::Result<rt::Value>(found.error());
  if (!*found) return rt::Value::character("");
  auto text = [fismat](const char* f) { return row_text(fismat, f); };
  std::string name = text("dema");
  if (const std::string cath = text("cath"); !cath.empty()) name += " " + cath;
  if (const std::string box = text("cutie"); !box.empty()) name += " /" + box;
  return rt::Value::character(name);
}

// The children get their order first, because a relation seeks its expression in the child's
// active order. A child that is not open is skipped, but `fisdoc` is required.
rt::Status prepare_list_env(rt::Session& s, std::string_view host) {
  struct Child {
    const char *alias, *order, *expr;
  };
  const Child partner =
      host == "rean" ? Child{"fur", "codi", "surs"} : Child{"lopad", "lp", "dest"};
  for (const Child& c : {Child{"tran", "ffn", "fetr+fldo+str(nrdo,7)"}, partner})
    if (rt::WorkArea* w = s.area(c.alias))
      if (rt::Status st = w->set_order(c.order); !st) return st;
  rt::WorkArea* fd = s.area("fisdoc");
  if (!fd) return rt::Error(rt::err::kAliasNotFound, "Tabela fisdoc nu este deschisa");
  if (rt::Status st = s.select("fisdoc"); !st) return st;
  (void)fd->set_order("data");
  fd->clear_relations();
  // padr() widens the kind to three characters so that it lines up with the key of `tran`: "va"
  // becomes "va " before the rest is added.
  for (const Child& c : {Child{"tran", "ffn", "padr(fetr,3)+fldo+str(nrdo,7)"}, partner})
    if (s.used(c.alias))
      if (rt::Status st = fd->set_relation(c.expr, c.alias); !st) return st;
  return fd->go_top();
}

// Members are initialised in the order of their declaration, so the dates are read before `env` is
// moved from, and `own_` exists before `filter_` takes its address.
TextListDialog::TextListDialog(TextListEnv env, std::string host, std::string secf)
    : dat1(env.dat1),
      dat2(env.dat2),
      env_(std::move(env)),
      host_(std::move(host)),
      secf_(std::move(secf)),
      own_(env_.session, env_.session.outer()),
      filter_(&own_) {
  range = "FOR fisdoc.fetr = m.lc_fetr AND fisdoc.data >= m.dat1 AND fisdoc.data <= m.dat2";
  iniflt(filter_);
}

TextListDialog::~TextListDialog() {
  for (const char* alias : {"fisdoc", "tran"})
    if (rt::WorkArea* w = env_.session.area(alias)) (void)w->close_index_files();
}

void TextListDialog::toti(bool ticked) { data::chch(range, secf_, ticked ? 1 : 0); }

void TextListDialog::sfltv() {
  if (!env_.flt) return;
  keep_partner(false);
  range = env_.flt("tot" + host_, range, filter_);
  keep_partner(true);
}

// `n` must be 1 to 4 and stand for one table and one expression: once built, a slot is reopened
// without looking at `expr`.
rt::Status TextListDialog::index(int n, const std::string& expr) {
  rt::Session& s = env_.session;
  rt::WorkArea* w = s.current();
  if (!w) return rt::Error(rt::err::kNoTableInUse, "Nici o tabela deschisa");
  const std::string tag = "l" + std::to_string(n);
  const fs::path file = env_.work_folder / (tag + ".idx");
  bool& built = idx_[static_cast<size_t>(n - 1)];
  // The keys read the dialog's scope (edenu), also when the file is opened again.
  fill_scope(own_);
  CallerScope scope(s, filter_);
  if (built) {
    bool open = false;
    for (const std::string& f : w->index_files()) open = open || fs::path(f) == file;
    if (!open)
      if (rt::Status st = w->set_index_additive(file.string()); !st) return st;
    return w->set_order(tag);
  }
  std::error_code ec;
  // Removes a file left by an earlier opening of the dialog.
  fs::remove(file, ec);
  rt::cdx::TagSpec spec;
  spec.expression = expr;
  spec.tag = tag;
  spec.of_file = file.string();
  spec.condition =
      rt::ascii_iequal(w->alias(), "tran") ? "left(fetr,2) = m.lc_fetr" : "fetr = m.lc_fetr";
  if (rt::Status st = w->index_on(spec); !st) return st;
  // Set only after success, so a failed build is tried again at the next call.
  built = true;
  ++built_;
  return {};
}

// Scans from the top and leaves the area on the row found. An empty `text` matches the first row;
// without a match the outputs stay untouched.
bool TextListDialog::find_by_name(const char* alias, const char* name, const char* code,
                                  const std::string& text, std::string& found_name,
                                  int& found_code) {
  rt::WorkArea* w = env_.session.area(alias);
  if (!w) return false;
  const rt::CodePage cp = env_.session.settings().code_page;
  const std::string want = rt::cp::upper(lib::trimmed(text), cp);
  for (auto st = w->go_top(); st.is_ok() && !w->eof(); st = w->skip(1)) {
    if (!rt::cp::upper(row_text(w, name), cp).starts_with(want)) continue;
    found_name = row_text(w, name);
    found_code = row_number(w, code);
    return true;
  }
  return false;
}

void TextListDialog::fill_scope(DialogScope& scope) {
  scope.set("lc_fetr", rt::Value::character(env_.kind));
  scope.set("dat1", rt::Value::date(dat1));
  scope.set("dat2", rt::Value::date(dat2));
  scope.set("surs", rt::Value::numeric(surs));
  scope.set("dest", rt::Value::numeric(dest));
}

void TextListDialog::list(const std::string& repof, const std::string& msg,
                          const std::string& also) {
  if (!env_.lis) return;
  rt::Session& s = env_.session;
  // Refreshed here because the dates or the partner may have changed since the index was made.
  fill_scope(own_);
  TextListing l;
  l.repof = repof;
  l.msg = msg;
  l.range = range + also;
  l.alias = s.alias();
  env_.lis(l, filter_);
}

}  // namespace lists

#include "data/kind_rules/document_forms.h"

#include "data/records/keyed_lookup.h"
#include "data/records/record_helpers.h"
#include "lib/values/text_helpers.h"
#include "runtime/expr/expression.h"
#include "runtime/value/ascii.h"

namespace data {
namespace {

// The value of `text` in the session, as text without trailing blanks.
rt::Result<std::string> text_of(rt::Session& session, std::string_view text) {
  auto e = rt::Expression::compile(text, session.settings());
  if (!e) return e.error();
  auto v = e->eval(session, session.settings());
  if (!v) return v.error();
  if (!v->is_text())
    return rt::Error(rt::err::kDataTypeMismatch, std::string(text) + " is not a text");
  std::string s = v->text();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool listed(const std::vector<std::string>& list, std::string_view key) {
  for (const std::string& k : list)
    if (lib::trimmed(k) == lib::trimmed(key)) return true;
  return false;
}

rt::Result<std::string> mask(rt::Session& session, const std::string& stpath, std::string_view f) {
  const int keep = session.selected();
  rt::UseOptions o;
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  o.alias = "_sttr_mask";
  o.no_index = true;
  auto a = session.use(stpath + "sttr.dbf", o);
  if (!a) {
    (void)session.select(keep);
    return a.error();
  }
  int d = -1;
  for (const rt::FieldInfo& fi : (*a)->afields())
    if (rt::ascii_iequal(fi.name, f)) d = fi.decimals;
  session.close((*a)->number());
  (void)session.select(keep);
  if (d < 0 || d > 14)
    return rt::Error(rt::err::kFieldNotFound,
                     stpath + "sttr.dbf has no price field " + std::string(f));
  return std::string(static_cast<size_t>(14 - d), '9') + "." +
         std::string(static_cast<size_t>(d), '9');
}

}  // namespace

bool doctvm1(std::string_view form_kind, const std::vector<std::string>& a_doctvm) {
  return listed(a_doctvm, form_kind);
}

rt::Result<bool> doctvm(rt::Session& session, int h, const std::vector<std::string>& a_doctvm) {
  std::string_view fexpr = "fldo", kexpr = "fisdoc.tipd";
  if (h == 1) {
    fexpr = "m.fldo";
    kexpr = "m.tipd";
  } else if (h == 2) {
    fexpr = "tran.fldo";
  } else if (h == 3) {
    kexpr = "tipd";
  }
  auto form = text_of(session, fexpr);
  if (!form) return form.error();
  if (h == 2) {
    const std::string f = lib::trimmed(*form);
    if (f.empty()) return false;
    for (const std::string& k : a_doctvm)
      if (lib::trimmed(k).substr(0, f.size()) == f) return true;
    return false;
  }
  auto kind = text_of(session, kexpr);
  if (!kind) return kind.error();
  return doctvm1(*form + *kind, a_doctvm);
}

rt::Result<bool> dacht(rt::Session& session, int h, const std::vector<std::string>& a_dacht) {
  auto form = text_of(session, h == 1 ? "m.fldo" : "fldo");
  if (!form) return form.error();
  return listed(a_dacht, *form);
}

bool autoach(std::string_view form) {
  const std::string f = lib::trimmed(form);
  return f == "CF" || f == "BO" || f == "AB";
}

rt::Result<bool> vtabrv(rt::Session& session, std::string_view currency) {
  const std::string c = lib::trimmed(currency);
  if (c.empty()) return true;
  auto r = fkod(session, {.file = "valuta", .tag = "valuta", .expr = rt::Value::character(c)});
  if (!r) return r.error();
  return r->found;
}

bool tredv1(std::string_view mode) {
  const std::string m = lib::trimmed(mode);
  return m.empty() || m == "N" || m == "n";
}

std::string trederr1() { return "( ) sau (N)ormal"; }

rt::Result<std::string> prvapict(rt::Session& session, const std::string& stpath) {
  return mask(session, stpath, "prva");
}

rt::Result<std::string> prunpict(rt::Session& session, const std::string& stpath) {
  return mask(session, stpath, "prun");
}

std::string lotpict(int lotwi) { return std::string(static_cast<size_t>(std::max(lotwi, 0)), 'X'); }

rt::Decimal mpig(std::string_view pvar, const rt::Decimal& prun, const rt::Decimal& prva) {
  const std::string v = rt::ascii_lower(lib::trimmed(pvar));
  return !v.empty() && v[0] == 'a' ? prva : prun;
}

rt::Result<rt::Decimal> pig(rt::Session& session, std::string_view pvar) {
  rt::WorkArea* a = session.current();
  if (!a) return rt::Error(rt::err::kNoTableInUse, "No table is open in the current work area");
  const std::string v = rt::ascii_lower(lib::trimmed(pvar));
  auto value = a->value(!v.empty() && v[0] == 'a' ? "prva" : "prun");
  if (!value) return value.error();
  if (!value->is_number())
    return rt::Error(rt::err::kDataTypeMismatch, "The price is not a number");
  return value->number();
}

rt::Result<PlaceChoice> tfv(rt::Session& session, int tf, bool rets) {
  struct Source {
    const char* alias;
    const char* tl;
    const char* name;
    const char* code;
  };
  const Source src = tf == 1 ? Source{"dfur", "f ", "denu", "dcod"}
                     : rets  ? Source{"sfur", "s ", "denu", "codi"}
                             : Source{"lopa", "  ", "lopa", "lp"};
  auto at_start = ceof(session, src.alias);
  if (!at_start) return at_start.error();
  rt::WorkArea* a = session.area(src.alias);
  auto name = a->value(src.name);
  if (!name) return name.error();
  auto code = a->value(src.code);
  if (!code) return code.error();
  if (!name->is_text() || !code->is_number())
    return rt::Error(rt::err::kDataTypeMismatch, std::string("The place fields of ") + src.alias +
                                                     " are not a name and a number");
  return PlaceChoice{src.tl, lib::trimmed(name->text()), code->number()};
}

bool ftfdkok(const UserKinds& plcy, std::string_view ft, std::string_view fd) {
  return plcy.ftfdk && plcy.ftfdk(std::string(ft) + std::string(fd)) > 0;
}

bool ftkok(const UserKinds& plcy, std::string_view ft) { return plcy.ftk && plcy.ftk(ft) > 0; }

void setdocuser(const UserKinds& plcy, int mode) {
  if (plcy.setdocuser) plcy.setdocuser(mode);
}

}  // namespace data

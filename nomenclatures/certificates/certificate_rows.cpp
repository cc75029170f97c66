/*
 * Keeps the certificate part of the work rows in step with the articles, their fastener rows and
 * the certificates. Lookups move the record pointers of work areas shared with the caller, so
 * refreshes and edits hold a KeepPlace while they run. An edit parses the typed text first, then
 * writes the work row and the tables behind it, and ends in refresh_rows, which fills the work
 * rows again from those tables. The edits set corrected_, and commit reads it to decide whether
 * there is anything to send.
 */
#include "nomenclatures/certificates/certificate_rows.h"

#include <fmt/format.h>

#include <map>
#include <span>

#include "runtime/sql/value_codec.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace nom {

namespace {

// Declares var with the value of expr, or returns its error from the enclosing function or lambda.
// It expands to several statements, so it cannot be the body of an if without braces.
#define NOM_TRY(var, expr)                        \
  auto var##_result = (expr);                     \
  if (!var##_result) return var##_result.error(); \
  auto var = *std::move(var##_result)
// The do/while makes this a single statement, so it can follow an if without braces, as it does in
// refresh_rows.
#define NOM_TRY_STATUS(expr)                    \
  do {                                          \
    if (rt::Status s_ = (expr); !s_) return s_; \
  } while (0)

// The text by which two key values compare: numbers by their value (40.5 and 40.50 alike),
// texts without their trailing blanks.
std::string canon(const rt::Value& v) {
  // A null gets a text of its own, so it does not compare equal to an empty text, which gives "".
  if (v.is_null()) return "\x01";
  if (v.is_number()) {
    std::string s = v.number().to_string();
    // Zeros are cut only behind a decimal point: 40.50 becomes 40.5 and 40.00 becomes 40, while
    // 100 stays 100.
    if (s.find('.') != std::string::npos) {
      s.erase(s.find_last_not_of('0') + 1);
      if (s.back() == '.') s.pop_back();
    }
    return s == "-0" ? "0" : s;
  }
  if (v.is_text()) return std::string(rt::trim_right_blanks(v.text()));
  if (v.type() == rt::Type::Logical) return v.logical() ? "T" : "F";
  return "?";
}

// A failed read, a null and a value that is not logical all count as false.
bool truth(const rt::Result<rt::Value>& v) {
  return v && v->type() == rt::Type::Logical && !v->is_null() && v->logical();
}

// Puts the record pointer of an area and the selected work area back when it goes.
class KeepPlace {
 public:
  KeepPlace(rt::Session& session, rt::WorkArea& area)
      : session_(session),
        area_(area),
        selected_(session.selected()),
        recno_(area.recno()),
        eof_(area.eof()) {}
  ~KeepPlace() {
    // The end of the file is kept as a state of its own, because no record number leads back to
    // it. A destructor cannot return a status, so the results are dropped.
    if (eof_ || recno_ == 0) {
      (void)area_.go_eof();
    } else {
      (void)area_.go(recno_);
    }
    (void)session_.select(selected_);
  }
  KeepPlace(const KeepPlace&) = delete;
  KeepPlace& operator=(const KeepPlace&) = delete;

 private:
  rt::Session& session_;
  rt::WorkArea& area_;
  int selected_;
  int32_t recno_;
  bool eof_;
};

}  // namespace

CertificateRows::CertificateRows(rt::Session& session, lib::Messages& messages,
                                 std::vector<std::string> key_list,
                                 std::vector<std::string> nkey_list,
                                 const rt::FunctionRegistry& procedures, CertificateAliases aliases)
    : session_(session),
      messages_(messages),
      key_list_(std::move(key_list)),
      nkey_list_(std::move(nkey_list)),
      procedures_(procedures),
      aliases_(std::move(aliases)) {}

// Turns a missing alias into an error, so that callers can pass it on with NOM_TRY instead of
// testing a pointer.
rt::Result<rt::WorkArea*> CertificateRows::area(const std::string& alias) {
  rt::WorkArea* a = session_.area(alias);
  if (a == nullptr)
    return rt::Error(rt::err::kAliasNotFound, fmt::format("Alias '{}' is not found", alias));
  return a;
}

// Switches the area to its artnr tag when it has one and seeks there; the order stays set
// afterwards, so later calls go straight to the seek. Without the tag it searches by a condition,
// such as "artnr = 12".
rt::Result<bool> CertificateRows::at_article(rt::WorkArea& a, const rt::Value& artnr) {
  if (!rt::ascii_iequal(a.order(), "artnr")) {
    for (const std::string& t : a.tags()) {
      if (!rt::ascii_iequal(t, "artnr")) continue;
      if (rt::Status s = a.set_order(t); !s) return s.error();
      break;
    }
  }
  if (rt::ascii_iequal(a.order(), "artnr")) return a.seek(artnr);
  // The condition below is built from the number's text, so a value that is not a number counts as
  // not found.
  if (!artnr.is_number()) return false;
  if (rt::Status s = a.locate("artnr = " + artnr.number().to_string()); !s) return s.error();
  return a.found();
}

rt::Status CertificateRows::relate() {
  NOM_TRY(f, area(aliases_.facert));
  for (const std::string* child : {&aliases_.fma, &aliases_.surub}) {
    NOM_TRY(c, area(*child));
    // A child without the tag would be related by record number: the rows find their article
    // by a search instead (at_article).
    bool ordered = false;
    for (const std::string& t : c->tags()) {
      if (!rt::ascii_iequal(t, "artnr")) continue;
      if (rt::Status s = c->set_order(t); !s) return s;
      ordered = true;
      break;
    }
    if (!ordered) continue;
    if (rt::Status s = f->set_relation("artnr", *child, true); !s) return s;
  }
  return f->go_top();
}

// Calls the procedure registered under the given name with the text as its one argument. An
// unknown name is an error, which stops an edit before its first write.
rt::Result<rt::Value> CertificateRows::parse(std::string_view function, std::string_view text) {
  const rt::Callable* fn = procedures_.find(function);
  if (fn == nullptr)
    return rt::Error(rt::err::kFunctionArgument,
                     fmt::format("The procedure '{}' is not available", function));
  const rt::Value arg = rt::Value::character(std::string(text));
  const rt::ExternalCall call{
      function, std::span<const rt::Value>(&arg, 1), {}, session_.settings(), nullptr};
  return (*fn)(call);
}

// Holds the place around refresh_rows, which leaves the pointers where its loops end. The edits
// hold a KeepPlace of their own and call refresh_rows directly.
rt::Status CertificateRows::refresh() {
  NOM_TRY(f, area(aliases_.facert));
  KeepPlace keep(session_, *f);
  return refresh_rows();
}

// Works in two passes: the certificates are first indexed by their key text, then each visible
// work row collects its new values in `set` and is written once.
rt::Status CertificateRows::refresh_rows() {
  NOM_TRY(f, area(aliases_.facert));
  NOM_TRY(fma, area(aliases_.fma));
  NOM_TRY(sur, area(aliases_.surub));
  NOM_TRY(cert, area(aliases_.certific));

  auto key_of = [&](rt::WorkArea& a) -> rt::Result<std::string> {
    std::string k;
    for (const std::string& name : key_list_) {
      NOM_TRY(v, a.value(name));
      k += canon(v);
      // The separator keeps neighbouring values apart: without it 1 and 12 would give the same key
      // as 11 and 2.
      k += '\x1f';
    }
    return k;
  };
  // The certificates by their key values; the first of equal ones wins.
  std::map<std::string, int32_t> certificates;
  {
    NOM_TRY(recnos, cert->visible_records());
    for (int32_t r : recnos) {
      NOM_TRY_STATUS(cert->go(r));
      NOM_TRY(k, key_of(*cert));
      certificates.emplace(std::move(k), r);
    }
  }
  // field_of returns pointers into this vector, so it must stay unchanged while they are in use.
  std::vector<rt::FieldInfo> fields = f->afields();
  auto field_of = [&](std::string_view name) -> const rt::FieldInfo* {
    for (const rt::FieldInfo& fi : fields) {
      if (rt::ascii_iequal(fi.name, name)) return &fi;
    }
    return nullptr;
  };

  NOM_TRY(rows, f->visible_records());
  for (int32_t r : rows) {
    NOM_TRY_STATUS(f->go(r));
    NOM_TRY(artnr, f->value("artnr"));
    rt::NameValues set;
    NOM_TRY(in_fma, at_article(*fma, artnr));
    if (in_fma) {
      NOM_TRY(dema, fma->value("dema"));
      NOM_TRY(cath, fma->value("cath"));
      set.emplace_back("dema", dema);
      set.emplace_back("cath", cath);
    }
    NOM_TRY(in_surub, at_article(*sur, artnr));
    std::string key;
    if (in_surub) {
      for (const std::string& name : key_list_) {
        NOM_TRY(v, sur->value(name));
        set.emplace_back(name, v);
      }
      NOM_TRY(g, sur->value("gsrf"));
      set.emplace_back("gsrf", g);
      set.emplace_back("sur", rt::Value::logical(true));
      // The key comes from the fastener row because f is written only at the end of the pass and
      // still holds its old key values here.
      NOM_TRY(k, key_of(*sur));
      key = std::move(k);
    }
    const bool has_sur = in_surub || truth(f->value("sur"));
    if (has_sur) {
      // A row already marked `sur` whose article has no fastener row is matched by the key values
      // it carries itself.
      if (!in_surub) {
        NOM_TRY(k, key_of(*f));
        key = std::move(k);
      }
      auto found = certificates.find(key);
      const bool fits = found != certificates.end();
      set.emplace_back("_lst", rt::Value::logical(fits));
      set.emplace_back("ctf", rt::Value::logical(fits));
      if (fits) NOM_TRY_STATUS(cert->go(found->second));
      for (const std::string& name : nkey_list_) {
        const rt::FieldInfo* field = field_of(name);
        // Certificate columns that the work rows do not have are skipped.
        if (field == nullptr) continue;
        if (fits) {
          NOM_TRY(v, cert->value(name));
          set.emplace_back(name, v);
        } else {
          set.emplace_back(name, rt::sql::blank_of(rt::sql::ColumnType::of(
                                     field->type, field->width, field->decimals)));
        }
      }
    }
    // A row with no article, no fastener row and no `sur` has collected nothing and is left
    // untouched.
    if (!set.empty()) NOM_TRY_STATUS(f->replace(set));
  }
  return rt::Status::ok();
}

rt::Status CertificateRows::edit_name(std::string_view dema) {
  NOM_TRY(f, area(aliases_.facert));
  KeepPlace keep(session_, *f);
  if (f->eof()) return rt::Status::ok();
  // Parsed before the first write, so a failure here leaves the row and both tables as they were.
  NOM_TRY(din, parse("din", dema));
  NOM_TRY_STATUS(f->replace({{"din", din}, {"dema", rt::Value::character(std::string(dema))}}));
  NOM_TRY(artnr, f->value("artnr"));
  NOM_TRY(fma, area(aliases_.fma));
  NOM_TRY(in_fma, at_article(*fma, artnr));
  if (in_fma) {
    NOM_TRY_STATUS(fma->replace({{"dema", rt::Value::character(std::string(dema))}}));
    // Set directly after the write, so that commit still knows of it when a later step fails.
    corrected_ = true;
  }
  NOM_TRY(sur, area(aliases_.surub));
  NOM_TRY(in_surub, at_article(*sur, artnr));
  if (in_surub) {
    NOM_TRY_STATUS(sur->replace({{"din", din}}));
    corrected_ = true;
  }
  return refresh_rows();
}

// Parses all the values before writing any. The work row then takes the parsed values and the
// text, the fastener row only the parsed values, the article only the text.
rt::Status CertificateRows::edit_characteristics(std::string_view cath) {
  NOM_TRY(f, area(aliases_.facert));
  KeepPlace keep(session_, *f);
  if (f->eof()) return rt::Status::ok();
  rt::NameValues parsed;
  for (const std::string& name : key_list_) {
    // The din belongs to the article's name and is parsed in edit_name, so the characteristics
    // leave it alone.
    if (rt::ascii_iequal(name, "din")) continue;
    NOM_TRY(v, parse(name, cath));
    parsed.emplace_back(name, v);
  }
  NOM_TRY(g, parse("gsrf", cath));
  parsed.emplace_back("gsrf", g);
  rt::NameValues row = parsed;
  row.emplace_back("cath", rt::Value::character(std::string(cath)));
  NOM_TRY_STATUS(f->replace(row));
  NOM_TRY(artnr, f->value("artnr"));
  NOM_TRY(sur, area(aliases_.surub));
  NOM_TRY(in_surub, at_article(*sur, artnr));
  if (in_surub) {
    NOM_TRY_STATUS(sur->replace(parsed));
    corrected_ = true;
  }
  NOM_TRY(fma, area(aliases_.fma));
  NOM_TRY(in_fma, at_article(*fma, artnr));
  if (in_fma) {
    NOM_TRY_STATUS(fma->replace({{"cath", rt::Value::character(std::string(cath))}}));
    corrected_ = true;
  }
  // Other lines of the same article were not written above; they get the new values here, along
  // with the certificate that now fits.
  return refresh_rows();
}

// A missing work area or a pointer at the end of the file is refused with the same message as a
// row without `ctf`.
bool CertificateRows::may_tick() {
  rt::WorkArea* f = session_.area(aliases_.facert);
  if (f != nullptr && !f->eof() && truth(f->value("ctf"))) return true;
  messages_.ww(kNuSeSeteazaSeconds, kNuSeSeteaza);
  return false;
}

bool CertificateRows::commit(data::Commits* commits) {
  if (commits == nullptr || !corrected_) return true;
  // Both results are taken before they are combined, because && on the calls themselves would skip
  // the fastener rows after a refusal of the articles.
  const bool articles = commits->tblu(aliases_.fma, 2, false);
  const bool fasteners = commits->tblu(aliases_.surub, 2, false);
  corrected_ = false;
  return articles && fasteners;
}

}  // namespace nom

// For the certificate tests: a local data folder of a fastener firm with the articles
// (`fismat`, opened as fma), their fastener rows (`surub`) and the certificates (`certific`)
// of the data model, three articles, and the work cursor `facert` as the invoice print dialog
// makes it for an invoice of four lines:
//   article 1 "SURUB DIN 933" / "M8x40 G8.8 zn": 933, 8.8, 8, 40, ZN; a certificate fits it
//   article 2 "SURUB DIN 912" / "M10x40,5 G10.9 zn": 912, 10.9, 10, 40.5, ZN; the only
//             certificate near it is that of length 41, whose key text is the same
//   article 3 "PIULITA M8" / "M8 zn": no fastener row
//   lines 1 and 4 of article 1, line 2 of article 2, line 3 of article 3. The dialog filled
//   line 2 from the certificate of length 41 (its key text matched): the stale values the
//   refresh must clear.
// Certificates: (933, 8.8, 8, 40, ZN) material "C35", (933, 10.9, 8, 40, ZN) material "42CRMO4",
// (912, 10.9, 10, 41, ZN) material "C45".
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "runtime/session/session.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace nom::test {

inline sql::Profile fastener_profile() {
  sql::Profile p;
  p.surubdb = true;
  return p;
}

inline const std::vector<std::string>& key_list() {
  static const std::vector<std::string> k = {"din", "grp", "dia", "lng", "srf"};
  return k;
}

// The columns of certific other than the keys, in its order.
inline std::vector<std::string> nkey_list(rt::Session& s) {
  std::vector<std::string> out;
  for (const rt::FieldInfo& f : s.area("certific")->afields()) {
    const std::string n = rt::ascii_lower(f.name);
    bool key = false;
    for (const std::string& k : key_list()) key = key || k == n;
    if (!key) out.push_back(n);
  }
  return out;
}

// The field list of facert: its own columns, then every column of certific.
inline std::string facert_fields(rt::Session& s) {
  std::string f =
      "no N(4), _lst L, sur L, ctf L, data D, fldo C(2), nrdo N(7), dema C(50), cath C(50), "
      "prva N(14,4), cant N(11,3), client C(40), artnr N(8), gsrf C(6)";
  for (const rt::FieldInfo& fi : s.area("certific")->afields()) {
    f += ", " + fi.name + " " + fi.type;
    if (fi.type == 'N') {
      f += "(" + std::to_string(fi.width) + "," + std::to_string(fi.decimals) + ")";
    } else if (fi.type == 'C') {
      f += "(" + std::to_string(fi.width) + ")";
    }
  }
  return f;
}

inline rt::Value num(const char* text) { return rt::Value::numeric(*rt::Decimal::parse(text)); }
inline rt::Value chr(const char* text) { return rt::Value::character(text); }

struct Article {
  int artnr;
  const char* dema;
  const char* cath;
};
inline const Article kArticles[] = {{1, "SURUB DIN 933", "M8x40 G8.8 zn"},
                                    {2, "SURUB DIN 912", "M10x40,5 G10.9 zn"},
                                    {3, "PIULITA M8", "M8 zn"}};

// Makes and opens the tables of `folder` in `s` (fma, surub, certific), filled as above.
inline void make_firm(rt::Session& s, const std::string& folder) {
  const sql::Profile p = fastener_profile();
  for (const char* t : {"fismat", "surub", "certific"}) {
    const rt::Status made =
        sql::create_local_table(s, sql::test::table(t), p, sql::test::macros_for(p), folder);
    ASSERT_TRUE(made) << t << ": " << made.error().message;
  }
  s.close_all();
  for (auto [name, alias] : {std::pair{"fismat", "fma"}, std::pair{"surub", "surub"},
                             std::pair{"certific", "certific"}}) {
    rt::UseOptions o;
    o.alias = alias;
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    auto w = s.use(folder + "/" + sql::local_file_name(sql::test::table(name)), o);
    ASSERT_TRUE(w) << name << ": " << w.error().message;
  }
  ASSERT_TRUE(s.area("fma")->set_order("artnr"));
  ASSERT_TRUE(s.area("surub")->set_order("artnr"));
  for (const Article& a : kArticles) {
    ASSERT_TRUE(s.insert_into(
        "fma",
        {{"artnr", rt::Value::numeric(a.artnr)}, {"dema", chr(a.dema)}, {"cath", chr(a.cath)}}));
  }
  ASSERT_TRUE(s.insert_into("surub", {{"artnr", num("1")},
                                      {"din", num("933")},
                                      {"grp", num("8.8")},
                                      {"dia", num("8")},
                                      {"lng", num("40")},
                                      {"srf", chr("ZN")},
                                      {"gsrf", chr("zn")}}));
  ASSERT_TRUE(s.insert_into("surub", {{"artnr", num("2")},
                                      {"din", num("912")},
                                      {"grp", num("10.9")},
                                      {"dia", num("10")},
                                      {"lng", num("40.5")},
                                      {"srf", chr("ZN")},
                                      {"gsrf", chr("zn")}}));
  struct Cert {
    const char *din, *grp, *dia, *lng, *material, *file;
    const char* hrc_mn;
  };
  for (const Cert& c : {Cert{"933", "8.8", "8", "40", "C35", "c933_88.pdf", "22"},
                        Cert{"933", "10.9", "8", "40", "42CRMO4", "c933_109.pdf", "32"},
                        Cert{"912", "10.9", "10", "41", "C45", "c912_41.pdf", "33"}}) {
    ASSERT_TRUE(s.insert_into("certific", {{"din", num(c.din)},
                                           {"grp", num(c.grp)},
                                           {"dia", num(c.dia)},
                                           {"lng", num(c.lng)},
                                           {"srf", chr("ZN")},
                                           {"material", chr(c.material)},
                                           {"file", chr(c.file)},
                                           {"hrc_mn", num(c.hrc_mn)}}));
  }
}

// The invoice's work cursor, as the print dialog fills it (see the header comment).
inline void make_facert(rt::Session& s) {
  auto c = s.create_cursor("facert", facert_fields(s));
  ASSERT_TRUE(c) << c.error().message;
  struct Line {
    int no, artnr;
    bool sur, ctf;
    const char *din, *grp, *dia, *lng, *material, *file, *hrc_mn, *cant;
  };
  const Line lines[] = {
      {1, 1, true, true, "933", "8.8", "8", "40", "C35", "c933_88.pdf", "22", "100"},
      {2, 2, true, true, "912", "10.9", "10", "41", "C45", "c912_41.pdf", "33", "50.4"},
      {3, 3, false, false, "0", "0", "0", "0", "", "", "0", "200.6"},
      {4, 1, true, true, "933", "8.8", "8", "40", "C35", "c933_88.pdf", "22", "10"},
  };
  for (const Line& l : lines) {
    const Article& a = kArticles[l.artnr - 1];
    ASSERT_TRUE(s.insert_into("facert", {{"no", rt::Value::numeric(l.no)},
                                         {"_lst", rt::Value::logical(l.ctf)},
                                         {"sur", rt::Value::logical(l.sur)},
                                         {"ctf", rt::Value::logical(l.ctf)},
                                         {"fldo", chr("FA")},
                                         {"nrdo", num("1234")},
                                         {"dema", chr(a.dema)},
                                         {"cath", chr(a.cath)},
                                         {"prva", num("1.25")},
                                         {"cant", num(l.cant)},
                                         {"client", chr("CLIENT SRL")},
                                         {"artnr", rt::Value::numeric(l.artnr)},
                                         {"gsrf", chr(l.sur ? "zn" : "")},
                                         {"din", num(l.din)},
                                         {"grp", num(l.grp)},
                                         {"dia", num(l.dia)},
                                         {"lng", num(l.lng)},
                                         {"srf", chr(l.sur ? "ZN" : "")},
                                         {"material", chr(l.material)},
                                         {"file", chr(l.file)},
                                         {"hrc_mn", num(l.hrc_mn)}}));
  }
  ASSERT_TRUE(s.area("facert")->go_top());
}

// One facert line (1 for the first row) as field -> trimmed text ("T"/"F" for logicals).
inline std::map<std::string, std::string> line(rt::Session& s, int row) {
  std::map<std::string, std::string> out;
  rt::WorkArea* f = s.area("facert");
  const int32_t keep = f->recno();
  EXPECT_TRUE(f->go(row));
  for (const rt::FieldInfo& fi : f->afields()) {
    auto v = f->value(fi.name);
    std::string t;
    if (!v) {
      t = "<error>";
    } else if (v->type() == rt::Type::Logical) {
      t = v->logical() ? "T" : "F";
    } else if (v->is_number()) {
      t = v->number().to_string();
    } else if (v->is_text()) {
      t = std::string(rt::trim_blanks(v->text()));
    }
    out[rt::ascii_lower(fi.name)] = t;
  }
  (void)f->go(keep);
  return out;
}

// A field of the row of `artnr` in `alias` as trimmed text.
inline std::string field_of(rt::Session& s, const char* alias, int artnr, const char* field) {
  rt::WorkArea* a = s.area(alias);
  const int32_t keep = a->recno();
  std::string out = "<none>";
  if (auto f = a->seek(rt::Value::numeric(artnr)); f && *f) {
    auto v = a->value(field);
    if (v && v->is_number()) out = v->number().to_string();
    if (v && v->is_text()) out = std::string(rt::trim_blanks(v->text()));
  }
  if (keep > 0) (void)a->go(keep);
  return out;
}

}  // namespace nom::test

// The quick filter's conditions on one small table of articles, for the local engine, the
// alias filter and the server: the condition texts each target gets and the rows (by `nr`)
// each keeps. The rows are the same on every back end.
#pragma once

#include <string>
#include <vector>

#include "runtime/value/date.h"
#include "runtime/value/value.h"

namespace grid::filter_cases {

// Takes the text as given: blanks at its ends reach the filter unchanged, which the cases with
// "Apa m  " and "   " depend on.
inline rt::Value txt(std::string s) { return rt::Value::character(std::move(s)); }
// `n` counts units of the last decimal place, so num(500, 2) is 5.00 while num(10) is 10. Passing
// an amount in cents without the scale would make it a hundred times larger.
inline rt::Value num(long long n, int scale = 0) {
  return rt::Value::numeric(rt::Decimal::from_units(n, scale));
}
// Year 0 selects the empty date, and month and day are then ignored. For other years the result of
// from_ymd is dereferenced directly, so the arguments must form a real calendar date.
inline rt::Value day(int y, int m, int d) {
  return y == 0 ? rt::Value::date(rt::Date()) : rt::Value::date(*rt::Date::from_ymd(y, m, d));
}
inline rt::Value yes(bool b) { return rt::Value::logical(b); }

// art: nr N(2), denu C(20), cant N(8,2), data D, activ L.
struct Row {
  // Runs from 1 without gaps, in the order of the list. The alias test compares record numbers
  // with `kept`, so a row inserted out of order or a skipped number would break it.
  int nr;
  const char* denu;
  // The amount in hundredths: 1250 stands for 12.50. The local test passes it with scale 2; the
  // server test splits it into 12 and 50, a split that relies on amounts not being negative.
  long long cant_cents;
  // y = 0 marks an empty date, stored as the empty date locally and as 0000-00-00 on the server.
  int y, m, d;
  bool activ;
};
// The texts differ in ways the operators must tell apart: "Apa" and "apa" in case, row 4 holds a
// "%", row 5 a "_", and row 6 is blank. Rows 2 and 5 have a zero amount, rows 2 and 6 an empty
// date. Changing a row means working out `kept` again for the cases on that column.
inline const std::vector<Row>& rows() {
  static const std::vector<Row> r = {
      {1, "Apa minerala", 500, 2026, 1, 10, true}, {2, "apa plata", 0, 0, 0, 0, false},
      {3, "Bere blonda", 1250, 2026, 2, 1, true},  {4, "100% suc", 300, 2026, 1, 10, false},
      {5, "suc_mere", 0, 2026, 3, 5, true},        {6, "", 700, 0, 0, 0, false},
      {7, "Sucuri", 200, 2026, 2, 1, true},        {8, "Vin cu apa", 500, 2026, 3, 5, false},
  };
  return r;
}

// One call of filter_condition and what must come of it. The alias filter has no expected text
// here, because its values are written into the condition; only its rows are checked, against the
// same `kept`.
struct Case {
  std::string field;  // of art
  std::string op;
  rt::Value value;
  // Starts with " and " and ends with a blank, so it can be put straight between "wher .t." and
  // "orde by" in the tests' statement.
  std::string local;   // the condition on the local engine (values bound as ?qp_flt)
  // Differs from the local text mainly for texts, where the binary collation makes case count and
  // "!" is the escape character of LIKE.
  std::string server;  // the condition on the server
  // In ascending order: the tests compare whole vectors, so the same numbers in another order
  // would fail.
  std::vector<int> kept;
};

// For texts, "=" matches the beginning and ignores trailing blanks: "Apa m  " keeps row 1, while
// "apa" keeps only row 2 because case counts. "==" needs the whole text, so "apa" keeps nothing.
// Ordering compares as many characters as were typed: "Bere" is set against the first 4, so row 3,
// "Bere blonda", counts as equal and passes ">=" but not ">". The "%" operators ignore case, and a
// gap between words matches other characters, so "APA  min" finds "Apa minerala".
inline const std::vector<Case>& cases() {
  // For the other types the whole value is compared. cant <= 3 keeps 0.00, 3.00, 0.00 and 2.00,
  // rows 2, 4, 5 and 7. An empty date sorts before every real one, so data < 1 February 2026 keeps
  // rows 2 and 6 besides 1 and 4.
  static const std::vector<Case> c = {
      // Texts.
      {"denu",
       "=",
       txt("apa"),
       " and art.denu=?qp_flt ",
       " and art.denu LIKE CONVERT(?qp_flt USING utf8mb4) COLLATE utf8mb4_bin ESCAPE '!' ",
       {2}},
      {"denu",
       "=",
       txt("Apa m  "),
       " and art.denu=?qp_flt ",
       " and art.denu LIKE CONVERT(?qp_flt USING utf8mb4) COLLATE utf8mb4_bin ESCAPE '!' ",
       {1}},
      {"denu",
       "#",
       txt("apa"),
       " and art.denu#?qp_flt ",
       " and NOT (art.denu LIKE CONVERT(?qp_flt USING utf8mb4) COLLATE utf8mb4_bin ESCAPE '!') ",
       {1, 3, 4, 5, 6, 7, 8}},
      {"denu",
       "==",
       txt("apa"),
       " and rtrim(art.denu)==?qp_flt ",
       " and art.denu=CONVERT(?qp_flt USING utf8mb4) COLLATE utf8mb4_bin ",
       {}},
      {"denu",
       "==",
       txt("apa plata"),
       " and rtrim(art.denu)==?qp_flt ",
       " and art.denu=CONVERT(?qp_flt USING utf8mb4) COLLATE utf8mb4_bin ",
       {2}},
      {"denu",
       "<",
       txt("B"),
       " and art.denu<?qp_flt ",
       " and LEFT(art.denu,1)<CONVERT(?qp_flt USING utf8mb4) COLLATE utf8mb4_bin ",
       {1, 4, 6}},
      {"denu",
       ">=",
       txt("Bere"),
       " and art.denu>=?qp_flt ",
       " and LEFT(art.denu,4)>=CONVERT(?qp_flt USING utf8mb4) COLLATE utf8mb4_bin ",
       {2, 3, 5, 7, 8}},
      {"denu",
       ">",
       txt("Bere"),
       " and art.denu>?qp_flt ",
       " and LEFT(art.denu,4)>CONVERT(?qp_flt USING utf8mb4) COLLATE utf8mb4_bin ",
       {2, 5, 7, 8}},
      {"denu",
       "%%",
       txt("APA  min"),
       " and like(?qp_flt,chrtran(lower(alltrim(art.denu)),'*?',chr(1)+chr(2))) ",
       " and LOWER(art.denu) LIKE ?qp_flt ESCAPE '!' ",
       {1}},
      // A "%" typed by the user is a character, not a wildcard.
      {"denu",
       "%%",
       txt("%"),
       " and like(?qp_flt,chrtran(lower(alltrim(art.denu)),'*?',chr(1)+chr(2))) ",
       " and LOWER(art.denu) LIKE ?qp_flt ESCAPE '!' ",
       {4}},
      {"denu",
       "_%",
       txt("SUC_"),
       " and like(?qp_flt,chrtran(lower(alltrim(art.denu)),'*?',chr(1)+chr(2))) ",
       " and LOWER(art.denu) LIKE ?qp_flt ESCAPE '!' ",
       {5}},
      {"denu",
       "%_",
       txt("APA"),
       " and like(?qp_flt,chrtran(lower(alltrim(art.denu)),'*?',chr(1)+chr(2))) ",
       " and LOWER(art.denu) LIKE ?qp_flt ESCAPE '!' ",
       {8}},
      {"denu",
       "$",
       txt("apa"),
       " and ?qp_flt$art.denu ",
       " and LOCATE(CONVERT(?qp_flt USING utf8mb4) COLLATE utf8mb4_bin,art.denu)>0 ",
       {2, 8}},
      {"denu",
       "=\u00d8",
       txt(""),
       " and (empty(art.denu) or isnull(art.denu)) ",
       " and COALESCE(TRIM(art.denu),'')='' ",
       {6}},
      {"denu",
       "!\u00d8",
       txt(""),
       " and not (empty(art.denu) or isnull(art.denu)) ",
       " and COALESCE(TRIM(art.denu),'')<>'' ",
       {1, 2, 3, 4, 5, 7, 8}},
      // A blank value filters for blank fields.
      {"denu", "=", txt("   "), " and len(alltrim(art.denu))=0 ", " and TRIM(art.denu)='' ", {6}},
      {"denu",
       "#",
       txt(""),
       " and len(alltrim(art.denu))>0 ",
       " and TRIM(art.denu)<>'' ",
       {1, 2, 3, 4, 5, 7, 8}},
      // Numbers: 0 filters for 0.
      {"cant", "=", num(0), " and art.cant=?qp_flt ", " and art.cant=?qp_flt ", {2, 5}},
      {"cant",
       "#",
       num(0),
       " and art.cant#?qp_flt ",
       " and art.cant<>?qp_flt ",
       {1, 3, 4, 6, 7, 8}},
      {"cant", ">", num(10), " and art.cant>?qp_flt ", " and art.cant>?qp_flt ", {3}},
      {"cant", "<=", num(3), " and art.cant<=?qp_flt ", " and art.cant<=?qp_flt ", {2, 4, 5, 7}},
      {"cant", "==", num(500, 2), " and art.cant=?qp_flt ", " and art.cant=?qp_flt ", {1, 8}},
      {"cant",
       "=\u00d8",
       num(0),
       " and (empty(art.cant) or isnull(art.cant)) ",
       " and COALESCE(art.cant,0)=0 ",
       {2, 5}},
      {"cant",
       "!\u00d8",
       num(0),
       " and not (empty(art.cant) or isnull(art.cant)) ",
       " and COALESCE(art.cant,0)<>0 ",
       {1, 3, 4, 6, 7, 8}},
      // Dates: the empty date filters for empty dates.
      {"data", "=", day(2026, 1, 10), " and art.data=?qp_flt ", " and art.data=?qp_flt ", {1, 4}},
      {"data", "=", day(0, 0, 0), " and art.data=?qp_flt ", " and art.data=?qp_flt ", {2, 6}},
      {"data",
       "<",
       day(2026, 2, 1),
       " and art.data<?qp_flt ",
       " and art.data<?qp_flt ",
       {1, 2, 4, 6}},
      {"data",
       ">=",
       day(2026, 2, 1),
       " and art.data>=?qp_flt ",
       " and art.data>=?qp_flt ",
       {3, 5, 7, 8}},
      {"data",
       "=\u00d8",
       day(0, 0, 0),
       " and (empty(art.data) or isnull(art.data)) ",
       " and (art.data IS NULL OR art.data='0000-00-00') ",
       {2, 6}},
      {"data",
       "!\u00d8",
       day(0, 0, 0),
       " and not (empty(art.data) or isnull(art.data)) ",
       " and (art.data IS NOT NULL AND art.data<>'0000-00-00') ",
       {1, 3, 4, 5, 7, 8}},
      // Logicals: .F. filters for .F.
      {"activ", "=", yes(true), " and art.activ=?qp_flt ", " and art.activ=?qp_flt ", {1, 3, 5, 7}},
      {"activ",
       "=",
       yes(false),
       " and art.activ=?qp_flt ",
       " and art.activ=?qp_flt ",
       {2, 4, 6, 8}},
      {"activ",
       "#",
       yes(true),
       " and art.activ#?qp_flt ",
       " and art.activ<>?qp_flt ",
       {2, 4, 6, 8}},
      {"activ",
       "=\u00d8",
       yes(false),
       " and (empty(art.activ) or isnull(art.activ)) ",
       " and COALESCE(art.activ,0)=0 ",
       {2, 4, 6, 8}},
  };
  return c;
}

}  // namespace grid::filter_cases

// For the tests of the lists: the list firm's articles, groups and places with documents of
// every listed kind, their partners and their document forms, written as local tables or on
// the test server. Prices, VAT rates and partners are chosen so that every total of a list
// is a figure of its own: a form whose prices hold VAT (BF), a sale without a partner, a
// sale outside December, a removed line and lines at a client's place.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/fixture/list_firm.h"

namespace lists::test {

// dest and surs are partner codes, 0 for none. The kind and td decide which table a code belongs
// to: surs 1 of NI 1 is a supplier because td is "f", while surs 7 of NI 2, with an empty td, is
// an external place.
struct DocHeader {
  std::string fetr, fldo;
  int nrdo;
  std::string data;  // yyyy-mm-dd
  int dest, surs;
  std::string td, tipd, nota;
};
// Quantities and prices are decimal texts: the server writer puts them into its SQL as they stand
// and the local writer passes them to num, so both back ends start from the same digits. no must
// be unique within its table, because the server writer finds a line again by it alone.
struct DocLine {
  std::string fetr, fldo;
  int nrdo, no, artnr;
  std::string tl;
  int lp;
  std::string cant, prun, prva;
  int tva;
};
// Serves four tables. For the external places codi is written to lp and denu to lopa.
struct Partner {
  int codi;
  std::string denu;
};
// tvam tells that the prices on this form already hold VAT, which the lists take out before
// summing.
struct DocForm {
  std::string cod, tipd;
  bool tvam;
};

struct ListDocuments {
  std::vector<DocHeader> headers;
  std::vector<DocLine> lines;        // tran
  std::vector<DocLine> order_lines;  // ctran
  std::vector<Partner> clients, suppliers, destinations, external_places;
  std::vector<DocForm> forms;

  // The expected rows of the list tests are computed from these figures; changing a quantity,
  // price, date or partner here means working those rows out again.
  static ListDocuments standard() {
    ListDocuments d;
    // Code 1 stands for a different name among clients, suppliers and destinations, so a lookup in
    // the wrong table shows up as a wrong partner.
    d.clients = {{1, "CLIENT ALFA SRL"}, {2, "BETA COM"}};
    d.suppliers = {{1, "FURNIZOR UNU"}, {2, "ALT FURNIZOR"}};
    d.destinations = {{1, "SECTIA A"}};
    d.external_places = {{7, "DEPOZIT EXTERN"}};
    // BF is the only form with the flag set, so BF 2 alone tests the removal of VAT.
    d.forms = {{"FA", "F", false}, {"BF", "F", true},  {"NR", " ", false}, {"BC", " ", false},
               {"NI", " ", false}, {"AV", "A", false}, {"CC", "C", false}};
    // FA 4 is the one document outside December and FA 3 the one sale with dest 0. FA 4 has a
    // higher number but an earlier date than FA 1 and FA 3, which tells sorting by date from
    // sorting by number.
    d.headers = {
        {"re", "NR", 1, "2026-12-02", 0, 1, "", " ", "intrare"},
        {"re", "NR", 2, "2026-12-05", 0, 2, "", " ", ""},
        {"va", "FA", 1, "2026-12-03", 1, 0, "", "F", ""},
        {"va", "BF", 2, "2026-12-04", 2, 0, "", "F", "cu tva"},
        {"va", "FA", 3, "2026-12-10", 0, 0, "", "F", ""},
        {"va", "FA", 4, "2026-11-20", 1, 0, "", "F", ""},
        {"co", "BC", 2, "2026-12-06", 1, 0, "", " ", ""},
        {"ti", "NI", 1, "2026-12-07", 0, 1, "f", " ", ""},
        {"ti", "NI", 2, "2026-12-08", 0, 7, "", " ", ""},
        {"to", "AV", 1, "2026-12-08", 1, 0, "c", "A", ""},
        {"cc", "CC", 1, "2026-12-09", 2, 0, "", "C", ""},
    };
    d.lines = {
        {"re", "NR", 1, 1, 100, " ", 1, "4", "2.5", "0", 19},
        {"re", "NR", 1, 2, 101, " ", 1, "2", "3", "0", 19},
        {"re", "NR", 2, 3, 102, " ", 2, "10", "0.1", "0", 9},
        {"va", "FA", 1, 4, 101, " ", 1, "1", "3", "5", 19},
        {"va", "FA", 1, 5, 100, " ", 1, "2", "2.5", "4", 19},
        {"VA", "FA", 1, 6, 101, " ", 1, "100", "3", "5", 19},
        {"va", "BF", 2, 7, 100, " ", 2, "3", "2.5", "11.9", 19},
        {"va", "FA", 3, 8, 102, " ", 2, "7", "0.1", "0.33", 9},
        {"va", "FA", 3, 9, 103, "c", 41, "1", "20", "30", 19},
        {"va", "FA", 4, 10, 101, " ", 1, "1", "3", "5", 19},
        {"co", "BC", 2, 11, 101, " ", 1, "1", "3", "0", 19},
        {"ti", "NI", 1, 12, 106, "s", 61, "2", "5", "6", 19},
        {"ti", "NI", 2, 13, 100, " ", 1, "1", "2.5", "3", 19},
        {"to", "AV", 1, 14, 103, "c", 41, "1", "20", "25", 19},
    };
    // Orders are numbered from 1 again because they go to a table of their own. They sum to 5 x 4
    // + 2 x 6.5 = 33. Neither writer stores their tl, lp or prun.
    d.order_lines = {{"cc", "CC", 1, 1, 100, "", 0, "5", "0", "4", 19},
                     {"cc", "CC", 1, 2, 101, "", 0, "2", "0", "6.5", 9}};
    return d;
  }
};

// The tables the list statements name, local: those of write_local and cli, fur, doc, scoco,
// lopae, lopa, ctran, with the firm's and the documents' rows, opened under their names by
// open_local_documents; write_server_documents gives the same rows on the test server.
inline rt::Value day(const std::string& ymd) {
  // Cuts the text at fixed positions, so month and day need their leading zero: "2026-12-02", not
  // "2026-12-2".
  return rt::Value::date(*rt::Date::from_ymd(
      std::stoi(ymd.substr(0, 4)), std::stoi(ymd.substr(5, 2)), std::stoi(ymd.substr(8, 2))));
}

inline const char* const kDocumentTables[] = {"fisdoc", "tran",  "fismat", "LPK",
                                              "grdic",  "cli",   "fur",    "doc",
                                              "scoco",  "lopae", "lopa",   "ctran"};

// Returns void so that ASSERT_TRUE can be used; a table that fails to open ends the loop, and
// callers test HasFatalFailure afterwards.
inline void open_local_documents(rt::Session& s, const std::string& folder) {
  for (const char* t : kDocumentTables) {
    rt::UseOptions o;
    // The alias is the lower-case name, so LPK is opened as lpk.
    o.alias = rt::ascii_lower(t);
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    auto w = s.use(trans::test::table_path(folder, t), o);
    ASSERT_TRUE(w) << t << ": " << w.error().message;
  }
}

// Creates the files and fills them through a session of its own. The firm's tables come first,
// then the seven that only the lists need, then the rows. The folder must exist, and the caller
// opens the result with open_local_documents.
inline void write_local_documents(const ListDocuments& d, const std::string& folder) {
  ListFirm firm = ListFirm::standard();
  // The firm's own lines are dropped so that the totals come only from the lines of d.
  firm.lines.clear();
  write_local(firm, folder);
  if (::testing::Test::HasFatalFailure()) return;
  const sql::Profile p = trans::test::local_profile();
  rt::Session s;
  for (const char* t : {"cli", "fur", "doc", "scoco", "lopae", "lopa", "ctran"}) {
    const rt::Status made =
        sql::create_local_table(s, sql::test::table(t), p, sql::test::macros_for(p), folder);
    ASSERT_TRUE(made) << t << ": " << made.error().message;
  }
  // Empties the session before all twelve tables are opened under the aliases that the inserts
  // below use.
  s.close_all();
  open_local_documents(s, folder);
  if (::testing::Test::HasFatalFailure()) return;
  auto C = [](const std::string& t) { return rt::Value::character(t); };
  auto N = [](int n) { return rt::Value::numeric(n); };
  for (const Partner& c : d.clients)
    ASSERT_TRUE(s.insert_into("cli", {{"codi", N(c.codi)}, {"denu", C(c.denu)}}));
  for (const Partner& c : d.suppliers)
    ASSERT_TRUE(s.insert_into("fur", {{"codi", N(c.codi)}, {"denu", C(c.denu)}}));
  for (const Partner& c : d.destinations)
    ASSERT_TRUE(s.insert_into("scoco", {{"codi", N(c.codi)}, {"denu", C(c.denu)}}));
  for (const Partner& c : d.external_places)
    ASSERT_TRUE(s.insert_into("lopae", {{"lp", N(c.codi)}, {"lopa", C(c.denu)}}));
  for (const DocForm& f : d.forms)
    ASSERT_TRUE(s.insert_into(
        "doc", {{"cod", C(f.cod)}, {"tipd", C(f.tipd)}, {"tvam", rt::Value::logical(f.tvam)}}));
  for (const DocHeader& h : d.headers)
    ASSERT_TRUE(s.insert_into("fisdoc", {{"fetr", C(h.fetr)},
                                         {"fldo", C(h.fldo)},
                                         {"nrdo", N(h.nrdo)},
                                         {"data", day(h.data)},
                                         {"dest", N(h.dest)},
                                         {"surs", N(h.surs)},
                                         {"td", C(h.td)},
                                         {"tipd", C(h.tipd)},
                                         {"nota", C(h.nota)}}));
  for (const DocLine& l : d.lines)
    ASSERT_TRUE(s.insert_into("tran", {{"fetr", C(l.fetr)},
                                       {"fldo", C(l.fldo)},
                                       {"nrdo", N(l.nrdo)},
                                       {"no", N(l.no)},
                                       {"artnr", N(l.artnr)},
                                       {"tl", C(l.tl)},
                                       {"lp", N(l.lp)},
                                       {"cant", num(l.cant)},
                                       {"prun", num(l.prun)},
                                       {"prva", num(l.prva)},
                                       {"tva", N(l.tva)}}));
  for (const DocLine& l : d.order_lines)
    ASSERT_TRUE(s.insert_into("ctran", {{"fetr", C(l.fetr)},
                                        {"fldo", C(l.fldo)},
                                        {"nrdo", N(l.nrdo)},
                                        {"no", N(l.no)},
                                        {"artnr", N(l.artnr)},
                                        {"cant", num(l.cant)},
                                        {"prva", num(l.prva)},
                                        {"tva", N(l.tva)}}));
  // Closes the tables so that the test can open the files in its own session.
  s.close_all();
}

// The server's counterpart of write_local_documents: it has to store the same values, since both
// back ends are checked against one set of expected rows.
inline void write_server_documents(const ListDocuments& d, sql::test::ServerFirm& db) {
  ListFirm firm = ListFirm::standard();
  firm.lines.clear();
  write_server(firm, db);
  auto q = [](const std::string& t) { return "'" + t + "'"; };
  auto n = [](int v) { return std::to_string(v); };
  for (const Partner& c : d.clients)
    db.exec("insert into cli (codi, denu) values (" + n(c.codi) + ", " + q(c.denu) + ")");
  for (const Partner& c : d.suppliers)
    db.exec("insert into fur (codi, denu) values (" + n(c.codi) + ", " + q(c.denu) + ")");
  for (const Partner& c : d.destinations)
    db.exec("insert into scoco (codi, denu) values (" + n(c.codi) + ", " + q(c.denu) + ")");
  for (const Partner& c : d.external_places)
    db.exec("insert into lopae (lp, lopa) values (" + n(c.codi) + ", " + q(c.denu) + ")");
  // The flag is stored as a number here and as a logical in the local table.
  for (const DocForm& f : d.forms)
    db.exec("insert into doc (cod, tipd, tvam) values (" + q(f.cod) + ", " + q(f.tipd) + ", " +
            (f.tvam ? "1" : "0") + ")");
  for (const DocHeader& h : d.headers) {
    // header() takes no surs, tipd or nota, so the update adds them, finding the row by kind, form
    // and number. These three together must therefore be unique among the headers.
    db.header(h.fetr, h.fldo, h.nrdo, h.data, h.dest, h.td);
    db.exec("update fisdoc set surs = " + n(h.surs) + ", tipd = " + q(h.tipd) +
            ", nota = " + q(h.nota) + " where fetr = " + q(h.fetr) + " and fldo = " + q(h.fldo) +
            " and nrdo = " + n(h.nrdo));
  }
  for (const DocLine& l : d.lines) {
    // The helper's line gets no prva or tva here; the update after it sets them by no.
    sql::test::Line line;
    line.fetr = l.fetr;
    line.fldo = l.fldo;
    line.nrdo = l.nrdo;
    line.no = l.no;
    line.artnr = l.artnr;
    line.tl = l.tl;
    line.lp = l.lp;
    line.cant = l.cant;
    line.prun = l.prun;
    db.line(line);
    db.exec("update tran set prva = " + l.prva + ", tva = " + n(l.tva) + " where no = " + n(l.no));
  }
  for (const DocLine& l : d.order_lines) {
    // order_line gets only the key of the line; article, quantity, price and VAT rate follow in
    // the update. Its search by no alone is enough because ctran holds just these lines' numbers,
    // apart from those in tran.
    db.order_line("ctran", l.fetr, l.fldo, l.nrdo, l.no);
    db.exec("update ctran set artnr = " + n(l.artnr) + ", cant = " + l.cant + ", prva = " + l.prva +
            ", tva = " + n(l.tva) + " where no = " + n(l.no));
  }
}

}  // namespace lists::test

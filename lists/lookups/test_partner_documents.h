// For the tests of the list partner lookups: the list documents with what the lookups tell
// apart, written as local tables or on the test server.
#pragma once

#include "lists/lc/test_list_documents.h"

namespace lists::test {

// The list documents and an external place of the code of a supplier, both sources of
// internal receipts; an external place of a client's name, both receivers of hand-overs;
// transfers to an own place (lopa 3, added by the writers below) and to a client dealer (dcod
// 41); client 2 blocked.
inline ListDocuments partner_documents() {
  ListDocuments d = ListDocuments::standard();
  d.external_places.push_back({1, "MAGAZIE EXTERNA"});
  d.external_places.push_back({8, "CLIENT ALFA SRL"});
  d.clients.push_back({3, "DEALER GAMA"});
  d.headers.push_back({"ti", "NI", 3, "2026-12-09", 0, 1, "", " ", ""});
  d.headers.push_back({"to", "AV", 2, "2026-12-10", 8, 0, "", "A", ""});
  d.headers.push_back({"ts", "TR", 1, "2026-12-11", 3, 0, "", " ", ""});
  d.headers.push_back({"ts", "TR", 2, "2026-12-12", 41, 0, "c", " ", ""});
  return d;
}

// The rows that ListDocuments does not carry, after write_local_documents and with the
// tables open (open_local_documents).
inline void add_local_partner_rows(rt::Session& s) {
  ASSERT_TRUE(s.insert_into(
      "lopa", {{"lp", rt::Value::numeric(3)}, {"lopa", rt::Value::character("MAGAZIN 3")}}));
  rt::WorkArea* cli = s.area("cli");
  ASSERT_TRUE(cli->locate("codi = 3"));
  ASSERT_TRUE(cli->replace({{"dcod", rt::Value::numeric(41)}}));
  ASSERT_TRUE(cli->locate("codi = 2"));
  ASSERT_TRUE(cli->replace({{"blocat", rt::Value::logical(true)}}));
}

inline void add_server_partner_rows(sql::test::ServerFirm& db) {
  db.exec("insert into lopa (lp, lopa) values (3, 'MAGAZIN 3')");
  db.exec("update cli set dcod = 41 where codi = 3");
  db.exec("update cli set blocat = 1 where codi = 2");
}

}  // namespace lists::test

// For the tests on a firm of the test server: one station of the firm, with its session,
// server object, network status and the blank article variables of the caller.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/network/network_status.h"
#include "data/sql/catalogue/vztru.h"
#include "data/sql/connection/handles.h"
#include "data/sql/routines/test_server_firm.h"
#include "nomenclatures/articles/article_service.h"
#include "nomenclatures/articles/test_articles.h"

namespace nom::test {

// The structure of the article table, for the caller's blank article variables.
inline std::vector<rt::FieldInfo> article_fields(rt::Session& s) {
  auto c = s.create_cursor(
      "fields_",
      "artnr N(8), acci N(5,1), avta C(3), cath C(50), cmin N(9,2), dema C(50), fmlp N(5), "
      "grup N(3), pcua N(15,4), prv1 N(15,4), prva N(15,4), tva N(2), unma C(10), v1vta C(3), "
      "vvta C(3), gr1 C(3), gr2 C(4), dema1 C(83), masa N(10,5), volum N(7,3), tverde N(6,2), "
      "codbar C(17), cutie N(8,2), bax N(5), palet N(7), codart C(17), umsec C(6), "
      "umcoef N(8,4), cvamal C(8)");
  EXPECT_TRUE(c) << c.error().message;
  std::vector<rt::FieldInfo> f = (*c)->afields();
  (void)s.close("fields_");
  return f;
}

// One station of the firm: its session, server object and service environment.
struct Station {
  Station(sql::test::ServerFirm& firm, const sql::Profile& profile, const std::string& dp,
          std::string name, lib::ScriptedMessages& m)
      : messages(m),
        sqs(handles, messages, {firm.db().connection_string(), firm.db().name()}, true),
        status(session, messages, {std::move(name), 0}) {
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    EXPECT_TRUE(v) << v.error().message;
    vztru.emplace(std::move(v).value());
    server.emplace(ArticleServer{sql::CommandEnv{session, messages}, sqs, *vztru});
    EXPECT_TRUE(status.ini(dp));
    record = ArticleRecord::blank(article_fields(session));
  }
  ArticleEnv env(const std::string& dp, ArticleSettings settings = {}) {
    settings.dpath = dp;
    ArticleEnv e{session, messages, forms, &status, &*server};
    e.settings = std::move(settings);
    return e;
  }
  lib::ScriptedMessages& messages;
  sql::Handles handles;
  rt::Session session;
  sql::SQS sqs;
  data::NetworkStatus status;
  std::optional<sql::Vztru> vztru;
  std::optional<ArticleServer> server;
  ScriptedForms forms;
  ArticleRecord record;
  trans::Line line;
};

}  // namespace nom::test

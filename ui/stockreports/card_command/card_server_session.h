// stockui::CardServerSession: what the stock card needs on a firm on the SQL server, made for
// one run of the card over the session's server object: the firm's structure catalogue, the
// firm's container of views (vz.dbc of the data folder) with the catalogue's logical fields,
// and the view openers through which the card's tables open as the container's views (their
// small mark and index tags from the catalogue). While it lives, the key variables the
// container's views of one key read (the document key, the article, the place, the lot ...)
// stand blank in front of the session's variables, so that the views the card opens by table
// name (the lot check's) fetch no rows until the card asks for its own.
#pragma once

#include <optional>
#include <string>

#include "data/sql/catalogue/vztru.h"
#include "data/sql/connection/sqs.h"
#include "data/sql/views/firm_views.h"
#include "data/table_opening/view_openers.h"
#include "lib/values/local_names.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "shell/session/app.h"
#include "stockreports/card_environment/card_driver.h"

namespace stockui {

inline constexpr std::string_view kCardServerUnreachable = "Nu se poate face conexiunea la server.";

// What the view openers know of the catalogue's tables: unknown tables give nullopt (the
// opener then keeps the caller's choice of rows) and no tags.
data::ViewCatalogue view_catalogue(const sql::Vztru& catalogue);

class CardServerSession {
 public:
  // `sqs` connected; everything borrowed must outlive the object.
  CardServerSession(const shell::App& app, rt::Session& session, sql::SQS& sqs);
  ~CardServerSession();
  CardServerSession(const CardServerSession&) = delete;
  CardServerSession& operator=(const CardServerSession&) = delete;

  // The error that kept the catalogue from being made (none: ready).
  const std::optional<rt::Error>& error() const { return error_; }
  // The link the card's entry opens its tables through; empty while error() is set.
  stock::CardServerLink link();
  data::ViewOpeners* views() { return openers_ ? &*openers_ : nullptr; }

 private:
  rt::Session& session_;
  sql::SQS& sqs_;
  rt::Resolver* outer_;
  lib::LocalNames keys_;
  std::string dbc_path_;
  std::optional<rt::Error> error_;
  std::optional<sql::Vztru> catalogue_;
  std::optional<sql::FirmViews> views_;
  std::optional<data::ViewOpeners> openers_;
};

}  // namespace stockui

/*
 * Builds the card's way to the server tables in steps: the catalogue, the container's views, then
 * the openers over both. The constructor stops at the first error and leaves the later members
 * empty. link() hands out pointers into these members, so a link must not outlive the object.
 */
#include "ui/stockreports/card_command/card_server_session.h"

#include "data/sql/data_model/table_fields.h"
#include "data/table_opening/folder_roles.h"
#include "shell/back_end/firm_catalogue.h"

namespace stockui {

data::ViewCatalogue view_catalogue(const sql::Vztru& catalogue) {
  data::ViewCatalogue c;
  // Both functions keep a reference to the catalogue, which must outlive the result. In the
  // session below catalogue_ is declared before openers_ and so is destroyed after it.
  c.small = [&catalogue](std::string_view table) -> std::optional<bool> {
    const sql::VZ_ACTSTRU* t = catalogue.get(table);
    if (t == nullptr) return std::nullopt;
    return t->small;
  };
  c.tags = [&catalogue](std::string_view table) {
    std::vector<rt::cdx::TagSpec> out;
    if (const sql::VZ_ACTSTRU* t = catalogue.get(table)) {
      for (const sql::Tag& tag : t->tag_defs) out.push_back(sql::tag_spec(tag));
    }
    return out;
  };
  return c;
}

CardServerSession::CardServerSession(const shell::App& app, rt::Session& session, sql::SQS& sqs)
    : session_(session), sqs_(sqs), outer_(session.outer()), keys_(outer_) {
  for (const char* n : {"codi", "artnr", "lp", "prun", "nrdo"}) keys_.set(n, rt::Value::numeric(0));
  for (const char* n : {"tl", "lot", "fetr", "fldo"}) keys_.set(n, rt::Value::character(""));
  keys_.set("data", rt::Value::date(rt::Date()));
  session_.set_outer(&keys_);
  const rt::Value dpath = app.get("dpath");
  dbc_path_ =
      data::with_trailing_separator(dpath.is_text() ? std::string(dpath.text()) : std::string()) +
      "vz.dbc";
  auto made = shell::server_catalogue(shell::server_profile(app), app.key_macros());
  if (!made) {
    error_ = made.error();
    return;
  }
  catalogue_.emplace(std::move(made).value());
  views_.emplace(session, sqs_, dbc_path_);
  views_->set_logicals(sql::catalogue_logicals(*catalogue_));
  openers_.emplace(session, *views_, view_catalogue(*catalogue_));
}

CardServerSession::~CardServerSession() {
  // Puts the former resolver back only while keys_ is still in front, so one set by other code in
  // the meantime is not overwritten.
  if (session_.outer() == &keys_) session_.set_outer(outer_);
}

stock::CardServerLink CardServerSession::link() {
  // Without an error the constructor ran to its end, so the optionals below are filled.
  if (error_ || sqs_.connection() == nullptr) return {};
  return {.views = &*openers_,
          .vztru = &*catalogue_,
          .connection = sqs_.connection(),
          .dbc_path = dbc_path_};
}

}  // namespace stockui

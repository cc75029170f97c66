/*
 * Keeps the current kind and form, the key made from them and the map filled by init, and uses
 * them to decide which file stands under the alias tran. The setters keep the key in step, so a
 * lookup is right as soon as they return. check compares that file with the open one and swaps it
 * if needed, while attach gives the openers the same lookup.
 */
#include "data/table_opening/trx.h"

#include <filesystem>
#include <utility>

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace data {
namespace {

// A value that is not text counts as empty, so a numeric kind or form raises no error.
std::string text_of(const rt::Value& v) { return v.is_text() ? v.text() : std::string(); }

std::string key_of(std::string_view fetr, std::string_view fldo) {
  return std::string(fetr.substr(0, 2)) + std::string(fldo);
}

// The variable's text, none when the resolver does not have it.
std::optional<std::string> variable(rt::Resolver& vars, std::string_view name) {
  auto slot = vars.bind(rt::NameRef{{}, name, true});
  if (!slot) return std::nullopt;
  auto v = vars.value(*slot);
  if (!v) return std::nullopt;
  return text_of(*v);
}

}  // namespace

TRX::TRX(rt::Session& session, lib::Messages& messages)
    : session_(session), messages_(messages), key_(key_of(fetr_, fldo_)) {}

void TRX::set_fetr(std::string_view v) {
  if (v == fetr_) return;
  fetr_ = std::string(v);
  key_ = key_of(fetr_, fldo_);
}

void TRX::set_fldo(std::string_view v) {
  if (v == fldo_) return;
  fldo_ = std::string(v);
  key_ = key_of(fetr_, fldo_);
}

void TRX::init(const rt::Array& rows, rt::Resolver* vars) {
  if (rows.two_dimensional() && rows.cols() >= 3) {
    for (size_t r = 1; r <= rows.rows(); ++r) {
      const std::string kind = text_of(rows.at(r, 1));
      const std::string form = text_of(rows.at(r, 2));
      // emplace never overwrites, so an empty table name also holds its key against later rows,
      // and table() then falls back to db_.
      k_.emplace(key_of(kind, form), std::string(rt::trim_blanks(text_of(rows.at(r, 3)))));
    }
  }
  if (vars == nullptr) return;
  if (auto f = variable(*vars, "fetr")) set_fetr(*f);
  if (auto f = variable(*vars, "fldo")) set_fldo(*f);
}

std::string TRX::table() const {
  auto it = k_.find(key_);
  return it == k_.end() || it->second.empty() ? db_ : it->second;
}

std::string TRX::db(std::optional<std::string_view> fetr, std::optional<std::string_view> fldo) {
  if (fetr) set_fetr(*fetr);
  if (fldo) set_fldo(*fldo);
  std::string name = table();
  messages_.ww(0.8, name);
  return name;
}

rt::Status TRX::check(TableOpeners& openers, lib::DB_STATUS* dbtr) {
  // Goes through db(), so the name is shown even when nothing has to be reopened.
  db1_ = db();
  rt::WorkArea* tran = session_.area("tran");
  if (tran != nullptr && rt::ascii_lower(std::filesystem::path(tran->dbf()).stem().string()) ==
                             rt::ascii_lower(db1_)) {
    return {};
  }
  const int selected = session_.selected();
  // Worked out before the close, like the order below, because the area is gone afterwards.
  const bool tran_selected = tran != nullptr && tran->number() == selected;
  std::string order;
  if (tran != nullptr) {
    order = tran->order();
    session_.close(tran->number());
  }
  auto opened = openers.dcu(db1_, "tran", order);
  rt::Status result;
  if (!opened) {
    result = opened.error();
  } else if (dbtr != nullptr) {
    result = dbtr->setrelas("tran", dbtr->trgs);
  }
  // The reopened tran may have another area number, so it is selected by alias and not by the old
  // number.
  if (tran_selected) {
    (void)session_.select("tran");
  } else {
    (void)session_.select(selected);
  }
  return result;
}

void TRX::attach(TableOpeners& openers) {
  // Looks the table up at each call, so later changes of kind count, and uses table() to show no
  // message.
  openers.set_line_table_map([this] { return table(); });
}

}  // namespace data

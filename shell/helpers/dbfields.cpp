/*
 * Chooses a field list once, in the constructor, from the object's name and the page's kind;
 * copying and writing back then loop over that list. Both directions first ask usable() for the
 * work area, so an absent or different table answers false, while a failing read or write gives an
 * error.
 */
#include "shell/helpers/dbfields.h"

#include <filesystem>

#include "runtime/value/ascii.h"

namespace shell {

DbFields::DbFields(std::string name, std::string_view page_name,
                   const std::function<bool(std::string_view, std::string_view)>& has_column)
    : name_(rt::ascii_lower(name)) {
  const std::string page = rt::ascii_lower(page_name);
  // The page name frmgtrrx gives rx; a name without the prefix leaves the kind empty.
  if (page.rfind("frmgtr", 0) == 0) fetr_ = page.substr(6);
  db_ = name_;
  // Reads db_ at the time of the call, so the later check for user asks about the file chosen
  // below, such as tran_rx.
  auto has = [&](std::string_view f) { return has_column && has_column(db_, f); };
  if (name_ == "tran") db_ = fetr_ == "rx" ? "tran_rx" : fetr_ == "fc" ? "ftran" : "tran";
  if (fetr_ == "rx") {
    if (name_ == "fisdoc") fields_ = {"dvta", "dcurs"};
    if (name_ == "fisdrx") fields_ = {"txvam", "tsport", "txserv", "ovrin", "total"};
    if (name_ == "tran") fields_ = {"pret"};
  } else if (fetr_ == "fc") {
    if (name_ == "fisdoc") fields_ = {"dvta", "dcurs"};
    if (name_ == "fdfc") fields_ = {"clivr", "cert"};
    if (name_ == "tran") fields_ = {"tlivr1", "tlivr", "descr", "pret"};
  } else if (name_ == "fisdoc" && has("datamodif")) {
    // Reached only for kinds other than rx and fc, so a header on those pages never gets this
    // field.
    fields_ = {"datamodif"};
  }
  if (name_ == "tran" && has("user")) fields_.push_back("user");
  for (const std::string& f : fields_) props_.set(f, rt::Value::character(""));
}

rt::WorkArea* DbFields::usable(rt::Session& session) const {
  if (fields_.empty()) return nullptr;
  const std::string alias = server && name_ == "tran" ? "trann" : name_;
  rt::WorkArea* a = session.area(alias);
  if (!a) return nullptr;
  if (!server &&
      rt::ascii_lower(std::filesystem::path(a->dbf()).stem().string()) != rt::ascii_lower(db_))
    return nullptr;
  return a;
}

rt::Result<bool> DbFields::initialize(rt::Session& session, bool forced) {
  if (initialized_ && !forced) return true;
  auto done = scatt(session, false);
  if (!done) return done;
  initialized_ = true;
  return done;
}

rt::Result<bool> DbFields::scatt(rt::Session& session, bool from_current_row) {
  rt::WorkArea* a = usable(session);
  if (!a) return false;
  for (const std::string& f : fields_) {
    if (f == "datamodif") continue;
    auto v = a->value(f);
    // An error here leaves the fields before this one already copied.
    if (!v) return v.error();
    rt::Value value = from_current_row ? *v : rt::blank_like(*v);
    // A blank number keeps its field's decimals, which the page's box shows and types in.
    if (!from_current_row && v->is_number() && !v->is_null())
      value = rt::Value::numeric(rt::Decimal(0).rescale(v->number().scale()));
    // The handler runs before the value is stored, so props_ still holds the previous price at
    // that moment.
    if (f == "pret" && on_pret) on_pret(value);
    props_.set(f, std::move(value));
  }
  // Runs after the loop, when the copied fields are all in props_.
  if (name_ == "fisdrx" && on_fisdrx) on_fisdrx();
  return true;
}

rt::Result<bool> DbFields::gath(rt::Session& session, std::string_view user, rt::Date today) {
  rt::WorkArea* a = usable(session);
  if (!a) return false;
  rt::NameValues values;
  for (const std::string& f : fields_) {
    if (f == "user" && name_ == "tran")
      values.emplace_back(f, rt::Value::character(std::string(user)));
    else if (f == "datamodif")
      values.emplace_back(f, rt::Value::date(today));
    else if (props_.has(f))
      values.emplace_back(f, props_.get(f));
  }
  // The values are collected first and handed to the row in one call.
  if (auto s = a->replace(values); !s) return s.error();
  return true;
}

}  // namespace shell

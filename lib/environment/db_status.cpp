/*
 * Copies an alias's settings out of the session, then uses the copy to relate a reopened table,
 * build an index or hold a key range. The alias is kept as text and looked up at each use, so no
 * work area pointer outlives a close and reopen. sk, sk_expr and sk_value pass through
 * set_range_if_changed, which compares with vkey; sk_force goes straight to set_range, which sets
 * the key and then counts. Counting evaluates idxe, so that must be filled in first.
 */
#include "lib/environment/db_status.h"

#include <fmt/format.h>

#include <cctype>
#include <chrono>
#include <filesystem>

#include "runtime/expr/expression.h"
#include "runtime/session/env_guard.h"
#include "runtime/value/ascii.h"

namespace lib {
namespace {

// The tag ix builds: named after its file, as a standalone index is known by its file name.
std::string tag_for(const std::string& file) {
  // "2024-stocks.cdx" has the stem "2024-stocks", loses the dash, gets "ix" because it starts with
  // a digit, and is cut to "ix2024stoc". The prefix goes on before the cut, so it counts towards
  // the ten characters.
  std::string stem = std::filesystem::path(file).stem().string();
  std::string tag;
  for (char c : stem)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') tag += c;
  if (tag.empty() || std::isdigit(static_cast<unsigned char>(tag[0]))) tag = "ix" + tag;
  return tag.substr(0, 10);
}

// Text matches by prefix: key "a" accepts "a    " and "ab   ", key "a    " only the former. Other
// types must be identical.
bool begins_with(const rt::Value& v, const rt::Value& key) {
  if (key.is_text() && v.is_text()) return v.text().rfind(key.text(), 0) == 0;
  return v.identical(key);
}

}  // namespace

DB_STATUS::DB_STATUS(rt::Session& session, std::string_view alias, std::string_view index_file,
                     std::optional<bool> count_rows, lib::Messages* messages)
    : db(alias), session_(session), messages_(messages) {
  // An alias that is not open is no error here: the recorded fields just stay empty.
  if (rt::WorkArea* a = session.area(alias)) {
    od = a->order();
    flt = a->filter();
    readtargets();
    if (!a->relations().empty()) sskip = a->skip_list();
  }
  if (!index_file.empty()) idxfile = std::string(index_file);
  if (count_rows) calcrcc = *count_rows;
}

rt::Result<rt::WorkArea*> DB_STATUS::area() const { return session_.find(db); }

// Appends without emptying, so readtargets_ and setrelas clear trgs_ first. An alias that is not
// open adds nothing.
void DB_STATUS::readtargets(std::string_view alias, Collection* into) {
  Collection& c = into ? *into : trgs;
  rt::WorkArea* a = session_.area(alias.empty() ? std::string_view(db) : alias);
  if (a == nullptr) return;
  const auto& rels = a->relations();
  for (size_t i = 0; i < rels.size() && i < 99; ++i)
    (void)c.add(rt::Value::character(rels[i].expression), rt::ascii_upper(rels[i].target));
}

void DB_STATUS::readtargets_() {
  (void)trgs_.remove(-1);
  readtargets(db, &trgs_);
}

rt::Status DB_STATUS::setrelas(std::string_view alias, const Collection& relations) {
  auto a = session_.find(alias);
  if (!a) return a.error();
  (void)trgs_.remove(-1);
  readtargets(alias, &trgs_);
  for (const Collection::Entry& e : relations.entries()) {
    // Only the target is compared: a relation already there with another expression is left alone.
    // `relations` must not be trgs_ itself, which was emptied and refilled above.
    if (trgs_.getkey(e.key) > 0) continue;
    if (rt::Status s = (*a)->set_relation(e.item.text(), e.key, true); !s) return s;
  }
  return rt::Status::ok();
}

rt::Result<bool> DB_STATUS::ix(std::optional<std::string> expression) {
  if (expression) idxe = *expression;
  auto a = area();
  if (!a) return a.error();
  rt::Order* o = (*a)->current_order();
  // Only the live key is lower-cased, so idxe has to be in lower case for an index in force to be
  // recognised.
  if (o != nullptr && rt::ascii_lower(o->key_expression()) == idxe) return false;
  if (messages_) messages_->ww(1, "Indexare.. (2)");
  rt::cdx::TagSpec spec;
  spec.expression = idxe;
  spec.tag = tag_for(idxfile.empty() ? db : idxfile);
  spec.of_file = idxfile;
  const rt::Status built = (*a)->index_on(spec);
  // Cleared before the result is examined, so a failed build does not leave the message standing.
  if (messages_) messages_->ww(0);
  if (!built) return built.error();
  return true;
}

rt::Result<bool> DB_STATUS::set_range() {
  auto a = area();
  if (!a) return a.error();
  if (rt::Status s = (*a)->set_key(vkey); !s) return s.error();
  if (rt::Status s = calcrc(); !s) return s.error();
  return true;
}

rt::Result<bool> DB_STATUS::set_range_if_changed(rt::Value value) {
  if (value.is_null()) value = rt::Value::character("");
  if (value.identical(vkey)) return false;
  // Stored before set_range, because both the key setting and the count read vkey.
  vkey = std::move(value);
  return set_range();
}

rt::Result<bool> DB_STATUS::sk() {
  if (ekey.empty()) return false;
  auto v = rt::evaluate(ekey, session_, session_.settings());
  if (!v) return v.error();
  return set_range_if_changed(std::move(*v));
}

rt::Result<bool> DB_STATUS::sk_force() { return set_range(); }

rt::Result<bool> DB_STATUS::sk_expr(std::string_view expression) {
  ekey = std::string(expression);
  auto v = rt::evaluate(ekey, session_, session_.settings());
  if (!v) return v.error();
  return set_range_if_changed(std::move(*v));
}

rt::Result<bool> DB_STATUS::sk_value(const rt::Value& value) {
  // Without this a later sk() would evaluate the old expression and replace the value given here.
  ekey.clear();
  return set_range_if_changed(value);
}

rt::Status DB_STATUS::calcrc() {
  if (!calcrcc) return rt::Status::ok();
  // Reset first and filled only after a complete walk, so an empty key or an error leaves (0, 0).
  rcc = {0, 0.0};
  if (vkey.empty()) return rt::Status::ok();
  auto a = area();
  if (!a) return a.error();
  const auto started = std::chrono::steady_clock::now();
  auto key = (*a)->bind(idxe);
  if (!key) return key.error();
  rt::EnvGuard env(session_, {db});
  long long n = 0;
  // The key value is compared here, never written into an expression.
  rt::Status walked = (*a)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    rt::Result<rt::Value> v = rt::Value();
    {
      rt::Session::BindScope scope(session_, (*a)->number());
      v = key->eval(session_.settings());
    }
    if (!v) return v.error();
    if (begins_with(*v, vkey)) ++n;
    return true;
  });
  if (!walked) return walked;
  rcc = {n, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()};
  return rt::Status::ok();
}

}  // namespace lib

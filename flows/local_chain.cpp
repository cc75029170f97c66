/*
 * Reads and writes chain data in an open header table through one routine, walk, which seeks a key
 * in an index order and hands the matching records to a lambda. The methods differ in the tag, the
 * three fields compared and the lambda, which gives true to go on, false to stop, or an error that
 * ends the walk and reaches the caller. Writes lock and change one record at a time, so an error
 * midway leaves the earlier records changed.
 */
#include "flows/local_chain.h"

#include <fmt/format.h>

#include <algorithm>

#include "flows/keep_place.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"

namespace flows {
namespace {

// Both lists follow the order of Link's ft, fd, nd, because link_fields fills a Link by position.
constexpr const char* kDocFields[3] = {"fetr", "fldo", "nrdo"};
constexpr const char* kLinkFields[3] = {"ft", "fd", "nd"};

rt::Result<std::string> text_of(rt::WorkArea& w, const char* field) {
  auto v = w.value(field);
  if (!v) return v.error();
  if (v->type() != rt::Type::Character) {
    return rt::Error(rt::err::kDataTypeMismatch,
                     fmt::format("{} record {}: {} is not a text", w.dbf(), w.recno(), field));
  }
  // Trimming takes off the field's padding, so a stored "OF  " equals a key's "OF".
  return lib::trimmed(v->text());
}

rt::Result<int64_t> number_of(rt::WorkArea& w, const char* field) {
  auto v = w.value(field);
  if (!v) return v.error();
  long long n = 0;
  // Null is tested before the type and counts as 0, so an unset link number is not a mismatch
  // error.
  if (v->is_null()) return int64_t{0};
  if (v->type() != rt::Type::Numeric || !v->number().try_int64(n)) {
    return rt::Error(rt::err::kDataTypeMismatch,
                     fmt::format("{} record {}: {} is not a number", w.dbf(), w.recno(), field));
  }
  return static_cast<int64_t>(n);
}

rt::Result<Link> link_fields(rt::WorkArea& w, const char* const (&f)[3]) {
  auto t = text_of(w, f[0]);
  if (!t) return t.error();
  auto d = text_of(w, f[1]);
  if (!d) return d.error();
  auto n = number_of(w, f[2]);
  if (!n) return n.error();
  return Link{*t, *d, *n};
}

}  // namespace

LocalChain::LocalChain(rt::Session& session, std::string alias, std::string doc_tag,
                       std::string link_tag)
    : session_(session),
      alias_(std::move(alias)),
      doc_tag_(std::move(doc_tag)),
      link_tag_(std::move(link_tag)) {}

rt::Status LocalChain::walk(const std::string& tag, const char* const (&fields)[3], const Link& k,
                            const std::function<rt::Result<bool>(rt::WorkArea&)>& body) {
  // Guards unwind in reverse: the table's order and record go back first, then the caller's
  // selected area.
  rt::KeepSelected keep(session_);
  auto found = session_.find(alias_);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  KeepPlace place(w);
  if (!rt::ascii_iequal(w.order(), tag)) {
    if (auto st = w.set_order(tag); !st.is_ok()) return st.error();
  }
  auto hit = w.seek(rt::Value::character(k.key()));
  if (!hit) return hit.error();
  // No match is success without a call to the body: link_of gives nullopt, chain an empty list,
  // and set_link writes nothing.
  if (!*hit) return rt::Status::ok();
  while (!w.eof()) {
    auto here = link_fields(w, fields);
    if (!here) return here.error();
    // The index keeps equal keys together, so the first differing record ends the walk. The fields
    // were trimmed, so k must be trimmed too, or the walk stops at its first record.
    if (here->ft != k.ft || here->fd != k.fd || here->nd != k.nd) break;
    if (!w.deleted()) {
      auto go_on = body(w);
      if (!go_on) return go_on.error();
      if (!*go_on) break;
    }
    // The body must leave the pointer on its record and the compared fields unchanged. The writers
    // walk by fetr, fldo, nrdo and change ft, fd, nd or nota.
    if (auto st = w.skip(); !st.is_ok()) return st.error();
  }
  return rt::Status::ok();
}

rt::Result<std::optional<Link>> LocalChain::link_of(const Link& doc) {
  std::optional<Link> out;
  auto st = walk(doc_tag_, kDocFields, doc, [&out](rt::WorkArea& w) -> rt::Result<bool> {
    auto l = link_fields(w, kLinkFields);
    if (!l) return l.error();
    out = *l;
    // The first live record answers for the document; later ones with the same key are not read.
    return false;
  });
  if (!st.is_ok()) return st.error();
  return out;
}

rt::Result<std::vector<ChainDoc>> LocalChain::chain(const Link& link) {
  std::vector<ChainDoc> out;
  auto st = walk(link_tag_, kLinkFields, link, [&out](rt::WorkArea& w) -> rt::Result<bool> {
    auto d = link_fields(w, kDocFields);
    if (!d) return d.error();
    auto date = w.value("data");
    if (!date) return date.error();
    out.push_back(
        {d->ft, d->fd, d->nd, date->type() == rt::Type::Date ? date->date() : rt::Date()});
    return true;
  });
  if (!st.is_ok()) return st.error();
  return out;
}

rt::Result<std::vector<rt::Decimal>> LocalChain::discounts(const Link& doc) {
  std::vector<rt::Decimal> out;
  auto st = walk(doc_tag_, kDocFields, doc, [&out](rt::WorkArea& w) -> rt::Result<bool> {
    auto v = w.value("disc");
    if (!v) return v.error();
    // A value that is not numeric still adds a 0, which keeps one entry per live record.
    out.push_back(v->type() == rt::Type::Numeric ? v->number() : rt::Decimal(0));
    return true;
  });
  if (!st.is_ok()) return st.error();
  return out;
}

rt::Result<std::vector<int64_t>> LocalChain::suppliers(const std::vector<Link>& docs) {
  std::vector<int64_t> out;
  for (const Link& doc : docs) {
    auto st = walk(doc_tag_, kDocFields, doc, [&out](rt::WorkArea& w) -> rt::Result<bool> {
      auto n = number_of(w, "surs");
      if (!n) return n.error();
      // The list is shared by all the documents and keeps first-seen order: 7, 3, 7 gives 7, 3.
      if (std::find(out.begin(), out.end(), *n) == out.end()) out.push_back(*n);
      return true;
    });
    if (!st.is_ok()) return st.error();
  }
  return out;
}

namespace {

rt::Result<bool> write_record(rt::WorkArea& w, const rt::NameValues& values) {
  const int32_t rec = w.recno();
  auto locked = w.rlock(rec);
  if (!locked) return locked.error();
  if (!*locked) {
    return rt::Error(rt::err::kRecordInUse,
                     fmt::format("{} record {}: in use by another station", w.dbf(), rec));
  }
  rt::Status st = w.replace(values);
  // Unlocked before the status is looked at, so a failed replace does not leave the record locked.
  w.unlock_record(rec);
  if (!st.is_ok()) return st.error();
  return true;
}

}  // namespace

rt::Status LocalChain::set_link(const Link& doc, const Link& link) {
  // A blank link writes "", "" and 0, which takes the document out of its chain.
  const rt::NameValues values = {{"ft", rt::Value::character(link.blank() ? "" : link.ft)},
                                 {"fd", rt::Value::character(link.blank() ? "" : link.fd)},
                                 {"nd", rt::Value::numeric(link.blank() ? 0 : link.nd)}};
  return walk(doc_tag_, kDocFields, doc,
              [&values](rt::WorkArea& w) { return write_record(w, values); });
}

rt::Status LocalChain::set_note(const Link& doc, const std::string& note) {
  const rt::NameValues values = {{"nota", rt::Value::character(note)}};
  return walk(doc_tag_, kDocFields, doc,
              [&values](rt::WorkArea& w) { return write_record(w, values); });
}

}  // namespace flows

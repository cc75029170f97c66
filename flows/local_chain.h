// flows::LocalChain: the chain source of the local back end, the open header table (alias
// `fisdoc` unless told) with its document tag `ffn` and its link tag `ffn_`.
//
// Promises: each read is one seek on the tag of its key and a walk over the equal keys; the
// table's order and record pointer (left on the document when the table was at its end) and
// the caller's selected area are put back. Records marked deleted are not read. A header
// table that is not open, lacks a tag or a field is an error naming it.
#pragma once

#include <functional>
#include <string>

#include "flows/dflow.h"
#include "runtime/session/session.h"

namespace flows {

class LocalChain : public ChainSource {
 public:
  explicit LocalChain(rt::Session& session, std::string alias = "fisdoc",
                      std::string doc_tag = "ffn", std::string link_tag = "ffn_");

  bool server() const override { return false; }
  rt::Result<std::optional<Link>> link_of(const Link& doc) override;
  rt::Result<std::vector<ChainDoc>> chain(const Link& link) override;
  rt::Result<std::vector<rt::Decimal>> discounts(const Link& doc) override;
  rt::Result<std::vector<int64_t>> suppliers(const std::vector<Link>& docs) override;
  rt::Status set_link(const Link& doc, const Link& link) override;
  rt::Status set_note(const Link& doc, const std::string& note) override;

 private:
  // Calls `body` on each live record whose `fields` (kind, form, number) equal `k`, found by
  // a seek on `tag`; `body` may stop the walk by giving false.
  rt::Status walk(const std::string& tag, const char* const (&fields)[3], const Link& k,
                  const std::function<rt::Result<bool>(rt::WorkArea&)>& body);

  rt::Session& session_;
  std::string alias_, doc_tag_, link_tag_;
};

}  // namespace flows

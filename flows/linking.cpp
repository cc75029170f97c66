/*
 * Puts documents into a chain in two ways: link_local writes through the flow's chain source,
 * link_server calls stored procedures over the connection. Both finish alike: the caller's header
 * takes the link, then fill1 rereads the chain with a copy of the Entering that carries that link.
 * A fill1 error therefore comes back with the header already set. start_chain_on_renumber works
 * through the chain source alone and gives fill1 the caller's Entering as it stands.
 */
#include "flows/linking.h"

#include "runtime/odbc/pass_through.h"

namespace flows {
namespace {

rt::Status call6(rt::odbc::Connection& c, const char* proc, const Link& d1, const Link& d2) {
  // Runs parallel to names: index 4 is d2.fd in one and "fd2" in the other, so a change must touch
  // both arrays, the loop bound and the call text.
  const std::vector<rt::Value> values = {rt::Value::character(d1.ft), rt::Value::character(d1.fd),
                                         rt::Value::numeric(d1.nd),   rt::Value::character(d2.ft),
                                         rt::Value::character(d2.fd), rt::Value::numeric(d2.nd)};
  const char* names[] = {"ft1", "fd1", "nd1", "ft2", "fd2", "nd2"};
  auto lookup = [&](std::string_view n) -> std::optional<rt::Value> {
    for (size_t i = 0; i < 6; ++i) {
      if (n == names[i]) return values[i];
    }
    return std::nullopt;
  };
  // The procedure name is spliced into the text and is not a parameter, so callers must pass a
  // fixed literal.
  auto r = rt::odbc::sqlexec(
      c, std::string("call `") + proc + "`(?ft1, ?fd1, ?nd1, ?ft2, ?fd2, ?nd2)", lookup);
  if (!r) return r.error();
  return rt::Status::ok();
}

}  // namespace

rt::Status link_local(Dflow& flow, const Link& new_doc, Link& header, const Entering& entering) {
  const Link link{flow.kft, flow.kfd, flow.knd};
  // A key that does not parse skips the key document, and the new document is still linked.
  if (auto key_doc = parse_key(flow.key)) {
    if (auto st = flow.source().set_link(*key_doc, link); !st.is_ok()) return st;
  }
  if (auto st = flow.source().set_link(new_doc, link); !st.is_ok()) return st;
  header = link;
  Entering now = entering;
  now.header = link;
  auto r = flow.fill1(flow.key, now);
  if (!r) return r.error();
  return rt::Status::ok();
}

Link engine_link(const Dflow& flow, const Link& source, const Entering& entering) {
  // Level 2 gives the key object's link; level 1 or 0 gives the source's own key.
  if (flow.level(source.ft, source.fd, entering) > 1) return {flow.kft, flow.kfd, flow.knd};
  return source;
}

rt::Status link_server(rt::odbc::Connection& connection, Dflow& flow, const Link& source,
                       const Link& new_doc, const ServerSteps& steps, Link& header,
                       const Entering& entering) {
  if (steps.current_source) {
    if (auto st = call6(connection, "addfsd21", *steps.current_source, steps.extended_key);
        !st.is_ok())
      return st;
  }
  if (steps.receipt_source) {
    if (auto st = call6(connection, "addfsd20", new_doc, source); !st.is_ok()) return st;
  }
  const Link link = engine_link(flow, source, entering);
  const std::vector<rt::Value> values = {
      rt::Value::character(link.ft), rt::Value::character(link.fd), rt::Value::numeric(link.nd)};
  auto lookup = [&](std::string_view n) -> std::optional<rt::Value> {
    if (n == "ft1") return values[0];
    if (n == "fd1") return values[1];
    if (n == "nd1") return values[2];
    return std::nullopt;
  };
  auto r = rt::odbc::sqlexec(connection, "call `addfsd2`(?ft1, ?fd1, ?nd1)", lookup);
  if (!r) return r.error();
  header = link;
  Entering now = entering;
  now.header = link;
  auto f = flow.fill1(link.key(), now);
  if (!f) return f.error();
  return rt::Status::ok();
}

rt::Result<bool> start_chain_on_renumber(Dflow& flow, int64_t list_number, const Link& invoice,
                                         const rt::Settings& settings, const Entering& entering) {
  if (flow.klevel != 0) return false;
  flow.nr[3] = list_number;
  flow.setkey(3);
  const Link link{flow.kft, flow.kfd, flow.knd};
  // False here comes after nr[3] and setkey have already changed the key object, unlike the klevel
  // exit above.
  if (link.blank()) return false;
  // The list is linked to itself, so reading the chain by this link finds it beside the invoice.
  if (auto st = flow.source().set_link(link, link); !st.is_ok()) return st.error();
  if (auto st = flow.source().set_link(invoice, link); !st.is_ok()) return st.error();
  auto f = flow.fill1(flow.key, entering);
  if (!f) return f.error();
  if (!flow.source().server()) {
    if (auto st = flow.source().set_note(link, "Anulat (" + flow.nota1(3, settings) + ")");
        !st.is_ok())
      return st.error();
  }
  return true;
}

}  // namespace flows

/*
 * Joins the parts of one station around a single State and routes the steps of a saved line
 * through them. The constructor chains the hooks: the line writer calls the document steps, which
 * are followed by the recipe steps if recipes are set, and then by Tail. set_server moves the
 * parts between local tables and the server, and reverse_line undoes the side effects of a line.
 */
#include "transactions/engine/engine.h"

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "transactions/line_writer/server_exec.h"

namespace trans {

namespace {

// The line's own kind goes before the document's, which serves only when the line has none.
std::string kind_of(const State& s) {
  return rt::ascii_lower(lib::trimmed(s.line.fetr.empty() ? s.doc.fetr : s.line.fetr));
}

}  // namespace

// The parts take their settings from settings_, because the parameter has been moved from by then.
// The hooks are linked from last to first, as each step needs a pointer to its successor; these
// pointers lead into the engine itself, so it must stay at its address.
Engine::Engine(rt::Session& session, lib::Messages& messages, State& state,
               data::NetworkStatus* status, EngineSettings settings)
    : session_(session),
      state_(state),
      settings_(std::move(settings)),
      numbering_(session, messages, state, settings_.numbering),
      headers_(session, messages, state, numbering_, settings_.header),
      totals_(session, state, settings_.totals),
      stock_(session, messages, state, settings_.stock),
      settlement_(session, messages, settings_.settlement, settings_.pick),
      lines_(session, messages, state, stock_, status, settings_.writer),
      removal_(session, messages, state, lines_, settings_.removal) {
  stock_.set_settlement(&settlement_);
  Hooks* after_documents = &tail_;
  if (settings_.recipes) {
    recipe_steps_.emplace(*settings_.recipes, &tail_);
    after_documents = &*recipe_steps_;
  }
  document_steps_.emplace(headers_, totals_, numbering_, settings_.frames, after_documents);
  lines_.set_hooks(&*document_steps_);
  if (settings_.frames) headers_.set_frames(settings_.frames);
  removal_.set_steps(this);
}

// A null link returns the parts to local work and drops the preparation. The lambda keeps the bare
// pointer, so the link must outlive its use here.
void Engine::set_server(ServerLink* server) {
  server_ = server;
  numbering_.set_server(server);
  headers_.set_server(server);
  totals_.set_server(server);
  settlement_.set_server(server);
  lines_.set_server(server);
  removal_.set_server(server);
  if (server) {
    preparation_.emplace([server](const std::string& sql, const std::vector<rt::Value>& values) {
      return server_exec(*server, sql, values);
    });
  } else {
    preparation_.reset();
  }
}

rt::Result<bool> Engine::Tail::after_line(State& s) {
  if (e_.preparation_) {
    if (auto st = e_.preparation_->after_line(s); !st.is_ok()) return st.error();
  }
  const bool saved = saving_;
  // Cleared before the revaluation, so that an after_line reached from within it starts no second
  // one and an error leaves no flag behind.
  saving_ = false;
  if (saved && e_.settings_.spa1 && !e_.server_ && kind_of(s) == "re") {
    // The line is copied: the revaluation's own writer must not change the one just saved.
    const Line l = s.line;
    auto n = e_.settings_.spa1->do_(s.doc.nrdo, l.no, l.artnr, l.tl, l.lp, l.prvp, s.doc.data);
    if (!n) return n.error();
  }
  return true;
}

// False with a refusal text means the settlement declined the line; an error means it failed. With
// an old line the earlier settlement is redone.
rt::Result<bool> Engine::Tail::line_in(State& s, int no, const Line* old, std::string& refusal) {
  if (!e_.server_ || !e_.settings_.settlement.use_cstoc) return true;
  auto settled =
      old ? e_.settlement_.resettle_on_server(s, *old, no) : e_.settlement_.settle_on_server(s, no);
  if (settled && !*settled) refusal = e_.settlement_.refusal();
  return settled;
}

// The first step that returns false or an error ends the reversal, and the caller receives that
// result unchanged.
rt::Result<bool> Engine::reverse_line(State& state, int no) {
  const std::string kind = kind_of(state);
  if (server_ && settings_.settlement.use_cstoc && (kind == "cf" || kind == "re")) {
    auto back = settlement_.ach_(kind, state.doc.fldo, state.doc.nrdo, no);
    if (!back || !*back) return back;
  }
  if (server_ && kind == "cc") {
    auto back = settlement_.unreserve(state);
    if (!back || !*back) return back;
  }
  if (settings_.spa1 && kind == "re") {
    auto back = settings_.spa1->del(state.doc.nrdo, state.line.artnr, state.line.prvp);
    if (!back) return back.error();
  }
  if (recipe_steps_ && recipe_kind(state.doc.fetr)) {
    // Without a consumption function the recipe steps still run, with an empty Consumption.
    const Consumption c = settings_.consumption ? settings_.consumption(state, no) : Consumption{};
    auto back = recipe_steps_->removed(state.doc.fetr, c);
    if (!back || !*back) return back;
  }
  return true;
}

}  // namespace trans

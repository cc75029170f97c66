#include "transactions/auto_docs/auto_docs.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "data/documents/keys.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/document_writer/header_writer.h"
#include "transactions/document_writer/numbering.h"
#include "transactions/document_writer/totals.h"
#include "transactions/line_writer/table_locks.h"

namespace trans {

namespace {

bool plain_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string centred(std::string s, size_t width) {
  if (s.size() >= width) return s.substr(0, width);
  const size_t left = (width - s.size()) / 2;
  return std::string(left, ' ') + s + std::string(width - s.size() - left, ' ');
}

}  // namespace

std::optional<std::string> program_name(std::string_view fetrqry) {
  const std::string q = lib::trimmed(fetrqry);
  const size_t u = q.find('_');
  if (u == std::string::npos || u == 0) return std::nullopt;
  for (size_t i = 0; i < u; ++i) {
    if (!plain_char(q[i])) return std::nullopt;
  }
  return rt::ascii_lower(q.substr(0, u + 1));
}

void AutoDocRegistry::add(std::string name, Factory make) {
  programs_[rt::ascii_lower(name)] = std::move(make);
}

rt::Result<std::unique_ptr<AutoDocProgram>> AutoDocRegistry::make(std::string_view fetrqry) const {
  auto name = program_name(fetrqry);
  if (name) {
    auto it = programs_.find(*name);
    if (it != programs_.end() && it->second) {
      if (auto p = it->second()) return p;
    }
  }
  return rt::Error(rt::err::kFunctionNotFound, std::string(kEroareConfigurare2));
}

LineResult AutoDocContext::save(int wanted_no) {
  lines_.want_number(wanted_no);
  LineResult r = lines_.save();
  if (r.written) saved_.push_back(r.no);
  return r;
}

bool mancout(const LinesPage& page) {
  return page.sql && (page.activepage == 1 || page.activepage == 3 || page.activepage == 4 ||
                      page.activepage == 5);
}

AutoDocRunner::AutoDocRunner(rt::Session& session, lib::Messages& messages, State& state,
                             LineWriter& lines, HeaderWriter& header, Numbering& numbering,
                             Totals* totals, data::NetworkStatus* status, AutoDocSettings settings)
    : session_(session),
      messages_(messages),
      state_(state),
      lines_(lines),
      header_(header),
      numbering_(numbering),
      totals_(totals),
      status_(status),
      settings_(std::move(settings)),
      ctx_(std::make_unique<AutoDocContext>(session, messages, state, lines)) {}

AutoResult AutoDocRunner::send(AutoDocProgram& program, std::string_view action) {
  if (dout_ && mancout(page_)) {
    if (settings_.server && action == "addfsd2") return AutoResult{};
    return dout_->action(action, *ctx_);
  }
  return program.action(action, *ctx_);
}

bool AutoDocRunner::take_mark() {
  if (!status_) return true;
  mark_held_ = status_->write(settings_.dpath, kAdaugareDocumentNou);
  return mark_held_;
}

void AutoDocRunner::release_mark() {
  if (mark_held_ && status_) (void)status_->write(settings_.dpath, "");
  mark_held_ = false;
}

void AutoDocRunner::take_back_lines() {
  std::vector<int> nos = ctx_->saved();
  ctx_->forget_saved();
  std::reverse(nos.begin(), nos.end());
  for (int no : nos) {
    int32_t recno = no;
    if (!settings_.server) {
      auto found = session_.find(settings_.line_alias);
      if (!found) continue;
      rt::WorkArea& w = **found;
      rt::KeepSelected keep_selected(session_);
      KeepOrder keep(w);
      auto k = data::line_key(state_.line.fetr.empty() ? state_.doc.fetr : state_.line.fetr,
                              state_.doc.fldo, state_.doc.nrdo, no, 3);
      if (!k || !w.set_order(settings_.line_tag).is_ok()) continue;
      auto hit = w.seek(rt::Value::character(*k));
      if (!hit || !*hit) continue;
      recno = w.recno();
    }
    (void)lines_.remove(recno);
  }
}

AutoResult AutoDocRunner::fail(AutoResult r, bool inserted) {
  take_back_lines();
  if (inserted) {
    (void)header_.remove_new_header();
    state_.doc.first = true;
  }
  release_mark();
  r.ok = false;
  if (!r.message.empty()) messages_.ww(-1, r.message);
  messages_.ww(-1, kNuSaInregistrat);
  return r;
}

AutoResult AutoDocRunner::addfsd(AutoDocProgram& program, bool& inserted) {
  inserted = false;
  if (!take_mark()) return AutoResult{false, std::string(kOperatiaNu), false};
  auto exists = numbering_.enrdo(state_.doc.fetr, state_.doc.fldo, state_.doc.nrdo);
  if (!exists) return AutoResult{false, exists.error().message, false};
  if (*exists) return AutoResult{false, std::string(kDocumentulExista), false};
  AutoResult first = send(program, "addfsd1");
  if (!first.ok) return first;
  auto written = header_.new_header();
  if (!written) return AutoResult{false, written.error().message, false};
  if (!*written) return AutoResult{false, {}, false};
  inserted = true;
  state_.doc.first = false;
  AutoResult second = send(program, "addfsd2");
  if (!second.ok) return second;
  second.keeplock = second.keeplock || first.keeplock;
  return second;
}

AutoResult AutoDocRunner::add_to_shown(AutoDocProgram& program) {
  AutoResult first = send(program, "addfsd1");
  if (!first.ok) return first;
  AutoResult second = send(program, "addfsd2");
  second.keeplock = second.keeplock || first.keeplock;
  return second;
}

AutoResult AutoDocRunner::uaction(AutoDocProgram& program) {
  ctx_->forget_saved();
  bool inserted = false;
  bool keeplock = false;
  if (state_.doc.first) {
    AutoResult head = addfsd(program, inserted);
    if (!head.ok) return fail(head, inserted);
    keeplock = head.keeplock;
    if (!keeplock) release_mark();
  } else if (doccurent_ && doccurent_()) {
    AutoResult head = add_to_shown(program);
    if (!head.ok) return fail(head, false);
    keeplock = head.keeplock;
  }
  AutoResult lines = send(program, "urm");
  keeplock = keeplock || lines.keeplock;
  if (!lines.ok) return fail(lines, inserted);
  if (totals_) {
    if (auto st = totals_->calcvt(); !st.is_ok())
      return fail({false, st.error().message}, inserted);
  }
  if (inserted) {
    if (auto st = numbering_.actnrmx(); !st.is_ok()) {
      return fail({false, st.error().message}, inserted);
    }
  }
  release_mark();
  lines.keeplock = keeplock;
  ctx_->forget_saved();
  return lines;
}

rt::Status ctraut(rt::Session& session, const std::string& folder, const std::string& alias) {
  if (session.used(alias)) {
    auto found = session.find(alias);
    if (!found) return found.error();
    return (*found)->zap();
  }
  const std::string path = (std::filesystem::path(folder) / "traut.dbf").string();
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    rt::UseOptions o;
    o.alias = alias;
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Exclusive;
    auto w = session.use(path, o);
    if (w) return (*w)->zap();
    std::filesystem::remove(path, ec);
    if (ec) return w.error();
  }
  auto w = session.create_table(
      path, {{"dema", 'C', 35, 0}, {"cath", 'C', 25, 0}, {"cant", 'N', 10, 3}}, alias);
  if (!w) return w.error();
  return rt::Status::ok();
}

int countraut(rt::Session& session, const std::string& alias) {
  rt::WorkArea* w = session.area(alias);
  if (!w) return 0;
  auto count = w->table().refresh_count();
  if (!count) return 0;
  int n = 0;
  for (uint32_t r = 1; r <= *count; ++r) {
    rt::dbf::Record rec;
    if (w->table().read(r, rec) && !rec.deleted()) ++n;
  }
  return n;
}

std::optional<TrautQuery> traut_query(rt::Session& session, lib::Messages& messages,
                                      const std::string& relvodir, std::string_view program) {
  const std::filesystem::path catalogue = std::filesystem::path(relvodir) / "qrys.dbf";
  std::error_code ec;
  if (!std::filesystem::exists(catalogue, ec)) {
    messages.ww(-1, kEroareConfigurare1);
    return std::nullopt;
  }
  std::optional<TrautQuery> found;
  {
    rt::KeepSelected keep_selected(session);
    rt::UseOptions o;
    o.alias = "_qrys_traut";
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    auto w = session.use(catalogue.string(), o);
    if (!w) {
      messages.ww(-1, kEroareConfigurare1);
      return std::nullopt;
    }
    // The kind's full name (reva_a, reva_p) picks its own query; a catalogue that holds one
    // query for the program (REVA_) serves all its letters.
    const std::string exact = rt::ascii_upper(lib::trimmed(program));
    const auto cut = program_name(program);
    const std::string shared = cut ? rt::ascii_upper(*cut) : exact;
    bool exact_found = false;
    auto count = (*w)->table().refresh_count();
    const auto field = (*w)->table().field_index("name");
    for (uint32_t r = 1; count && field && r <= *count && !exact_found; ++r) {
      rt::dbf::Record rec;
      if (!(*w)->table().read(r, rec) || rec.deleted()) continue;
      auto v = (*w)->table().value(rec, *field);
      if (!v) continue;
      const std::string name = rt::ascii_upper(lib::trimmed(v->text()));
      exact_found = name == exact;
      if (!exact_found && (name != shared || found)) continue;
      TrautQuery q;
      const size_t fields = (*w)->fcount();
      for (size_t i = 0; i < fields; ++i) {
        auto cell = (*w)->table().value(rec, i);
        if (cell) q.row[rt::ascii_lower((*w)->field(i))] = *cell;
      }
      found = std::move(q);
    }
    (void)session.close("_qrys_traut");
  }
  if (!found) messages.ww(-1, kEroareConfigurare2);
  return found;
}

rt::Result<int> slaction(rt::Session& session, lib::Messages& messages, AutoDocRegistry& registry,
                         AutoDocContext& ctx, const SlactionInput& in, const Dcompr& dcompr) {
  auto program = registry.make(in.fetrqry);
  if (!program) {
    messages.ww(-1, kEroareConfigurare2);
    return -1;
  }
  const std::string name = *program_name(in.fetrqry);
  if (in.dcompr) {
    std::error_code ec;
    const bool noscreen = !in.lfrom.empty() && std::filesystem::is_regular_file(in.lfrom, ec);
    if (!dcompr || !dcompr("", in.lfrom, name, noscreen)) return -1;
    AutoResult r = (*program)->action("dcompr", ctx);
    if (!r.ok) {
      if (!r.message.empty()) messages.ww(-1, r.message);
      return -1;
    }
  }
  if (name == "tsts_" && in.document_has_lines) {
    messages.ww(1.1, "Se vor cumula documente!");
    ctx.cumuldoc = true;
  }
  auto query = traut_query(session, messages, in.relvodir, in.fetrqry);
  if (!query) return -1;
  if (in.run_query && !in.run_query(*query)) return -1;
  return countraut(session, in.traut_alias);
}

std::string wtrana_total(const std::string& date_text, const rt::Decimal& total) {
  std::string t = total.round(2).to_string(2);
  if (t.size() > 10) t = std::string(10, '*');
  return centred(date_text + " TOTAL: " + t, 43);
}

std::string wtrana_cleartotal() { return std::string(43, ' '); }

}  // namespace trans

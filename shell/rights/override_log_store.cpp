#include "shell/rights/override_log_store.h"

#include <fmt/format.h>

#include <functional>
#include <optional>

#include "runtime/session/env_guard.h"

namespace shell {
namespace {

// The session's SET EXACT, on for one seek.
class ExactOn {
 public:
  explicit ExactOn(rt::Session& s) : s_(s), saved_(s.settings().exact) {
    s.settings().exact = true;
  }
  ~ExactOn() { s_.settings().exact = saved_; }
  ExactOn(const ExactOn&) = delete;
  ExactOn& operator=(const ExactOn&) = delete;

 private:
  rt::Session& s_;
  bool saved_;
};

// Puts the pointer of the document's area on its header; nullptr when it is not found.
rt::Result<rt::WorkArea*> find_header(rt::Session& session, const DocumentMemo& doc) {
  auto area = session.find(doc.table);
  if (!area) return area.status();
  rt::WorkArea& a = **area;
  if (!a.field_index(doc.field))
    return session.note(
        rt::Error(rt::err::kFieldNotFound,
                  fmt::format("Field '{}' is not found in '{}'", doc.field, a.dbf())));
  if (rt::Status s = a.set_order(doc.index); !s) return s;
  ExactOn exact(session);
  auto found = a.seek(doc.key);
  if (!found) return found.status();
  return *found ? &a : nullptr;
}

// Reads the header's memo, lets `change` make the new text and writes it back when it
// differs, committing a buffered area's row.
rt::Result<bool> rewrite(rt::Session& session, const DocumentMemo& doc,
                         const std::function<std::string(std::string)>& change) {
  rt::EnvGuard guard(session, {doc.table});
  auto area = find_header(session, doc);
  if (!area) return area.status();
  if (*area == nullptr) return false;
  rt::WorkArea& a = **area;
  auto memo = a.value(doc.field);
  if (!memo) return memo.status();
  const std::string old = memo->is_null() ? std::string() : memo->text();
  std::string text = change(old);
  if (text == old) return false;
  if (rt::Status s = a.replace({{doc.field, rt::Value::memo(std::move(text))}}); !s) return s;
  if (a.buffering() != rt::Buffering::None) {
    auto done = a.tableupdate(0);
    if (!done) return done.status();
    // A refused row keeps its change in the buffer: reverting it would also drop the
    // caller's own changes of that row.
    if (!*done)
      return session.errors().empty()
                 ? rt::Error(rt::err::kUpdateConflict,
                             fmt::format("The memo {} of '{}' was not saved", doc.field, a.dbf()))
                 : session.errors().front();
  }
  return true;
}

}  // namespace

rt::Result<bool> rdmemo(rt::Session& session, OverrideLog& log, const DocumentMemo& doc) {
  rt::EnvGuard guard(session, {doc.table});
  auto area = find_header(session, doc);
  if (!area) return area.status();
  if (*area == nullptr) return false;
  auto memo = (*area)->value(doc.field);
  if (!memo) return memo.status();
  if (!memo->is_null()) log.read_memo(memo->text());
  return true;
}

rt::Result<bool> tomemo(rt::Session& session, const OverrideLog& log, const DocumentMemo& doc) {
  if (!(log.updated && log.savedpass)) return false;
  return rewrite(session, doc, [&](std::string memo) { return log.write_memo(std::move(memo)); });
}

rt::Result<bool> clmemo(rt::Session& session, const OverrideLog& log, const DocumentMemo& doc) {
  return rewrite(session, doc, [&](std::string memo) { return log.clear_memo(std::move(memo)); });
}

}  // namespace shell

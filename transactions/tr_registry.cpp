/*
 * Keeps one object per document kind, made at first request and found again by the name derived
 * from the kind. mktrobject is the call that creates; the others only look up, so a kind must have
 * been made before its pages can be dispatched. The registry owns the objects and hands out plain
 * pointers.
 */
#include "transactions/tr_registry.h"

#include "lib/text_helpers.h"
#include "shell/main_helpers.h"
#include "ui/messages/messages.h"

namespace trans {

const tr* TrRegistry::mktrobject(std::string_view kind, const TrContext& context,
                                 TrViewMaker* views, ui::Messages* messages) {
  const std::string name = shell::trobject_name(kind);
  if (auto it = objects_.find(name); it != objects_.end()) return it->second.get();
  auto o = std::make_unique<tr>();
  // An object that fails to start is dropped, not stored, so the next request for the kind tries
  // again. The message is optional.
  if (!o->Init(kind, context, views)) {
    if (messages != nullptr) {
      messages->msgbox(std::string(kTrInitTitle) + lib::trimmed(kind), {std::string(kTrInitError)});
    }
    return nullptr;
  }
  return objects_.emplace(name, std::move(o)).first->second.get();
}

const tr* TrRegistry::object(std::string_view kind) const {
  auto it = objects_.find(shell::trobject_name(kind));
  return it == objects_.end() ? nullptr : it->second.get();
}

const tr* TrRegistry::grid_object(std::string_view kind) const { return object(grid_kind(kind)); }

bool TrRegistry::dotrobject(std::string_view fetr, HeaderPages& host) const {
  const tr* o = object(fetr);
  if (o == nullptr) return false;
  o->chform(host);
  return true;
}

std::string grid_kind(std::string_view kind) {
  const std::string k = lib::trimmed(kind);
  // Kind "tsk" shares the grid object of "tso"; other kinds use their own, trimmed.
  return k == "tsk" ? std::string("tso") : k;
}

}  // namespace trans

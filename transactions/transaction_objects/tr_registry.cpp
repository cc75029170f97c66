/*
 * Makes and looks up transaction objects under the name shell::trobject_name gives a kind. Making
 * and finding must both go through that name, or a kind would be made twice.
 */
#include "transactions/transaction_objects/tr_registry.h"

#include "lib/messages/messages.h"
#include "lib/values/text_helpers.h"
#include "shell/helpers/main_helpers.h"

namespace trans {

const tr* TrRegistry::mktrobject(std::string_view kind, const TrContext& context,
                                 TrViewMaker* views, lib::Messages* messages) {
  const std::string name = shell::trobject_name(kind);
  if (auto it = objects_.find(name); it != objects_.end()) return it->second.get();
  // Built outside the map and added only after Init succeeds, so a failed object leaves no entry.
  auto o = std::make_unique<tr>();
  if (!o->Init(kind, context, views)) {
    if (messages != nullptr) {
      messages->msgbox(std::string(kTrInitTitle) + lib::trimmed(kind), {std::string(kTrInitError)});
    }
    return nullptr;
  }
  // The map owns the object through a unique_ptr, so the returned pointer stays valid while other
  // kinds are added, until release().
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
  return k == "tsk" ? std::string("tso") : k;
}

}  // namespace trans

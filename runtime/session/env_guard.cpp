#include "runtime/session/env_guard.h"

namespace rt {

EnvGuard::EnvGuard(Session& session, std::initializer_list<std::string_view> aliases)
    : session_(session), selected_(session.selected()) {
  for (std::string_view a : aliases) keep(a);
}

void EnvGuard::keep(std::string_view alias) {
  WorkArea* a = alias.empty() ? session_.current() : session_.area(alias);
  if (a == nullptr) return;
  areas_.push_back({a->alias(), a->order(), a->filter(), a->relations(), a->recno(), a->eof()});
}

EnvGuard::~EnvGuard() {
  // Restoring is best effort: the routine's own error, if any, is what the caller sees.
  for (const AreaState& st : areas_) {
    WorkArea* a = session_.area(st.alias);
    if (a == nullptr) continue;
    if (a->order() != st.order) (void)a->set_order(st.order);
    if (a->filter() != st.filter) (void)a->set_filter(st.filter);
    a->clear_relations();
    for (const Relation& r : st.relations) (void)a->set_relation(r.expression, r.target);
  }
  for (const AreaState& st : areas_) {
    WorkArea* a = session_.area(st.alias);
    if (a == nullptr) continue;
    const bool exists =
        st.recno < 0 || (st.recno > 0 && static_cast<uint32_t>(st.recno) <= a->reccount());
    if (st.eof || !exists || !a->go(st.recno)) (void)a->go_eof();
  }
  (void)session_.select(selected_);
}

}  // namespace rt

#include "lib/environment/poz.h"

#include "runtime/expr/expression.h"
#include "runtime/session/env_guard.h"
#include "runtime/value/ascii.h"

namespace lib {
POZ::POZ(rt::Session& session, std::optional<std::string> master_alias,
         std::optional<bool> use_index, std::optional<bool> with_slave,
         std::optional<std::string> slave_alias)
    : session_(session) {
  if (master_alias) master = *master_alias;
  if (use_index.value_or(true)) find_mindex();
  if (with_slave) {
    doslave = *with_slave;
    if (doslave) {
      if (slave_alias)
        slave = *slave_alias;
      else
        find_slave();
    }
  } else {
    find_slave();
  }
}

rt::WorkArea* POZ::area(const std::string& alias) const {
  return alias.empty() ? nullptr : session_.area(alias);
}

void POZ::find_mindex() {
  rt::WorkArea* a = area(master);
  if (a == nullptr || a->current_order() == nullptr) return;
  emindex = true;
  mtag = a->order();
  mkey = a->current_order()->key_expression();
}

void POZ::find_slindex() {
  rt::WorkArea* a = area(slave);
  if (a == nullptr || a->current_order() == nullptr) return;
  eslindex = true;
  sltag = a->order();
  slkey = a->current_order()->key_expression();
}

const std::string& POZ::sskip1() {
  if (sskip.empty()) {
    if (rt::WorkArea* a = area(master)) sskip = rt::ascii_lower(a->skip_list());
  }
  return sskip;
}

void POZ::find_slave() {
  const std::string& list = sskip1();
  for (int i = 1; i <= 99; ++i) {
    const std::string target = rt::ascii_lower(targ1(i));
    if (target.empty()) break;
    if (list.rfind(target, 0) == 0) {
      slave = target;
      doslave = true;
      find_slindex();
      return;
    }
  }
}

int32_t POZ::saved_recno(const std::string& alias) const {
  rt::WorkArea* a = area(alias);
  if (a == nullptr || a->reccount() == 0) return 0;
  if (a->eof() || a->bof()) return 1;
  return a->recno();
}

void POZ::save(std::optional<bool> by_key, std::optional<int> mode_arg) {
  const int m = mode_arg.value_or(mode);
  if (emindex && by_key.value_or(false)) {
    auto v = ekey1();
    mpz = v ? *v : rt::Value();
  } else {
    mrn = saved_recno(master);
  }
  if (doslave && m != 1) {
    if (eslindex) {
      auto v = ekey2();
      slpz = v ? *v : rt::Value();
    } else {
      slrn = saved_recno(slave);
    }
  }
}

bool POZ::seek_in(const std::string& alias, const std::string& tag, const rt::Value& key) {
  rt::WorkArea* a = area(alias);
  if (a == nullptr) return false;
  if (a->number() == session_.selected()) {
    auto found = a->seek(key);
    return found && *found;
  }
  const std::string saved = a->order();
  if (!rt::ascii_iequal(saved, tag) && !a->set_order(tag)) return false;
  auto found = a->seek(key);
  if (!rt::ascii_iequal(saved, tag)) (void)a->set_order(saved);
  return found && *found;
}

bool POZ::go_record(const std::string& alias, int32_t recno) {
  rt::WorkArea* a = area(alias);
  return a != nullptr && a->go(recno).is_ok();
}

bool POZ::go(std::optional<bool> by_key, std::optional<int> mode_arg) {
  const int m = mode_arg.value_or(mode);
  if (emindex && by_key.value_or(false)) {
    ok = seek_in(master, mtag, mpz);
  } else {
    ok = go_record(master, mrn);
  }
  if (ok && doslave && m != 1) ok = goslave();
  return ok;
}

bool POZ::goslave() {
  ok = eslindex ? seek_in(slave, sltag, slpz) : go_record(slave, slrn);
  return ok;
}

std::string POZ::targ1(int i) const {
  rt::WorkArea* a = area(master);
  if (a == nullptr || i < 1 || static_cast<size_t>(i) > a->relations().size()) return {};
  return a->relations()[static_cast<size_t>(i - 1)].target;
}

rt::Result<rt::Value> POZ::eval_in(const std::string& alias, const std::string& expr) const {
  rt::WorkArea* a = area(alias);
  if (a == nullptr) return rt::Error(rt::err::kAliasNotFound, "Alias '" + alias + "' is not found");
  rt::EnvGuard keep(session_);  // the selected area comes back
  (void)session_.select(a->number());
  return rt::evaluate(expr, session_, session_.settings());
}

std::string POZ::key_of(const std::string& alias) const {
  rt::WorkArea* a = area(alias);
  return a != nullptr && a->current_order() ? a->current_order()->key_expression() : "";
}

std::string POZ::order_of(const std::string& alias) const {
  rt::WorkArea* a = area(alias);
  return a != nullptr ? a->order() : "";
}

uint32_t POZ::recc1() const { return area(master) ? area(master)->reccount() : 0; }
uint32_t POZ::recc2() const { return area(slave) ? area(slave)->reccount() : 0; }
bool POZ::eof1() const { return area(master) && area(master)->eof(); }
bool POZ::eof2() const { return area(slave) && area(slave)->eof(); }
bool POZ::bof1() const { return area(master) && area(master)->bof(); }
bool POZ::bof2() const { return area(slave) && area(slave)->bof(); }
int32_t POZ::recn1() const { return area(master) ? area(master)->recno() : 0; }
int32_t POZ::recn2() const { return area(slave) ? area(slave)->recno() : 0; }

}  // namespace lib

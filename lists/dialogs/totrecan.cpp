#include "lists/dialogs/totrecan.h"

#include "lib/values/text_helpers.h"
#include "runtime/value/codepage.h"

namespace lists {

namespace {

std::string text_of(rt::WorkArea* w, const char* field) {
  auto v = w->value(field);
  return v && v->is_text() ? lib::trimmed(v->text()) : std::string();
}

int number_of(rt::WorkArea* w, const char* field) {
  auto v = w->value(field);
  return v && v->is_number() ? v->as_int() : 0;
}

}  // namespace

Totrecan::Totrecan(TextListEnv env)
    : TextListDialog(std::move(env), "rean", " AND fisdoc.surs = m.surs") {
  if (rt::WorkArea* fur = env_.session.area("fur")) {
    if (fur->eof()) (void)fur->go_top();
    if (!fur->eof()) {
      furn = _furn = text_of(fur, "denu");
      surs = _surs = number_of(fur, "codi");
    }
  }
}

bool Totrecan::set_supplier(int codi) {
  rt::WorkArea* fur = env_.session.area("fur");
  if (!fur) return false;
  for (auto st = fur->go_top(); st.is_ok() && !fur->eof(); st = fur->skip(1)) {
    if (number_of(fur, "codi") != codi) continue;
    furn = text_of(fur, "denu");
    surs = codi;
    return true;
  }
  return false;
}

bool Totrecan::find_supplier(const std::string& text) {
  rt::WorkArea* fur = env_.session.area("fur");
  if (!fur) return false;
  const rt::CodePage cp = env_.session.settings().code_page;
  const std::string want = rt::cp::upper(lib::trimmed(text), cp);
  for (auto st = fur->go_top(); st.is_ok() && !fur->eof(); st = fur->skip(1)) {
    if (!rt::cp::upper(text_of(fur, "denu"), cp).starts_with(want)) continue;
    furn = text_of(fur, "denu");
    surs = number_of(fur, "codi");
    return true;
  }
  return false;
}

void Totrecan::keep_partner(bool restore) {
  if (!restore) {
    kept_ = {furn, surs};
    return;
  }
  furn = kept_.furn;
  surs = kept_.surs;
}

void Totrecan::recanv(int button) {
  if (button != 1) return;
  if (rt::Status st = env_.session.select("fisdoc"); !st) {
    env_.messages.warn(st.error().message);
    return;
  }
  if (rt::Status st = index(1, "dtos(data)+str(nrdo,7)"); !st) {
    env_.messages.warn(st.error().message);
    return;
  }
  list(ltip == 2 ? "totrecre" : "totredeb", kMsg);
}

}  // namespace lists

/*
 * Turns a returned article or the Ins key into an ordered series of calls on the host, the
 * engine's price step and the quick article form.
 */
#include "flows/ctbkde.h"

#include "runtime/value/ascii.h"
#include "transactions/lines/article_line.h"

namespace flows {

Ctbkde::Ctbkde(CtbkdeHost& host, QuickArticle& articles, lib::Messages& messages,
               trans::State& state, CtbkdeSettings settings)
    : host_(host),
      articles_(articles),
      messages_(messages),
      state_(state),
      settings_(std::move(settings)) {}

std::string Ctbkde::kind() const {
  constexpr std::string_view prefix = "frmgtr";
  const std::string name = rt::ascii_lower(settings_.grid_name);
  return name.starts_with(prefix) ? name.substr(prefix.size()) : name;
}

void Ctbkde::kbre() {
  if (settings_.currency_page) {
    host_.setmemv(kind());
    return;
  }
  if (host_.lookup_has_rows()) {
    host_.setmemv(kind());
    // Has to run between the two host calls: it derives pftva from the line setmemv filled, and
    // prvchk takes that pftva.
    trans::p2s(state_.line, "setmemv", &messages_);
    host_.prvchk(state_.line.pftva);
    host_.refresh_quantity();
  }
  host_.scobj();
}

bool Ctbkde::KeyPress(int key, int shift) {
  if (key != kKeyIns || shift != 0) return false;
  // An unknown level passes this test and gets the form.
  if (settings_.ulevel && *settings_.ulevel >= 4) {
    messages_.ww(-1, kNivel123);
    return true;
  }
  (void)articles_.qmatnou(1);
  host_.refresh_line_page();
  return true;
}

}  // namespace flows

// The rules of the quick article forms that do not need a window: the VAT rates allowed, the
// caption of the box-quantity field, the alternative name, the form's caption and which
// buttons it offers. The windows bind to these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "nomenclatures/articles/article_record.h"
#include "runtime/value/decimal.h"

namespace nom {

inline constexpr std::string_view kOperatiaNuSaEfectuat = "Operatia nu s-a efectuat";

// The firm's VAT rates ktva, ktva3 and ntva1, in that order.
struct VatRates3 {
  rt::Decimal ktva, ktva3, ntva1;
};

// Whether a VAT rate may be typed: one of the three rates, or 0.
bool vat_allowed(const rt::Decimal& tva, const VatRates3& rates);
// "Valori admise: " + the three rates, each right-aligned in two, joined by ",", + " sau 0".
std::string vat_refusal(const VatRates3& rates);

// The caption of the box-quantity field: the unit's first 6 characters, trimmed, + "/cutie".
std::string box_caption(std::string_view unma);

// qmatfm's name field left: an empty alternative name takes the name (demav).
void demav(ArticleRecord& article);
// qmatfm's characteristics left: an alternative name that begins with the trimmed name becomes
// the trimmed name, a blank and the trimmed characteristics (caractv).
void caractv(ArticleRecord& article);
// The label of the alternative name in qmatfm1: a double click takes the trimmed name, a blank
// and the trimmed characteristics; a right click empties it.
void dema1_from_name(ArticleRecord& article);
void dema1_clear(ArticleRecord& article);

// The caption of qmatfm1.
std::string article_form_caption(bool updatemode);
// "Stergere" and "Documente" are offered only on the server in update mode.
bool documents_enabled(bool issqs, bool updatemode);

// "Stergere" for a user of `ulevel`: levels 1 and 2 run `remove` (true: the article went and
// the form closes), and a refusal shows "Operatia nu s-a efectuat" for 1.1 seconds; others get
// "Operatie interzisa pt nivelul <ulevel>. " until a key. Whether the form closes.
template <class Remove>
bool stergere(lib::Messages& messages, int ulevel, Remove remove) {
  if (ulevel != 1 && ulevel != 2) {
    messages.ww(-1, "Operatie interzisa pt nivelul " + std::to_string(ulevel) + ". ");
    return false;
  }
  if (remove()) return true;
  messages.ww(1.1, kOperatiaNuSaEfectuat);
  return false;
}

}  // namespace nom

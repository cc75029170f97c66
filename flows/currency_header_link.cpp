/*
 * Routes the header pages' reads, writes and currency steps to the line pages held by PGTRD. Pages
 * are looked up again on each buffer access, so one created later is picked up without a new link.
 */
#include "flows/currency_header_link.h"

namespace flows {

DbFields* CurrencyHeaderLink::buffer(std::string_view kind, std::string_view name) const {
  // Every kind other than "rx" goes to page 3.
  LinePage* page = kind == "rx" ? pgtrd_.page5() : pgtrd_.page3();
  return page != nullptr ? page_object(*page, name) : nullptr;
}

rt::Value CurrencyHeaderLink::value(std::string_view kind, std::string_view buffer_name,
                                    std::string_view column) const {
  DbFields* b = buffer(kind, buffer_name);
  return b != nullptr ? b->get(column) : rt::Value::null(rt::Type::Numeric);
}

void CurrencyHeaderLink::set_value(std::string_view kind, std::string_view buffer_name,
                                   std::string_view column, const rt::Value& value) {
  if (DbFields* b = buffer(kind, buffer_name)) b->set(column, value);
}

void CurrencyHeaderLink::currency_chosen(std::string_view kind, const std::string& vta,
                                         const rt::Decimal& curs) {
  pgtrd_.currency_chosen(kind, vta, curs);
}

void CurrencyHeaderLink::rate_changed(std::string_view kind, const rt::Decimal& curs) {
  pgtrd_.rate_changed(kind, curs);
}

rt::Decimal CurrencyHeaderLink::costs_total() {
  // TCH recalculates the sum from page 5 and leaves it in tchelt, so it has to run before the
  // read.
  pgtrd_.rx.TCH(nullptr, pgtrd_.page5());
  return pgtrd_.rx.tchelt;
}

}  // namespace flows

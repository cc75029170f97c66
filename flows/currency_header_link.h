// flows::CurrencyHeaderLink: what the header pages 8 and 11 (trans::CurrencyHeader) reach of
// the currency line pages, given by the price object `pgtrd`: the buffers of line page 3
// ("fc") and 5 ("rx"), its currency and rate steps, and the import costs' sum of its `rx`
// part. A page not created yet reads as null values and takes no writes.
#pragma once

#include "flows/pgtrd.h"
#include "transactions/header/currency_header.h"

namespace flows {

class CurrencyHeaderLink : public trans::CurrencyLinePages {
 public:
  explicit CurrencyHeaderLink(PGTRD& pgtrd) : pgtrd_(pgtrd) {}

  rt::Value value(std::string_view kind, std::string_view buffer,
                  std::string_view column) const override;
  void set_value(std::string_view kind, std::string_view buffer, std::string_view column,
                 const rt::Value& value) override;
  void currency_chosen(std::string_view kind, const std::string& vta,
                       const rt::Decimal& curs) override;
  void rate_changed(std::string_view kind, const rt::Decimal& curs) override;
  rt::Decimal costs_total() override;

 private:
  DbFields* buffer(std::string_view kind, std::string_view name) const;
  PGTRD& pgtrd_;
};

}  // namespace flows

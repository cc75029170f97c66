// stock::CardParameterScope: while the stock card is open, the names of its view parameters
// (ntdema, ntg, ntlp, booted, nstz, fullnm, dema, grupa, lopa, artnr) resolve to the card's
// state object, so a view re-queried reads the values the window holds at that moment; every
// other name goes on to the session's variables as before.
//
// The scope puts itself in front of the session's variables when made and takes itself out
// when it ends; it must end before the state object and in the reverse order of any scope
// made after it.
#pragma once

#include "runtime/expr/resolver.h"
#include "runtime/session/session.h"
#include "stockreports/card_views/card_views.h"

namespace stock {

class CardParameterScope final : public rt::Resolver {
 public:
  CardParameterScope(rt::Session& session, const CardViewParameters& parameters);
  ~CardParameterScope() override;
  CardParameterScope(const CardParameterScope&) = delete;
  CardParameterScope& operator=(const CardParameterScope&) = delete;

  rt::Result<rt::Slot> bind(const rt::NameRef& ref) override;
  rt::Result<rt::Value> value(rt::Slot slot) override;
  const rt::Value* peek(rt::Slot slot) override;
  bool text_in_place(rt::Slot slot, std::string_view& out) override;
  bool field_in_place(rt::Slot slot, rt::FieldInPlace& out) override;
  bool is_array(std::string_view name) override;
  rt::Result<rt::Value> array_element(std::string_view name, int row, int col) override;
  rt::Array* array(std::string_view name) override;
  rt::Result<rt::Array*> declare_array(std::string_view name) override;
  std::optional<rt::Result<rt::Value>> call(const rt::ExternalCall& call) override;

 private:
  bool own(rt::Slot slot) const;

  rt::Session& session_;
  const CardViewParameters& parameters_;
  rt::Resolver* next_;
};

}  // namespace stock

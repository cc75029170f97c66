/*
 * Passes each call on to the shell::DbFields object, adding the session where the table is needed.
 * Both are held by reference and have to outlive this object.
 */
#include "flows/page_fields.h"

namespace flows {

PageFields::PageFields(shell::DbFields& fields, rt::Session& session,
                       std::function<std::string()> user, std::function<rt::Date()> today)
    : fields_(fields), session_(session), user_(std::move(user)), today_(std::move(today)) {}

rt::Value PageFields::get(std::string_view column) const {
  const rt::Value* v = fields_.props().find(column);
  // A column the object lacks reads as a numeric null, not as an error.
  return v != nullptr ? *v : rt::Value::null(rt::Type::Numeric);
}

void PageFields::set(std::string_view column, const rt::Value& value) {
  fields_.props().set(column, value);
}

bool PageFields::scatt(bool from_table) {
  auto r = fields_.scatt(session_, from_table);
  return r && *r;
}

bool PageFields::gath() {
  // A callback left empty gives an empty user or a default date.
  auto r = fields_.gath(session_, user_ ? user_() : std::string(), today_ ? today_() : rt::Date());
  return r && *r;
}

void PageFields::initialize() { (void)fields_.initialize(session_); }

}  // namespace flows

#include "data/records/field_reads.h"

#include <fmt/format.h>

namespace data {

rt::Result<std::string> text_of(const rt::WorkArea& a, std::string_view field) {
  auto v = a.value(field);
  if (!v) return v.error();
  if (v->is_null()) return std::string();
  if (!v->is_text())
    return rt::Error(rt::err::kDataTypeMismatch,
                     fmt::format("Field {} of {} is not text", field, a.alias()));
  return std::string(v->text());
}

rt::Result<rt::Decimal> number_of(const rt::WorkArea& a, std::string_view field) {
  auto v = a.value(field);
  if (!v) return v.error();
  if (v->is_null()) return rt::Decimal(0);
  if (!v->is_number())
    return rt::Error(rt::err::kDataTypeMismatch,
                     fmt::format("Field {} of {} is not a number", field, a.alias()));
  return v->number();
}

rt::Result<bool> logical_of(const rt::WorkArea& a, std::string_view field) {
  auto v = a.value(field);
  if (!v) return v.error();
  return v->type() == rt::Type::Logical && !v->is_null() && v->logical();
}

rt::Status each_row(rt::WorkArea& a, const std::function<rt::Result<bool>()>& body,
                    bool in_record_order) {
  const std::string order = a.order();
  const bool at_end = a.eof();
  const int32_t recno = a.recno();
  rt::Status walk = [&]() -> rt::Status {
    if (in_record_order)
      if (auto s = a.set_order(""); !s) return s;
    if (auto s = a.go_top(); !s) return s;
    while (!a.eof()) {
      auto more = body();
      if (!more) return more.error();
      if (!*more) break;
      if (auto s = a.skip(1); !s) return s;
    }
    return {};
  }();
  rt::Status back = in_record_order ? a.set_order(order) : rt::Status::ok();
  if (back) back = at_end ? a.go_eof() : a.go(recno);
  if (!walk) return walk;
  return back;
}

}  // namespace data

/*
 * Maps the names of the currency line pages' boxes to bindings on the flow object, and hands other
 * names on. Numbers are bound directly to their fields, the check boxes go through the receipt's
 * own methods, and the columns of "tran" are looked up through the active page at each access. A
 * binding can therefore be created before a page is active.
 */
#include "ui/transactions/data_contexts/pgtrd_context.h"

#include <fmt/format.h>

#include "runtime/value/ascii.h"

namespace ui_tr {
namespace {

rt::Error unknown(std::string_view name) {
  return rt::Error(rt::err::kVariableNotFound, fmt::format("Variable '{}' is not found", name));
}

// Null and values that are not numbers become zero.
rt::Decimal number_in(const rt::Value& v) {
  return v.is_number() && !v.is_null() ? v.number() : rt::Decimal();
}

// A column of the tran object of the active page.
class TranBinding : public ui::Binding {
 public:
  // The page function is copied when the binding is made, so active_page must be assigned before
  // bind(); assigning another function later does not reach existing bindings.
  TranBinding(std::function<flows::LinePage*()> page, std::string column)
      : page_(std::move(page)), column_(std::move(column)) {}
  rt::Result<rt::Value> read() override {
    flows::DbFields* f = object();
    if (f == nullptr) return unknown("tran." + column_);
    return f->get(column_);
  }
  rt::Status write(const rt::Value& v) override {
    flows::DbFields* f = object();
    if (f == nullptr) return unknown("tran." + column_);
    f->set(column_, v);
    return rt::Status::ok();
  }

 private:
  // Gives null when no page function is set, no page is active or the page has no "tran" object;
  // read and write then report an unknown variable.
  flows::DbFields* object() {
    flows::LinePage* p = page_ ? page_() : nullptr;
    return p != nullptr ? flows::page_object(*p, "tran") : nullptr;
  }
  std::function<flows::LinePage*()> page_;
  std::string column_;
};

// A number kept by the flow pages' object.
class NumberBinding : public ui::Binding {
 public:
  // Refers to the field itself, which must outlive the binding.
  explicit NumberBinding(rt::Decimal& n) : n_(n) {}
  rt::Result<rt::Value> read() override { return rt::Value::numeric(n_); }
  rt::Status write(const rt::Value& v) override {
    n_ = number_in(v);
    return rt::Status::ok();
  }

 private:
  rt::Decimal& n_;
};

// A check box of page 5: which of its two price fields is typed.
class PmodeBinding : public ui::Binding {
 public:
  PmodeBinding(flows::RX& rx, bool unit) : rx_(rx), unit_(unit) {}
  rt::Result<rt::Value> read() override { return rt::Value::logical(unit_ ? rx_.p2 : rx_.p1); }
  // Calls the box methods instead of setting p1 or p2, because ticking also changes pmode: 1 for
  // the unit box, 1000 for the other. A null or non-logical value counts as unticked.
  rt::Status write(const rt::Value& v) override {
    const bool ticked = v.type() == rt::Type::Logical && !v.is_null() && v.logical();
    if (unit_) {
      rx_.unit_box(ticked);
    } else {
      rx_.p1000_box(ticked);
    }
    return rt::Status::ok();
  }

 private:
  flows::RX& rx_;
  bool unit_;
};

}  // namespace

rt::Result<std::unique_ptr<ui::Binding>> PgtrdContext::bind(std::string_view control_source) {
  std::string name = rt::ascii_lower(control_source);
  if (name.starts_with("m.")) name.erase(0, 2);
  // "tran.pret" gives the column "pret". Success here does not mean that a page is active.
  if (name.starts_with("tran."))
    return std::unique_ptr<ui::Binding>(std::make_unique<TranBinding>(active_page, name.substr(5)));
  if (name == "pretl")
    return std::unique_ptr<ui::Binding>(std::make_unique<NumberBinding>(pgtrd_.extra().pretl));
  flows::RX& rx = pgtrd_.rx;
  // The last character picks the box: '2' is the unit price, '1' the price per 1000.
  if (name == "pgtrd.rx.p1" || name == "pgtrd.rx.p2")
    return std::unique_ptr<ui::Binding>(std::make_unique<PmodeBinding>(rx, name.back() == '2'));
  const struct {
    const char* name;
    rt::Decimal* n;
  } numbers[] = {{"pgtrd.rx.p1000", &rx.p1000},
                 {"pgtrd.rx.adaos", &rx.adaos},
                 {"pgtrd.rx.adaov", &rx.adaov},
                 {"pgtrd.rx.prva", &rx.prva}};
  // The table is local, but the binding gets the field it points to, so nothing refers to the
  // table afterwards.
  for (const auto& n : numbers)
    if (name == n.name) return std::unique_ptr<ui::Binding>(std::make_unique<NumberBinding>(*n.n));
  return other_.bind(control_source);
}

}  // namespace ui_tr

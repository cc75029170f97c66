/*
 * Turns a control source text into a binding that reads and writes either a variable or a field of
 * an open area. bind() tries the m. prefix, then alias.field, then a field of the selected area,
 * and falls back to a variable.
 */
#include "ui/base/work_areas/session_context.h"

#include <fmt/format.h>

namespace ui {
namespace {

// Holds the alias, not the area, and looks it up at each read and write; when the lookup fails,
// both return its error.
class FieldBinding : public Binding {
 public:
  FieldBinding(rt::Session& s, std::string alias, std::string field)
      : session_(s), alias_(std::move(alias)), field_(std::move(field)) {}
  rt::Result<rt::Value> read() override {
    auto a = session_.find(alias_);
    if (!a) return a.error();
    return (*a)->value(field_);
  }
  rt::Status write(const rt::Value& v) override {
    auto a = session_.find(alias_);
    if (!a) return a.error();
    return (*a)->replace({{field_, v}});
  }

 private:
  rt::Session& session_;
  std::string alias_;
  std::string field_;
};

}  // namespace

rt::Result<std::unique_ptr<Binding>> SessionContext::bind(std::string_view cs) {
  std::string text(cs);
  std::string lowered = Variables::key(text);
  bool variable_only = text.size() >= 2 && (text[0] == 'm' || text[0] == 'M') && text[1] == '.';
  if (variable_only) return vars_.bind(text);
  if (auto dot = text.find('.'); dot != std::string::npos) {
    std::string alias = text.substr(0, dot);
    std::string field = text.substr(dot + 1);
    auto a = session_.find(alias);
    if (!a) return a.error();
    if (!(*a)->field_index(field)) {
      return rt::Error(rt::err::kFieldNotFound,
                       fmt::format("Control source '{}': field '{}' is not found", cs, field));
    }
    return std::unique_ptr<Binding>(std::make_unique<FieldBinding>(session_, alias, field));
  }
  // The alias is fixed now, so selecting another area later does not change the binding.
  if (rt::WorkArea* cur = session_.current(); cur && cur->field_index(lowered)) {
    return std::unique_ptr<Binding>(
        std::make_unique<FieldBinding>(session_, cur->alias(), lowered));
  }
  return vars_.bind(text);
}

}  // namespace ui

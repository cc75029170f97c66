// lib::LocalNames: a resolver that answers a few names of its own (the locals of a library
// routine that an evaluated text may read) and passes everything else to the caller's
// resolver. Its own names are variables: a field of the same name stays hidden, as the
// routine's locals hide it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/expr/resolver.h"

namespace lib {

class LocalNames : public rt::Resolver {
 public:
  // outer may be null: then only the own names resolve.
  explicit LocalNames(rt::Resolver* outer) : outer_(outer) {}

  // Sets (or creates) one of the own names, lower case.
  void set(const std::string& name, rt::Value v) { own_[name] = std::move(v); }

  rt::Result<rt::Slot> bind(const rt::NameRef& ref) override;
  rt::Result<rt::Value> value(rt::Slot slot) override;
  bool is_array(std::string_view name) override;
  rt::Result<rt::Value> array_element(std::string_view name, int row, int col) override;
  rt::Array* array(std::string_view name) override;
  rt::Result<rt::Array*> declare_array(std::string_view name) override;
  std::optional<rt::Result<rt::Value>> call(const rt::ExternalCall& call) override;

 private:
  struct Bound {
    const std::string* own = nullptr;  // key of own_
    rt::Slot outer = 0;
  };
  rt::Resolver* outer_;
  std::map<std::string, rt::Value> own_;
  std::vector<Bound> slots_;
};

}  // namespace lib

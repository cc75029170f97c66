// Where a control's value lives. A control source ("m.nrdo", "tran.cant", "cant") is bound
// once through the window's DataContext to a Binding that reads and writes it; the context
// decides what a name means (a field of a work area, a variable of the running context).
// ui::Variables is the context of plain variables, for dialogs and tests; the session's
// context adds the fields of its work areas.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/value/settings.h"
#include "runtime/value/value.h"

namespace ui {

class Binding {
 public:
  virtual ~Binding() = default;
  virtual rt::Result<rt::Value> read() = 0;
  virtual rt::Status write(const rt::Value& v) = 0;
};

class DataContext {
 public:
  virtual ~DataContext() = default;
  // The binding of a control source, or the error naming what is missing.
  virtual rt::Result<std::unique_ptr<Binding>> bind(std::string_view control_source) = 0;
  virtual const rt::Settings& settings() const = 0;
};

// Variables by lower-case name; "m.x" and "x" name the same one. Binding an unknown name is
// err::kVariableNotFound.
class Variables : public DataContext {
 public:
  void set(std::string_view name, rt::Value v);
  rt::Value get(std::string_view name) const;  // Unknown when missing
  bool has(std::string_view name) const;

  rt::Result<std::unique_ptr<Binding>> bind(std::string_view control_source) override;
  const rt::Settings& settings() const override { return settings_; }
  rt::Settings& settings() { return settings_; }

  static std::string key(std::string_view name);

 private:
  std::map<std::string, rt::Value, std::less<>> vars_;
  rt::Settings settings_;
};

}  // namespace ui

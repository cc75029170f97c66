// rt::Object: what the expression language needs of an object (a form, a control, a public
// service object, an EMPTY-class bag): read and write properties, call methods, test for a
// member, add a property at run time. Names reach an object in lower case; an object decides
// itself whether it is case-sensitive (the platform is not). Errors are values: an unknown
// property or method gives an Error the caller shows, never an exception.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/value/value.h"

namespace rt {

class Object {
 public:
  virtual ~Object() = default;

  // The class name as CREATEOBJECT was given it, for messages and TYPE()-style tests.
  virtual std::string class_name() const = 0;

  // PEMSTATUS(o, name, 5): a property, method or contained object of that name exists.
  virtual bool has_member(std::string_view name) const = 0;
  virtual Result<Value> get_property(std::string_view name) const = 0;
  virtual Status set_property(std::string_view name, Value v) = 0;
  // ADDPROPERTY(o, name, v): creates the property (or overwrites it) and keeps v.
  virtual Status add_property(std::string_view name, Value v) = 0;
  virtual Result<Value> call_method(std::string_view name, std::span<const Value> args) = 0;
};

}  // namespace rt

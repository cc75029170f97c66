// For the filter object's tests: a filter container without a screen (three boxes that keep
// their mode, lookup and tick state) and a filter object that counts the host's re-queries
// and list refreshes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lists/flt/flt.h"
#include "lists/flt/flt_module.h"

namespace lists::test {

class PlainBox : public FltBox {
 public:
  explicit PlainBox(std::string name) : name_(std::move(name)) {}
  std::string box_name() const override { return name_; }
  int mode() const override { return mode_; }
  void set_kform(std::string name) override { kform_ = std::move(name); }
  std::string kform() const override { return kform_; }
  void set_check_enabled(bool on) override { enabled_ = on; }
  bool check_enabled() const override { return enabled_; }
  int mode_ = 1;

 private:
  std::string name_;
  std::string kform_ = "frmgkCl";
  bool enabled_ = true;
};

class PlainContainer : public FltContainer {
 public:
  PlainBox lopa{"Ctbklopa"}, grupa{"CtbkGrupa"}, dema{"CtbkDema"};
  std::vector<FltBox*> filter_boxes() override { return {&lopa, &grupa, &dema}; }
  void refresh_bound() override { ++refreshes; }
  int refreshes = 0;
};

template <class Base>
class Counting : public Base {
 public:
  using Base::Base;
  void hrefr() override { ++hrefrs; }
  void dorefresh() override { ++dorefreshes; }
  int hrefrs = 0;
  int dorefreshes = 0;
};

// A filter object of `Base` set up as its host does: made, its container initialised, booted.
template <class Base = Flt>
struct Hosted {
  explicit Hosted(sql::ServerKind kind = sql::ServerKind::Native, bool boot = true)
      : o(std::make_unique<Counting<Base>>(kind)) {
    afterinit(*o, c);
    o->booted = boot;
  }
  PlainContainer c;
  std::unique_ptr<Counting<Base>> o;
};

}  // namespace lists::test

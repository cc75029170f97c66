// For the filter object's tests: a filter container without a screen (three boxes that keep
// their mode, lookup and tick state) and a filter object that counts the host's re-queries
// and list refreshes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// Two groups picked one after the other under the ticked group condition of a booted filter
// object: its condition text and its host's re-queries after each pick.
struct TwoPicks {
  bool picked = false;
  std::string first_text, second_text;
  int first_requeries = 0, second_requeries = 0;
};

template <class F>
TwoPicks pick_two_groups(F& o, PlainContainer& c) {
  TwoPicks out;
  int requeries = 0;
  o.on_hrefr = [&requeries] { ++requeries; };
  o.ctbkx->tick(c.grupa) = 1;
  o.ctbkx->chk_click(c.grupa);
  auto pick = [&o](int cod, const char* den) {
    return kbre(o, "frmgkgr", [=](std::string_view f) -> std::optional<rt::Value> {
      if (f == "cod") return rt::Value::numeric(cod);
      if (f == "den") return rt::Value::character(den);
      return std::nullopt;
    });
  };
  out.picked = pick(1, "CUIE");
  out.first_text = o.flt();
  out.first_requeries = requeries;
  out.picked = pick(2, "FIER") && out.picked;
  out.second_text = o.flt();
  out.second_requeries = requeries;
  o.on_hrefr = nullptr;
  return out;
}

}  // namespace lists::test

// Stand-ins of the windows for the tests of the currency line pages: extra-field objects
// over a row of values, line and header pages that record what they were asked to show.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flows/pgtrd_page.h"

namespace flows::test {

// Keeps extra-field values in memory in two maps, the object's properties and its table's row, and
// moves them between the two as the code under test reads and writes. A line page owns such
// objects and notes which were added, focused or shown; the frames hand out whatever pages the
// test has pointed them at. Tests set the public fields beforehand and read the counters and lists
// afterwards.
class FakeFields : public DbFields {
 public:
  explicit FakeFields(std::string name) : name_(std::move(name)) {}
  std::string name() const override { return name_; }
  rt::Value get(std::string_view column) const override {
    auto it = values.find(std::string(column));
    // An unknown column answers a numeric null and is not added to the map by being read.
    return it == values.end() ? rt::Value::null(rt::Type::Numeric) : it->second;
  }
  void set(std::string_view column, const rt::Value& value) override {
    values[std::string(column)] = value;
  }
  bool scatt(bool from_table) override {
    // Counted before the reachable test, so failed reads count too; gath counts writes the same
    // way.
    ++reads;
    if (!reachable) return false;
    if (from_table) {
      values = table;
    } else {
      // Blanks only the columns already in values: text becomes empty, anything else numeric 0. An
      // empty map stays empty.
      for (auto& [column, v] : values)
        v = v.is_text() ? rt::Value::character("") : rt::Value::numeric(0);
    }
    return true;
  }
  void initialize() override {
    // The result is dropped and the flag set regardless, so even after an unreachable read a
    // second call does nothing.
    if (!initialized) (void)scatt(false);
    initialized = true;
  }
  bool gath() override {
    ++writes;
    if (!reachable) return false;
    table = values;
    return true;
  }

  std::map<std::string, rt::Value> values;  // the object's properties
  std::map<std::string, rt::Value> table;   // its table's row
  bool reachable = true;
  bool initialized = false;
  int reads = 0, writes = 0;

 private:
  std::string name_;
};

class FakeLinePage : public LinePage {
 public:
  explicit FakeLinePage(std::string kind) : kind_(std::move(kind)) {}
  std::string kind() const override { return kind_; }
  DbFields& add_fields(std::string_view name, std::string_view kind) override {
    added.push_back(std::string(name) + "/" + std::string(kind));
    // Held by pointer so that references given out earlier stay valid when the vector grows.
    objects.push_back(std::make_unique<FakeFields>(std::string(name)));
    return *objects.back();
  }
  std::vector<DbFields*> fields() override {
    std::vector<DbFields*> out;
    for (auto& o : objects) out.push_back(o.get());
    return out;
  }
  rt::Decimal margin_box() const override { return margin; }
  void refresh() override { ++refreshed; }
  void focus(PageField f) override { focused.push_back(f); }
  void show_pmode(const PmodeView& v) override { pmode_shown.push_back(v); }

  FakeFields& object(const std::string& name) {
    for (auto& o : objects)
      if (o->name() == name) return *o;
    // A name not found is created on the spot, which also adds an entry to added. The cast holds
    // because add_fields makes nothing but FakeFields.
    return static_cast<FakeFields&>(add_fields(name, kind_));
  }

  std::vector<std::unique_ptr<FakeFields>> objects;
  std::vector<std::string> added;
  rt::Decimal margin;
  int refreshed = 0;
  std::vector<PageField> focused;
  std::vector<PmodeView> pmode_shown;

 private:
  std::string kind_;
};

class FakeHeaderPage : public HeaderPage {
 public:
  void refresh() override { ++refreshed; }
  int refreshed = 0;
};

class FakeFrames : public PageFrames {
 public:
  LinePage* active_line_page() override { return line; }
  // A line page counts as an active page by itself; a header page does not, so a test with only a
  // header sets any_page if it needs one.
  bool has_active_page() override { return any_page || line != nullptr; }
  HeaderPage* active_header_page() override { return header; }
  void set_fetrqry(const std::string& v) override { fetrqry = v; }

  LinePage* line = nullptr;
  bool any_page = false;  // a page other than 3 and 5 is active
  HeaderPage* header = nullptr;
  std::string fetrqry;
};

}  // namespace flows::test

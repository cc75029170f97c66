// A line page of the currency flow for tests whose header buffers are the real extra-field
// objects (shell::DbFields through PageFields) over the session's tables, bound to the price
// object as the line page frame binds them. With `server` the lines are read from `trann`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "flows/page_fields.h"
#include "flows/pgtrd.h"
#include "flows/test_pages.h"

namespace flows::test {

class BufferedPage : public FakeLinePage {
 public:
  BufferedPage(std::string kind, rt::Session& session, PGTRD& pgtrd)
      : FakeLinePage(kind), session_(session), pgtrd_(pgtrd) {}
  DbFields& add_fields(std::string_view name, std::string_view kind) override {
    shells_.push_back(std::make_unique<shell::DbFields>(std::string(name),
                                                        "frmgtr" + std::string(kind), nullptr));
    shells_.back()->server = server;
    pgtrd_.bind(*shells_.back(), *this);
    objects_.push_back(std::make_unique<PageFields>(*shells_.back(), session_, nullptr, nullptr));
    return *objects_.back();
  }
  std::vector<DbFields*> fields() override {
    std::vector<DbFields*> out;
    for (auto& o : objects_) out.push_back(o.get());
    return out;
  }
  bool server = false;

 private:
  rt::Session& session_;
  PGTRD& pgtrd_;
  std::vector<std::unique_ptr<shell::DbFields>> shells_;
  std::vector<std::unique_ptr<PageFields>> objects_;
};

}  // namespace flows::test

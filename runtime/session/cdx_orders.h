// The orders of a table's compound indexes as the work areas walk them: rt::OrderSource over
// cdx::TableIndexes, and one rt::Order per area over a cdx::Order. The area decides what is
// visible (SET DELETED, filter); these give the entries in tag order only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/cdx/table_indexes.h"
#include "runtime/session/order.h"

namespace rt {

class CdxOrders : public OrderSource {
 public:
  // `settings` are the session's: key expressions evaluate under them.
  CdxOrders(std::shared_ptr<cdx::TableIndexes> indexes, const Settings& settings)
      : ix_(std::move(indexes)), settings_(&settings) {}

  cdx::TableIndexes& indexes() { return *ix_; }
  std::vector<std::string> tags() const override;
  Result<std::unique_ptr<Order>> open(std::string_view tag) override;
  std::optional<uint64_t> tags_stamp() const override { return ix_->tags_stamp(); }
  std::optional<uint64_t> others_stamp() const override { return ix_->others_stamp(); }

 private:
  std::shared_ptr<cdx::TableIndexes> ix_;
  const Settings* settings_;
};

}  // namespace rt

#include "runtime/dbf/kept_blocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rt::dbf {
namespace {

// The process's count of kept bytes follows every keep and every drop of every table: a block
// kept again in place, the keeping begun anew past a table's most, a clear, a new record size
// and a table closed; a count left behind would hold every later reader's blocks off (or keep
// too many).
TEST(KeptBlocksTest, TheProcessCountFollowsEveryKeepAndDrop) {
  const size_t at_start = KeptBlocks::kept_in_process();
  auto a = std::make_unique<KeptBlocks>();
  KeptBlocks b;
  a->set_record_size(100);
  b.set_record_size(1000);
  const std::string block(KeptBlocks::kBlockBytes, 'x');
  a->keep(0, block);
  a->keep(1, block);
  b.keep(0, block);
  EXPECT_EQ(KeptBlocks::kept_in_process(), at_start + 3 * block.size());
  a->keep(1, std::string(200, 'y'));  // the last block of a file, read again shorter
  EXPECT_EQ(KeptBlocks::kept_in_process(), at_start + 2 * block.size() + 200);
  std::string_view got;
  ASSERT_TRUE(a->find(a->first_of(1), 1, got));
  EXPECT_EQ(got, std::string(100, 'y'));

  // Past a table's most its blocks go and the keeping begins with the block that came.
  uint32_t n = 2;
  for (; a->find(a->first_of(0), 1, got) && n < 10000; ++n) a->keep(n, block);
  EXPECT_TRUE(a->find(a->first_of(n - 1), 1, got));
  EXPECT_EQ(KeptBlocks::kept_in_process(), at_start + 2 * block.size());

  b.clear();
  EXPECT_EQ(KeptBlocks::kept_in_process(), at_start + block.size());
  b.keep(3, block);
  b.set_record_size(50);
  EXPECT_EQ(KeptBlocks::kept_in_process(), at_start + block.size());
  a.reset();
  EXPECT_EQ(KeptBlocks::kept_in_process(), at_start);
}

}  // namespace
}  // namespace rt::dbf

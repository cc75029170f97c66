/*
 * Checks the life of objects in the registry: made once per kind, kept until release(), dropped
 * when Init fails, and found again by the lines grid and the header pages.
 */
#include "transactions/transaction_objects/tr_registry.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"

namespace trans {
namespace {

// Fails from the start, so the first mktrobject is refused; a test clears `fail` to let the next
// one through.
class FailingMaker : public TrViewMaker {
 public:
  rt::Status trchkdbc(tr&) override {
    ++calls;
    if (fail) return rt::Error(rt::err::kSyntax, "refused");
    return {};
  }
  int calls = 0;
  bool fail = true;
};

class Pages : public HeaderPages {
 public:
  std::vector<std::string> page_captions() const override { return {"re", "va", "tso"}; }
  void activate_page(size_t page) override { active = page; }
  void refresh() override { ++refreshes; }
  size_t active = 1;
  int refreshes = 0;
};

TEST(TrRegistry, AKindsObjectIsMadeOnceAndKeptForTheRun) {
  TrRegistry r;
  const tr* first = r.mktrobject("va", {.ulevel = 1, .mag1 = true});
  ASSERT_NE(first, nullptr);
  // A later start with other settings gets the same object, unchanged.
  const tr* again = r.mktrobject(" va", {.ulevel = 4});
  // " va" with its leading blank finds the object of "va", and the new context is ignored.
  EXPECT_EQ(again, first);
  EXPECT_NE(again->column("faok"), nullptr);
  EXPECT_TRUE(again->column("faok")->writable);
  EXPECT_EQ(r.object("va"), first);
  EXPECT_EQ(r.object("re"), nullptr);
  ASSERT_NE(r.mktrobject("re", {}), nullptr);
  EXPECT_EQ(r.size(), 2u);
  r.release();
  EXPECT_EQ(r.size(), 0u);
  EXPECT_EQ(r.object("va"), nullptr);
}

TEST(TrRegistry, AnObjectThatCannotBeMadeIsShownAndNotKept) {
  TrRegistry r;
  FailingMaker maker;
  lib::ScriptedMessages m;
  EXPECT_EQ(r.mktrobject("cc", {.issqs = true}, &maker, &m), nullptr);
  // ASSERT, because the lines below index the first message.
  ASSERT_EQ(m.shown().size(), 1u);
  EXPECT_EQ(m.shown()[0].kind, "msgbox");
  EXPECT_EQ(m.shown()[0].title, "Tranzactia initiala: cc");
  EXPECT_EQ(m.shown()[0].text, "Eroare la initializarea tranzactiei");
  EXPECT_EQ(r.object("cc"), nullptr);
  // The next start tries again.
  maker.fail = false;
  EXPECT_NE(r.mktrobject("cc", {.issqs = true}, &maker, &m), nullptr);
  // One refused call and one that succeeded; the success added no message.
  EXPECT_EQ(maker.calls, 2);
  EXPECT_EQ(m.shown().size(), 1u);
  // Without a message interface the failure is only returned.
  maker.fail = true;
  EXPECT_EQ(r.mktrobject("cf", {.issqs = true}, &maker), nullptr);
}

TEST(TrRegistry, TheLinesGridOfTskReadsTheObjectOfTso) {
  TrRegistry r;
  const tr* tso = r.mktrobject("tso", {});
  EXPECT_EQ(r.grid_object("tsk"), tso);
  EXPECT_EQ(r.grid_object("tso"), tso);
  // No object was made for "tsi", and only "tsk" is redirected.
  EXPECT_EQ(r.grid_object("tsi"), nullptr);
  EXPECT_EQ(grid_kind("tsk "), "tso");
  EXPECT_EQ(grid_kind("va"), "va");
}

TEST(TrRegistry, DotrobjectChangesThePageOfAKindWithAnObjectOnly) {
  TrRegistry r;
  Pages p;
  EXPECT_FALSE(r.dotrobject("ts", p));
  // Without an object the pages are not even refreshed.
  EXPECT_EQ(p.refreshes, 0);
  r.mktrobject("ts", {});
  EXPECT_TRUE(r.dotrobject("ts", p));
  // "ts" has no page of its own here and takes "tso", the third counted from 1.
  EXPECT_EQ(p.active, 3u);
  EXPECT_EQ(p.refreshes, 1);
}

}  // namespace
}  // namespace trans

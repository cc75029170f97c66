// The header frame's currency pages as the flow pages' object sees them: the page counts as the
// active header page only while the frame shows page 8 or 11, and a refresh shows the rate the
// line pages' buffers hold now on the page shown.
#include "ui/transactions/header_frame/currency_header_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <map>

#include "transactions/engine/test_entry_firm.h"
#include "transactions/header/currency_header.h"
#include "transactions/transaction_objects/tr_object.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/frms.h"
#include "ui/base/forms/test_app.h"
#include "ui/transactions/data_contexts/header_state_context.h"
#include "ui/transactions/header_frame/header_frame.h"
#include "ui/transactions/header_frame/header_frame_pages.h"
#include "ui/transactions/header_pages/currency_header_pages.h"

namespace ui_tr {
namespace {

// The line pages' header buffers: the rate of each kind, set by the test.
class RateBuffers : public trans::CurrencyLinePages {
 public:
  // Only column dcurs of buffer fisdoc, for a kind present in rates, gives a number. Any other
  // request gets a numeric null, so until a test fills rates no page can read a rate from here.
  rt::Value value(std::string_view kind, std::string_view buffer,
                  std::string_view column) const override {
    auto it = rates.find(std::string(kind));
    if (buffer != "fisdoc" || column != "dcurs" || it == rates.end())
      return rt::Value::null(rt::Type::Numeric);
    return rt::Value::numeric(it->second);
  }
  void set_value(std::string_view, std::string_view, std::string_view, const rt::Value&) override {}
  void currency_chosen(std::string_view, const std::string&, const rt::Decimal&) override {}
  void rate_changed(std::string_view, const rt::Decimal&) override {}
  rt::Decimal costs_total() override { return {}; }
  std::map<std::string, rt::Decimal> rates;
};

class CurrencyHeaderPageTest : public ::testing::Test {
 protected:
  // The order matters: the firm is made before its engine pointer is handed to the frame, and env
  // is filled before the forms are built from it.
  void SetUp() override {
    ui::test::app();
    ASSERT_NO_FATAL_FAILURE(firm.make());
    env.messages = &firm.messages;
    env.user_level = 2;
    env.context = &context;
    set = std::make_unique<ui::Frms>(env);
    window = &set->add(std::make_unique<ui::Frm>(env));
    window->set_kind(ui::Frm::Kind::Modeless);
    ui::HeaderFrameLinks links;
    links.currency_pages = &buffers;
    frame = new ui::HeaderFrame(firm.state, firm.engine.get(), firm.session, firm.messages, {}, "",
                                false, std::move(links), window);
    ASSERT_TRUE(ui::test::show_active(*window));
  }
  // Destroys the forms while the firm, context and buffers they were given still exist.
  void TearDown() override { set.reset(); }
  // Sets the kind in the state, then lets a transaction object of the same kind switch the frame's
  // page. Pending events run before the caller looks. A failed ASSERT leaves only this helper, so
  // callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void show(const char* kind) {
    firm.state.setfex(kind);
    trans::tr o;
    ASSERT_TRUE(o.Init(kind, trans::TrContext{}));
    o.chform(*frame);
    QApplication::processEvents();
  }
  // A null section gives a readable text, so a comparison fails instead of crashing.
  static std::string shown(const CurrencyHeaderSection* s) {
    return s ? s->ctb_curs()->tb1->text().trimmed().toStdString() : std::string("(no page)");
  }

  trans::test::EntryFirm firm;
  // The lambda reads frame at call time, so the context can be built before SetUp creates the
  // frame; until then it answers null. It must stay declared after firm, whose state it takes.
  ui::HeaderStateContext context{firm.state,
                                 [this](int page) { return frame ? frame->codf(page) : nullptr; }};
  ui::FormEnv env;
  RateBuffers buffers;
  std::unique_ptr<ui::Frms> set;
  ui::Frm* window = nullptr;
  ui::HeaderFrame* frame = nullptr;
};

TEST_F(CurrencyHeaderPageTest, OnlyPages8And11CountAsTheActiveHeaderPage) {
  // One adapter serves all the cases, so shown() has to follow the frame's page both into and out
  // of the currency pages.
  CurrencyHeaderPage page(*frame);
  const struct {
    const char* kind;
    bool shown;
  } cases[] = {{"va", false}, {"fc", true}, {"re", false}, {"rx", true}, {"cf", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_NO_FATAL_FAILURE(show(c.kind));
    EXPECT_EQ(page.shown(), c.shown);
  }
}

TEST_F(CurrencyHeaderPageTest, ARefreshShowsTheRateTheBuffersHoldOnThePageShownOnly) {
  CurrencyHeaderPage page(*frame);
  ASSERT_NO_FATAL_FAILURE(show("fc"));
  CurrencyHeaderSection* fc = frame->sections().currency_order();
  CurrencyHeaderSection* rx = frame->sections().external_receipt();
  ASSERT_NE(fc, nullptr);
  ASSERT_NE(rx, nullptr);
  const std::string rx_before = shown(rx);
  // Filled after the page is shown, so only the refresh can bring 4.95 onto it. The rx rate
  // differs, so a refresh reaching the wrong page would show up.
  buffers.rates = {{"fc", *rt::Decimal::parse("4.95")}, {"rx", *rt::Decimal::parse("5.1")}};
  EXPECT_NE(shown(fc), "4.9500") << "not shown before the refresh";
  page.refresh();
  EXPECT_EQ(shown(fc), "4.9500");
  EXPECT_EQ(shown(rx), rx_before) << "the page not shown is left as it is";
  // On another kind's page the refresh touches neither.
  ASSERT_NO_FATAL_FAILURE(show("va"));
  // Were the refresh to reach the hidden fc page, it would read 4.5000; shown() is false on this
  // page, so 4.9500 stays.
  buffers.rates["fc"] = *rt::Decimal::parse("4.5");
  page.refresh();
  EXPECT_EQ(shown(fc), "4.9500");
}

}  // namespace
}  // namespace ui_tr

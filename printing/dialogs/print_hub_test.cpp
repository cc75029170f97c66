// The print hub: which document goes to the invoice driver and which to its dialog, the
// private values the driver gets, and the options it remembers in listd.mem.
#include "printing/dialogs/print_hub.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace printing {
namespace {

// Records a copy of the values before applying the tick, so calls holds what the hub sent and not
// what the driver changed.
struct FakeDriver : InvoiceDriver {
  std::vector<InvoicePrintValues> calls;
  // Left empty, the driver hands facuav back as it came.
  std::optional<bool> set_facuav;  // what the user ticks in the dialog
  rt::Result<bool> answer = true;
  rt::Result<bool> lisfv(trans::State&, InvoicePrintValues& v) override {
    calls.push_back(v);
    if (set_facuav) v.facuav = *set_facuav;
    return answer;
  }
};

// Notes which dialog was asked for and answers that it printed.
struct FakeDialogs : PrintDialogs {
  std::vector<PrintDialog> opened;
  rt::Result<bool> open(PrintDialog d, trans::State&) override {
    opened.push_back(d);
    return true;
  }
};

class ListdTest : public ::testing::Test {
 protected:
  // Hubs made here keep references to the fixture's messages, driver and dialogs, so several hubs
  // in one test add to the same records. The folder needs its closing "/".
  Listd hub(std::string variant = "im") {
    return Listd(messages, driver, dialogs, {dir.path().string() + "/", std::move(variant)});
  }
  void document(const char* kind, const char* form, int nrdo = 7) {
    state.doc.fetr = kind;
    state.doc.fldo = form;
    state.doc.nrdo = rt::Decimal(nrdo);
  }
  tst::TempDir dir;
  lib::ScriptedMessages messages;
  FakeDriver driver;
  FakeDialogs dialogs;
  trans::State state;
};

TEST(ListdRoute, KindFormAndVariantChooseTheDriverOrTheDialog) {
  using D = PrintDialog;
  // The delivery note has to be named even for the driver, since comparing two routes compares
  // their dialogs too.
  const Route driver{PrintRoute::InvoiceDriver, D::DeliveryNote};
  auto dialog = [](D d) { return Route{PrintRoute::Dialog, d}; };
  // A nullopt in want means that the document has no print. The variants "av" and "avs" give the
  // same route because only the beginning of the code is compared.
  struct Case {
    const char *kind, *form, *variant;
    std::optional<Route> want;
  } cases[] = {
      {"va", "FA", "im", driver},
      {"va", "fa", "im", driver},
      {"vr", "FA", "", driver},
      {"vr", "fa", "ia", driver},
      {"va ", "FA ", "im", driver},  // blanks do not matter
      {"va", "FA", "av", dialog(D::DeliveryNote)},
      {"va", "fa", "avs", dialog(D::DeliveryNote)},
      {"va", "FA", "ig", dialog(D::DeliveryNote)},
      {"va", "Fa", "im", dialog(D::DeliveryNote)},  // only "FA" or "fa"
      {"va", "AV", "im", dialog(D::DeliveryNote)},
      {"va", "av", "im", dialog(D::DeliveryNote)},
      {"to", "AV", "im", dialog(D::DeliveryNote)},
      {"va", "BO", "im", dialog(D::CashReceipt)},
      {"va", "CR", "im", dialog(D::CashReceipt)},
      {"va", "CH", "im", dialog(D::ReceiptForm)},
      {"re", "NR", "im", dialog(D::Receipt)},
      {"rp", "NR", "im", dialog(D::Receipt)},
      {"cf", "CF", "im", dialog(D::SupplierOrder)},
      {"to", "BP", "im", dialog(D::HandOver)},
      {"ti", "BP", "im", dialog(D::HandOver)},
      {"ts", "TR", "im", dialog(D::HandOver)},
      {"co", "BC", "im", dialog(D::HandOver)},
      {"cc", "CC", "im", std::nullopt},
      {"VA", "FA", "im", std::nullopt},  // a removed document
      {"RE", "NR", "im", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(listd_route(c.kind, c.form, c.variant), c.want)
        << c.kind << " " << c.form << " " << c.variant;
  }
}

// Checks the values at their start and the two taken from the document, its form and number. The
// folder holds no options file, so the receipt text and facuav are the defaults.
TEST_F(ListdTest, AnInvoiceGoesToTheDriverWithTheHubsPrivateValues) {
  document("va", "FA", 123);
  auto h = hub();
  ASSERT_TRUE(h.print(state));
  ASSERT_EQ(driver.calls.size(), 1u);
  EXPECT_TRUE(dialogs.opened.empty());
  const InvoicePrintValues& v = driver.calls[0];
  EXPECT_EQ(v.lla, 2);
  EXPECT_EQ(v.dft, 1);
  EXPECT_EQ(v.txt, 0);
  EXPECT_EQ(v.prof, 0);
  EXPECT_EQ(v.efnrpo, 0);
  EXPECT_FALSE(v.docinca);
  EXPECT_FALSE(v.toefact);
  EXPECT_FALSE(v.facuav);
  EXPECT_EQ(v.fldoe, "FA");
  EXPECT_EQ(v.nrdoe, rt::Decimal(123));
  EXPECT_EQ(v.listd_chexp, "C/V");
}

TEST_F(ListdTest, OtherDocumentsOpenTheirDialogAndAnUnprintableKindSaysSo) {
  document("re", "NR");
  auto h = hub();
  EXPECT_TRUE(h.print(state));
  document("va", "FA");
  // The same invoice that "im" would send to the driver opens a dialog under "av", so the driver
  // must have no calls at the end.
  auto av = hub("av");
  EXPECT_TRUE(av.print(state));
  EXPECT_EQ(dialogs.opened,
            (std::vector<PrintDialog>{PrintDialog::Receipt, PrintDialog::DeliveryNote}));
  EXPECT_TRUE(driver.calls.empty());

  document("cc", "CC");
  // The first hub is used again: the route is worked out anew on each print from the document in
  // the state.
  EXPECT_FALSE(h.print(state));
  // Found at position 0 means that the message begins with this text; something may follow it.
  EXPECT_EQ(messages.texts("ww").back().find(kNoPrintForDocument), 0u);
}

// First what the driver receives for each kind and form, then what is stored after it. The
// remembered choice counts only when the kind is "va" and the form exactly "FA".
TEST_F(ListdTest, TheDeliveryNoteChoiceIsRememberedForFinalSalesOnly) {
  // kind x form x remembered facuav -> the driver's facuav
  struct Case {
    const char *kind, *form;
    bool remembered, want;
  } cases[] = {{"va", "FA", true, true},
               {"va", "FA", false, false},
               {"va", "fa", true, false},
               {"vr", "FA", true, false}};
  for (const Case& c : cases) {
    // Written anew for each case, because every print through the driver saves the file again.
    ASSERT_TRUE(save_listd_options({"C/V", c.remembered}, dir.path().string() + "/"));
    driver.calls.clear();
    document(c.kind, c.form);
    auto h = hub();
    ASSERT_TRUE(h.print(state));
    ASSERT_EQ(driver.calls.size(), 1u);
    EXPECT_EQ(driver.calls[0].facuav, c.want) << c.kind << " " << c.form << " " << c.remembered;
  }

  // The user's tick in the dialog is what the next final sale starts with.
  ASSERT_TRUE(save_listd_options({"C/V", false}, dir.path().string() + "/"));
  document("va", "FA");
  // The stored value is false at this point, so the true read back below can come only from the
  // driver's tick.
  driver.set_facuav = true;
  auto h = hub();
  ASSERT_TRUE(h.print(state));
  auto o = read_listd_options(dir.path().string() + "/");
  ASSERT_TRUE(o) << o.error().message;
  EXPECT_TRUE(o->listd_facuav);
  // With windowed left at true the file on disk bears the name wlistd.mem.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "wlistd.mem"));

  // A return's choice does not touch it.
  document("vr", "FA");
  // Opposite to the stored true: if a return's choice were kept, the value read back would be
  // false.
  driver.set_facuav = false;
  ASSERT_TRUE(h.print(state));
  EXPECT_TRUE(read_listd_options(dir.path().string() + "/")->listd_facuav);
}

TEST_F(ListdTest, TheReceiptTextComesFromTheOptionsAndADamagedFileGivesWayToTheDefaults) {
  // Both options differ from their defaults, so the checks show that they came from the file, and
  // later that the damage reset them both.
  ASSERT_TRUE(save_listd_options({"Chit.", true}, dir.path().string() + "/"));
  document("va", "FA");
  auto h = hub();
  ASSERT_TRUE(h.print(state));
  EXPECT_EQ(driver.calls.at(0).listd_chexp, "Chit.");
  EXPECT_TRUE(driver.calls.at(0).facuav);

  // Overwrites the whole file. The next print must still succeed, with a message that names the
  // file.
  std::ofstream(dir.path() / "wlistd.mem", std::ios::binary) << "garbage";
  EXPECT_TRUE(h.print(state));
  ASSERT_EQ(driver.calls.size(), 2u);
  EXPECT_EQ(driver.calls[1].listd_chexp, "C/V");
  EXPECT_FALSE(driver.calls[1].facuav);
  EXPECT_NE(messages.texts("ww").back().find("wlistd.mem"), std::string::npos);
  // Readable again because the hub saves its options after each driver call, here the defaults.
  auto again = read_listd_options(dir.path().string() + "/");
  ASSERT_TRUE(again) << again.error().message;  // written whole again
  EXPECT_EQ(again->listd_chexp, "C/V");
}

TEST_F(ListdTest, OptionsThatCannotBeSavedAreSaidAndThePrintStands) {
  document("va", "FA");
  // The folder "lipsa" is never created, so saving the options fails after the driver has run. The
  // answer stays true, and the message names the path.
  Listd h(messages, driver, dialogs, {dir.path().string() + "/lipsa/", "im"});
  EXPECT_TRUE(h.print(state));
  EXPECT_EQ(driver.calls.size(), 1u);
  ASSERT_FALSE(messages.texts("ww").empty());
  EXPECT_NE(messages.texts("ww").back().find("lipsa"), std::string::npos)
      << messages.texts("ww").back();
}

TEST_F(ListdTest, TheDriversFailureIsShownAndAnswersFalse) {
  document("va", "FA");
  // The driver is called and returns an error value. print() shows its text at the start of the
  // message and answers false.
  driver.answer = rt::Error(rt::err::kFunctionArgument, "driver broke");
  auto h = hub();
  EXPECT_FALSE(h.print(state));
  EXPECT_EQ(messages.texts("ww").back().find("driver broke"), 0u);
}

}  // namespace
}  // namespace printing

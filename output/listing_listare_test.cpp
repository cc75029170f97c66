/*
 * Checks the form against a fake host that logs the calls it gets, in order, as strings. The tests
 * drive the form and compare that log with the expected sequence. The fake keeps the cursor order
 * in a plain field, so a test sees both the order during the list routine and the one left behind.
 */
#include "output/listing_listare.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace output {
namespace {

class FakeHost : public ListareHost {
 public:
  rt::Date d1, d2;
  int tip = 0;
  std::string tag = "datado";
  std::vector<std::string> calls;
  bool fail = false;

  rt::Date dat1() const override { return d1; }
  rt::Date dat2() const override { return d2; }
  void set_dat1(rt::Date d) override { d1 = d; }
  void set_dat2(rt::Date d) override { d2 = d; }
  int lstip() const override { return tip; }
  void set_lstip(int row) override { tip = row; }
  std::vector<ListeRow> liste() const override {
    return {{"Lista receptii", "toate receptiile perioadei"}, {"Pe furnizori", "grupat"}};
  }
  void d12(const std::string& kind, bool whole) override {
    calls.push_back("d12 " + kind + (whole ? " true" : " false"));
  }
  void hrefr() override { calls.push_back("hrefr"); }
  void lst_dospeci(Listare& f) override {
    calls.push_back("dospeci");
    // Writes to the form it was given, so the later caption shows that the host works on the live
    // form and not on a copy.
    f.mod = "intrari";
  }
  void run_list(const std::string& totxv, int sr) override {
    // The tag is logged before the throw, so the order seen by the routine is on record for a
    // failing run too.
    calls.push_back(totxv + " " + std::to_string(sr) + " order=" + tag);
    if (fail) throw std::runtime_error("the routine failed");
  }
  std::string order() const override { return tag; }
  void set_order(const std::string& t) override { tag = t; }
  void cld() override { calls.push_back("cld"); }
};

TEST(Listare, CaptionAndPartnerLabelComeFromItsProperties) {
  FakeHost o;
  Listare f(o);
  EXPECT_EQ(f.caption(), "LISTARE RECEPTII");
  EXPECT_EQ(f.partner_label(), "De la:");
  // In this code page e3 is the small letter and c3 its capital; an upper-casing limited to ASCII
  // would leave e3 as it is.
  f.mod = "vanz\xe3ri";  // code page: "vanzări"
  EXPECT_EQ(f.caption(), "LISTARE VANZ\xc3RI");
  EXPECT_TRUE(f.readwh());
  EXPECT_FALSE(f.readwh());
  EXPECT_EQ(o.calls, std::vector<std::string>{"dospeci"});
  EXPECT_EQ(f.caption(), "LISTARE INTRARI");
}

TEST(Listare, TheListRoutineRunsWithoutOrderAndTheOrderComesBack) {
  FakeHost o;
  Listare f(o);
  f.totxv = "lst_rec";
  f.cmg21_valid(1);
  f.cmg21_valid(2);
  EXPECT_EQ(o.calls, (std::vector<std::string>{"lst_rec 1 order=", "lst_rec 2 order="}));
  EXPECT_EQ(o.tag, "datado");
  EXPECT_EQ(f.sr, 2);
  o.fail = true;
  EXPECT_THROW(f.cmg21_valid(1), std::runtime_error);
  EXPECT_EQ(o.tag, "datado") << "a failing routine still gets the order back";
}

TEST(Listare, ButtonsAndTheListTypeDescription) {
  FakeHost o;
  Listare f(o);
  f.kind = "in";
  f.cmd_d12();
  f.cmd_ok();
  f.destroy();
  // The first hrefr follows d12 within cmd_d12, the second comes from cmd_ok.
  EXPECT_EQ(o.calls, (std::vector<std::string>{"d12 in true", "hrefr", "hrefr", "cld"}));
  EXPECT_EQ(f.lst_descr(), "");
  // The fake has two rows: the start value 0 means none, 2 is the last row and 3 lies one past it.
  o.tip = 2;
  EXPECT_EQ(f.lst_descr(), "grupat");
  o.tip = 3;
  EXPECT_EQ(f.lst_descr(), "");
}

}  // namespace
}  // namespace output

/*
 * Builds small object trees and variable tables by hand and checks what the form helpers read from
 * them: the containers around a control, the form currently in use, when a tooltip is requested
 * and how errors are shown. No real window takes part; property bags, a map resolver and scripted
 * messages supply the input and record the outcome.
 */
#include "lib/window_hooks/form_helpers.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"

namespace lib {
namespace {

using Bag = rt::test::BagObject;

// Without a parent the property is left out altogether rather than stored as a null object, so the
// chain of a root object ends at a missing property.
std::shared_ptr<Bag> obj(const char* base, std::shared_ptr<Bag> parent = nullptr,
                         const char* name = "") {
  auto o = std::make_shared<Bag>();
  o->props["baseclass"] = rt::Value::character(base);
  o->props["name"] = rt::Value::character(name);
  if (parent) o->props["parent"] = rt::Value::object(parent);
  return o;
}

TEST(FormHelpersTest, ContainersAroundAControl) {
  auto set = obj("Formset");
  set->props["datasessionid"] = rt::Value::numeric(7);
  auto form = obj("Form", set, "form1");
  form->props["datasessionid"] = rt::Value::numeric(1);
  auto frame = obj("Pageframe", form);
  auto page = obj("Page", frame);
  auto box = obj("Container", page);
  auto inner = obj("Container", box);
  auto text = obj("Textbox", inner);

  auto p = parents(*text);
  // The control has six ancestors but five keys: the two containers share one, and the nearer,
  // inner, holds it. The control's own class is not listed.
  EXPECT_EQ(p->kmask("#"), "container,page,pageframe,form,formset");
  EXPECT_EQ(p->item(At("container"))->object().get(), inner.get());
  EXPECT_EQ(hfrm(*text).get(), form.get());
  EXPECT_EQ(hfrms(*text).get(), set.get());
  EXPECT_TRUE(isinfrms(*form));
  // The form carries session 1, yet the formset's 7 is the answer; the lone form below has no set
  // and gives its own 3.
  EXPECT_EQ(dsession(*form)->number(), rt::Decimal(7));

  auto lone = obj("Form");
  lone->props["datasessionid"] = rt::Value::numeric(3);
  auto button = obj("Commandbutton", lone);
  EXPECT_EQ(hfrms(*button), nullptr);
  EXPECT_EQ(hfrm(*button).get(), lone.get());
  EXPECT_FALSE(isinfrms(*lone));
  EXPECT_EQ(dsession(*lone)->number(), rt::Decimal(3));
  EXPECT_EQ(parents(*lone)->count(), 0);
}

TEST(FormHelpersTest, TheCurrentFormFromOutside) {
  rt::test::MapResolver r;
  auto form = obj("Form", nullptr, "comtranz");
  form->props["caption"] = rt::Value::character("Tranzactii");
  auto other = obj("Form", nullptr, "liste");
  other->props["caption"] = rt::Value::character("Liste");
  // The trailing blank checks trimming: "comtranz " has to become comtranz_scx, without a gap
  // before the suffix.
  r.vars["scxf"] = rt::Value::character("comtranz ");
  r.vars["comtranz_scx"] = rt::Value::object(form);
  r.vars["liste_scx"] = rt::Value::object(other);

  EXPECT_EQ(*cscx(r), "comtranz_scx");
  EXPECT_EQ(oscx(r)->object().get(), form.get());
  EXPECT_EQ(ecf(r, {}, ".caption")->text(), "Tranzactii");
  EXPECT_EQ(ecf(r, "caption")->text(), "Tranzactii");
  // An empty oscx counts as none, so the form still comes from scxf; a filled one takes precedence
  // over it.
  r.vars["oscx"] = rt::Value::character("");
  EXPECT_EQ(ecf(r, "caption")->text(), "Tranzactii");
  r.vars["oscx"] = rt::Value::character("liste_scx");
  EXPECT_EQ(ecf(r, "caption")->text(), "Liste");
  EXPECT_FALSE(ecf(r, "nosuch").is_ok());

  rt::test::MapResolver empty;
  EXPECT_FALSE(cscx(empty).is_ok());
}

struct FakeTooltips : TooltipLibrary {
  std::string loaded = "C:\\APP\\KORVANET.DLL";
  int shown = 0;
  bool fail = false;
  std::string loaded_libraries() const override { return loaded; }
  rt::Result<bool> show_tooltip(const std::shared_ptr<rt::Object>&,
                                const std::shared_ptr<rt::Object>&, int, int, int) override {
    // Counted before the failure is returned, so a failing attempt still raises the number the
    // test reads.
    ++shown;
    if (fail) return rt::Error(1, "tooltip failed");
    return true;
  }
};

TEST(FormHelpersTest, TooltipOnlyOverAFormWithTheLibraryLoaded) {
  FakeTooltips lib;
  auto form = obj("Form");
  auto box = obj("Textbox", form);
  shttip(&lib, rt::Value::object(box), rt::Value::object(form));
  EXPECT_EQ(lib.shown, 1);
  // Neither a textbox nor a plain number passes as the form, so the count stays at 1.
  shttip(&lib, rt::Value::object(box), rt::Value::object(box));
  shttip(&lib, rt::Value::object(box), rt::Value::numeric(0));
  EXPECT_EQ(lib.shown, 1);
  lib.fail = true;
  shttip(&lib, rt::Value::object(box), rt::Value::object(form));
  EXPECT_EQ(lib.shown, 2);
  lib.loaded = "other.dll";
  shttip(&lib, rt::Value::object(box), rt::Value::object(form));
  shttip(nullptr, rt::Value::object(box), rt::Value::object(form));
  EXPECT_EQ(lib.shown, 2);
}

TEST(FormHelpersTest, AexShowsTheLastErrorUnlessAViewChangedUnderItsCursor) {
  lib::ScriptedMessages m;
  bool changed = false;
  // With a flag to set, the changed view is reported through it alone; the same error without the
  // flag, below, becomes a message.
  aex(m, {rt::Error(rt::err::kViewDefinitionChanged, "view changed")}, "T", &changed);
  EXPECT_TRUE(changed);
  EXPECT_TRUE(m.shown().empty());
  aex(m, {rt::Error(rt::err::kViewDefinitionChanged, "view changed")}, "T");
  aex(m, {rt::Error(rt::err::kFileNotFound, "File 'x.dbf' does not exist", "d")}, "Deschidere");
  aex(m, {});
  ASSERT_EQ(m.shown().size(), 2u);
  EXPECT_EQ(m.shown()[1].title, "Deschidere");
  EXPECT_EQ(m.shown()[1].text, "Eroare 1\nFile 'x.dbf' does not exist\nd");
}

}  // namespace
}  // namespace lib

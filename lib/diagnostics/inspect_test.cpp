/*
 * Runs sho, sgp, xgp, cgp and wshs on small in-memory objects and compares the text exactly,
 * whether it goes to a message box or to a file in the temporary directory. The fixture's
 * ListingOutput joins the scripted messages, that directory and an edit callback that only notes
 * file names, so a test can tell whether a listing opens an editor. The expected files end each
 * line with CR LF, while box texts have a bare LF between lines and none at the end.
 */
#include "lib/diagnostics/inspect.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "testing/temp_dir.h"

namespace lib {
namespace {

using Bag = rt::test::BagObject;

// A container as the listing reaches it: controlcount and controls(i).
class Container : public Bag {
 public:
  std::vector<std::shared_ptr<Bag>> children;
  rt::Result<rt::Value> get_property(std::string_view name) const override {
    // Names are compared exactly, so the code under test has to ask in lower case; other names
    // fall through to Bag.
    if (name == "controlcount")
      return rt::Value::numeric(rt::Decimal(static_cast<long long>(children.size())));
    return Bag::get_property(name);
  }
  rt::Result<rt::Value> call_method(std::string_view name,
                                    std::span<const rt::Value> args) override {
    // Counted from 1: controls(1) returns children[0]. An index outside 1 to the child count makes
    // at() throw instead of reading past the vector.
    if (name == "controls" && args.size() == 1)
      return rt::Value::object(children.at(static_cast<size_t>(args[0].as_int()) - 1));
    return Bag::call_method(name, args);
  }
};

// The map is moved into the returned function, which stays usable after the caller's braces are
// gone. A missing name gives an error, not a null value, so reader({}) is a source from which
// nothing can be read.
PropertyReader reader(std::map<std::string, rt::Value> props) {
  return [props = std::move(props)](std::string_view n) -> rt::Result<rt::Value> {
    auto it = props.find(std::string(n));
    if (it == props.end()) return rt::Error(rt::err::kVariableNotFound, "no such property");
    return it->second;
  };
}

class InspectTest : public tst::TempDirTest {
 protected:
  // Binary mode keeps CR LF visible to the comparisons. A file that was not written reads as empty
  // text.
  std::string read(const std::string& name) {
    std::ifstream f(file(name), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  ListingOutput output() {
    ListingOutput o{messages, dir()};
    o.edit = [this](const std::filesystem::path& p) { edited.push_back(p.filename().string()); };
    return o;
  }

  lib::ScriptedMessages messages;
  std::vector<std::string> edited;
};

TEST_F(InspectTest, ShoListsOnePropertyPerObjectToABoxOrAFile) {
  Container form;
  auto a = std::make_shared<Bag>();
  a->props = {{"name", rt::Value::character("txtcod")},
              {"controlsource", rt::Value::character("art.cod")},
              {"value", rt::Value::numeric(rt::Decimal(5))}};
  // lbl1 has neither controlsource nor value, hence the "[ - ]" entries below.
  auto b = std::make_shared<Bag>();
  b->props = {{"name", rt::Value::character("lbl1")}};
  form.children = {a, b};
  auto out = output();

  ASSERT_TRUE(sho(form, out, "controlsource", rt::Value::numeric(rt::Decimal(1))));
  ASSERT_EQ(messages.texts("msgbox").size(), 1u);
  EXPECT_EQ(messages.texts("msgbox")[0],
            "txtcod.controlsource:  [ art.cod ]\nlbl1.controlsource:  [ - ]");

  ASSERT_TRUE(sho(form, out));
  EXPECT_EQ(read("sho_controlsource.txt"),
            "txtcod.controlsource:  [ art.cod ]\r\nlbl1.controlsource:  [ - ]\r\n");
  ASSERT_TRUE(sho(form, out, "controlsource"));
  EXPECT_EQ(read("sho_controlsource.txt"),
            "txtcod.controlsource:  [ art.cod ]\r\nlbl1.controlsource:  [ - ]\r\n")
      << "a lower-case name is overwritten";
  // One entry for each of the two file listings above, none for the box.
  EXPECT_EQ(edited, (std::vector<std::string>{"sho_controlsource.txt", "sho_controlsource.txt"}));

  // An upper-case name collects listings one after another, each framed, without an editor.
  ASSERT_TRUE(sho(form, out, "value", rt::Value::character("LOG"), "first"));
  ASSERT_TRUE(sho(form, out, "value", rt::Value::character("LOG"), "second"));
  EXPECT_EQ(read("LOG.txt"),
            "-> sho first\r\ntxtcod.value:  [ 5 ]\r\nlbl1.value:  [ - ]\r\n-<\r\n"
            "-> sho second\r\ntxtcod.value:  [ 5 ]\r\nlbl1.value:  [ - ]\r\n-<\r\n");
  EXPECT_EQ(edited.size(), 2u);
}

TEST_F(InspectTest, ConnectionListingsMaskThePasswordAndLeaveOutWhatCannotBeRead) {
  // The password stands under its own name, inside the connect string and inside DataSource, and
  // each place must come out as ****. A PropertyReader answers only by name, so the line order is
  // set by sgp.
  auto props =
      reader({{"ConnectString", rt::Value::character("DRIVER=MariaDB;UID=ion;PWD=s3cr3t;DB=firma")},
              {"Password", rt::Value::character("s3cr3t")},
              {"UserId", rt::Value::character("ion")},
              {"DataSource", rt::Value::character("dsn s3cr3t")},
              {"QueryTimeOut", rt::Value::numeric(rt::Decimal(30))}});
  auto out = output();
  ASSERT_TRUE(sgp(3, props, out));
  const std::string text = read("sgp_3.txt");
  EXPECT_EQ(text,
            "ConnectString:\tDRIVER=MariaDB;UID=ion;PWD=****;DB=firma\r\n"
            "DataSource:\tdsn ****\r\n"
            "Password:\t****\r\n"
            "QueryTimeOut:\t30\r\n"
            "UserId:\tion\r\n");
  EXPECT_EQ(edited, std::vector<std::string>{"sgp_3.txt"});

  // In a box each value is cut to the width; the mask is applied before the cut.
  ASSERT_TRUE(sgp(3, props, out, rt::Value::numeric(rt::Decimal(1)), 12));
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].title, "sgp_3");
  EXPECT_EQ(messages.shown()[0].text,
            "ConnectString:\tDRIVER=Maria\nDataSource:\tdsn ****\nPassword:\t****\n"
            "QueryTimeOut:\t30\nUserId:\tion");
}

TEST_F(InspectTest, ContainerAndCursorListingsByKind) {
  auto out = output();
  struct Case {
    const char* kind;
    std::map<std::string, rt::Value> props;
    std::string expected;
  };
  // The braces in PASSWORD={p;w} enclose a semicolon: a mask that stopped at the first one would
  // leave "w}" in the text.
  const Case cases[] = {
      {"c",
       {{"ConnectString", rt::Value::character("DSN=x;PASSWORD={p;w}")},
        {"PassWord", rt::Value::character("p;w")}},
       "ConnectString:\tDSN=x;PASSWORD=****\r\nPassWord:\t****\r\n"},
      {"t", {{"Path", rt::Value::character("fisdoc.dbf")}}, "Path:\tfisdoc.dbf\r\n"},
      {"V",
       {{"SQL", rt::Value::character("select 1")}, {"SendUpdates", rt::Value::logical(true)}},
       "SendUpdates:\t.T.\r\nSQL:\tselect 1\r\n"},
  };
  for (const Case& c : cases) {
    // Each case writes the same xgp_item.txt, so the comparison also shows that the previous
    // listing was replaced.
    ASSERT_TRUE(xgp("item", c.kind, reader(c.props), out)) << c.kind;
    EXPECT_EQ(read("xgp_item.txt"), c.expected) << c.kind;
  }
  auto bad = xgp("item", "x", reader({}), out);
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().message.find("'x'"), std::string::npos) << bad.error().message;

  ASSERT_TRUE(cgp("fisdoc", reader({{"Buffering", rt::Value::numeric(rt::Decimal(5))}}), out));
  EXPECT_EQ(read("cgp_fisdoc.txt"), "Buffering:\t5\r\n");
}

TEST_F(InspectTest, WshsWritesOneLinePerConnection) {
  auto out = output();
  // Connection 2 has no readable ODBChstmt and still gets its line, with "-" as the value.
  ASSERT_TRUE(wshs(
      {{1, reader({{"ODBChstmt", rt::Value::numeric(rt::Decimal(4711))}})}, {2, reader({})}}, out));
  EXPECT_EQ(read("_shs.txt"), "1:\t4711\r\n2:\t-\r\n");
  EXPECT_EQ(edited, std::vector<std::string>{"_shs.txt"});
}

}  // namespace
}  // namespace lib

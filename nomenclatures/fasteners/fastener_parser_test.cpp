#include "nomenclatures/fasteners/fastener_parser.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "nomenclatures/fasteners/fastener_functions.h"

namespace nom {
namespace {

struct Case {
  const char* fn;
  std::string text;
  std::string want;  // a number as Decimal::to_string gives it, or the text
};

std::string run(const Case& c) {
  const std::string f = c.fn;
  if (f == "din") return din(c.text).to_string();
  if (f == "grp") return grp(c.text).to_string();
  if (f == "dia") return dia(c.text).to_string();
  if (f == "lng") return lng(c.text).to_string();
  if (f == "gsrf") return gsrf(c.text);
  if (f == "srf") return srf(c.text);
  return "<no such function>";
}

// The texts as fields hold them (padded with blanks to the field's width) and as typed.
const Case kCases[] = {
    {"din", "SURUB DIN 933", "933"},
    {"din", "DIN933 M8", "0"},
    {"din", "surub din 933", "0"},
    {"din", "SURUB DIN 912A", "912"},
    {"din", "SURUB DIN M8", "0"},
    {"din", "SURUB DIN", "0"},                   // "DIN" the last word, and no "DIN " in the text
    {"din", "SURUB DIN ", "0"},                  // padded: "DIN " is there, no word after it
    {"din", "SURUB\tDIN\t933", "0"},             // a tab is no "DIN " blank
    {"din", "SURUB DIN\n933", "0"},              // nor is a line break
    {"din", "SURUB\r\nDIN 933\nzincat", "933"},  // but it parts the words
    {"din", "DIN 125 DIN 933", "125"},
    {"grp", "M8x40 G8.8 zn", "8.8"},
    {"grp", "M8x40 G10.9", "10.9"},
    {"grp", "M8 g8.8", "0"},
    {"grp", "GALV M8", "0"},
    {"grp", "G8.8ZN", "8.8"},
    {"grp", "M8x40 G8.8 G10.9", "8.8"},  // several grades: the leftmost
    {"grp", "GALV G12.9 G8.8", "12.9"},
    {"grp", "M8x40\tG10.9\r\nzn", "10.9"},
    {"grp", "M8x40 G8.8                    ", "8.8"},
    {"gsrf", "M8x40 G8.8 zn ", "zn"},
    {"gsrf", "M8x40 ZnB ", "ZnB"},
    {"gsrf", "M8x40 zinc ", ""},
    {"gsrf", "M6x20 natur ", "nat"},
    {"gsrf", "M6x20 brun ", "br"},
    {"gsrf", "M6 8.8zn ", "zn"},  // padded
    {"gsrf", "M6x20 zn", "zn"},   // the blank before the code is enough
    {"gsrf", "M6x20 8.8zn", ""},  // not padded: no blank on either side of the code
    {"gsrf", "M6x20 8.8zn                              ", "zn"},
    {"gsrf", "M6x20 Zn NAT ", "Zn"},  // zinc before natural
    {"gsrf", "ZNB M8 zn ", "ZNB"},    // the leftmost matching word
    {"gsrf", "M6x20 znbb ", "zn"},    // four letters: only the code's own
    {"gsrf", "M6x20\tzn\n", ""},      // tabs and line breaks are no blanks here
    {"srf", "M8 Znb ", "ZN"},
    {"srf", "M8 nat ", ""},
    {"srf", "M8x40 G8.8 zn", "ZN"},
    {"lng", "M8x40", "40"},
    {"lng", "M8 x 40,5 zn", "40.5"},
    {"lng", "x40", "0"},
    {"lng", "M8", "0"},
    {"lng", "M10x1.25x50", "1.25"},
    {"lng", "  M8X40  ", "40"},  // trimmed and lower-cased first
    {"lng", "M8x40.5.5", "40.5"},
    {"dia", "M8x40", "8"},
    {"dia", "M8,5x40", "8.5"},
    {"dia", "M 8 x 40", "8"},
    {"dia", "8 zn", "8"},
    {"dia", "M8 zn", "0"},
    {"dia", "123456 zn", "0"},
    {"dia", "M8\t10 zn", "10"},  // words split at a tab
    {"dia", "M8\n6 zn", "6"},    // and at a line break
    {"dia", "   M12X1.5", "12"},
};

TEST(FastenerParser, TheEdgeTable) {
  for (const Case& c : kCases) {
    EXPECT_EQ(run(c), c.want) << c.fn << "(\"" << c.text << "\")";
  }
}

TEST(FastenerParser, WordsSplitAtBlanksTabsAndLineBreaksRunsCountingOnce) {
  const auto w = fastener_words("  M8x40 \t G8.8\r\n\nzn  ");
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0], "M8x40");
  EXPECT_EQ(w[1], "G8.8");
  EXPECT_EQ(w[2], "zn");
}

TEST(FastenerParser, SrfxLooksAtTheFirstWordsOnly) {
  EXPECT_EQ(srfx("M8 NAT zn ", "zn", 3, true), "zn");
  EXPECT_EQ(srfx("M8 NAT zn ", "zn", 2, true), "");
  EXPECT_EQ(srfx("M8 znbb ", "zn", -1, true), "zn");
  EXPECT_EQ(srfx("M8 znb ", "zn", -1, false), "zn");  // without the zinc rule
}

TEST(FastenerParser, TheLayerAnswersByNameOnlyWhileItIsOpen) {
  rt::FunctionRegistry reg;
  const rt::Settings settings;
  auto call = [&](std::string_view name, std::vector<rt::Value> args) {
    const rt::Callable* fn = reg.find(name);
    if (fn == nullptr) return std::string("<none>");
    const rt::ExternalCall c{name, std::span<const rt::Value>(args), {}, settings, nullptr};
    auto r = (*fn)(c);
    if (!r) return "<error " + r.error().message + ">";
    return r->is_text() ? r->text() : r->number().to_string();
  };
  {
    FastenerFunctionsScope scope(reg);
    EXPECT_EQ(call("din", {rt::Value::character("SURUB DIN 933")}), "933");
    EXPECT_EQ(call("LNG", {rt::Value::character("M8 x 40,5 zn")}), "40.5");
    EXPECT_EQ(call("srf", {rt::Value::character("M8 Znb ")}), "ZN");
    EXPECT_EQ(call("srfx", {rt::Value::character("M8 ZnB "), rt::Value::character("zn"),
                            rt::Value::numeric(2), rt::Value::logical(true)}),
              "ZnB");
    EXPECT_TRUE(call("grp", {rt::Value::numeric(8)}).starts_with("<error"));
  }
  EXPECT_EQ(call("din", {rt::Value::character("SURUB DIN 933")}), "<none>");
  // A set that had the layer keeps it.
  add_fastener_functions(reg);
  { FastenerFunctionsScope scope(reg); }
  EXPECT_EQ(call("dia", {rt::Value::character("M8x40")}), "8");
}

}  // namespace
}  // namespace nom

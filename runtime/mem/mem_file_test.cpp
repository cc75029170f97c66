#include "runtime/mem/mem_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "testing/temp_dir.h"

namespace rt::mem {
namespace {

Decimal dec(const char* s) { return *Decimal::parse(s); }
Date ymd(int y, int m, int d) { return *Date::from_ymd(y, m, d); }

Variable var(std::string name, Value v) { return Variable{std::move(name), std::move(v)}; }
Variable var(std::string name, Array a) { return Variable{std::move(name), std::move(a)}; }

void expect_same(const Value& a, const Value& b, const std::string& what) {
  EXPECT_EQ(a.type(), b.type()) << what;
  EXPECT_TRUE(a.identical(b)) << what;
  if (a.is_number() && b.is_number()) {
    EXPECT_EQ(a.number().scale(), b.number().scale()) << what;
  }
}

class MemFileTest : public tst::TempDirTest {};

TEST_F(MemFileTest, EachTypeRoundTripsThroughAFile) {
  Array grid(2, 3);
  grid.at(1, 1) = Value::character("row one");
  grid.at(1, 2) = Value::numeric(dec("-7.25"));
  grid.at(1, 3) = Value::date(ymd(2026, 12, 31));
  grid.at(2, 1) = Value::logical(true);
  grid.at(2, 2) = Value::datetime(*DateTime::from_parts(2026, 1, 31, 23, 59, 59));
  grid.at(2, 3) = Value::character("");
  Array list(3);
  list.at(1) = Value::numeric(dec("1.1"));
  list.at(3) = Value::character("x");

  const std::vector<Variable> vars = {
      var("vzu_dbnr", Value::character("Firma \x8A\x9A SRL  ")),  // cp1250 bytes, blanks kept
      var("empty_c", Value::character("")),
      var("n0", Value::numeric(0)),
      var("n1", Value::numeric(dec("1.1"))),
      var("n2", Value::numeric(dec("-12.345"))),
      var("big", Value::numeric(dec("123456789012.34"))),
      var("cnt", Value::integer(42)),
      var("d1", Value::date(ymd(2024, 2, 29))),
      var("d0", Value::date(Date())),
      var("t1", Value::datetime(*DateTime::from_parts(2025, 7, 1, 8, 30, 15))),
      var("t0", Value::datetime(DateTime())),
      var("yes", Value::logical(true)),
      var("no", Value::logical(false)),
      var("liste_long_variable_name", Value::character("long")),
      var("grid", grid),
      var("a_long_array_name", list),
      var("huge", Value::character(std::string(70000, 'h'))),
  };
  ASSERT_TRUE(save(file("u.mem"), vars).is_ok());
  auto back = restore(file("u.mem"));
  ASSERT_TRUE(back.is_ok()) << back.error().message;
  ASSERT_EQ(back->size(), vars.size());

  for (size_t i = 0; i < vars.size(); ++i) {
    const Variable& want = vars[i];
    const Variable& got = (*back)[i];
    EXPECT_EQ(got.name, [&] {
      std::string u = want.name;
      for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return u;
    }());
    ASSERT_EQ(got.is_array(), want.is_array()) << want.name;
    if (want.is_array()) {
      EXPECT_EQ(got.array().rows(), want.array().rows()) << want.name;
      EXPECT_EQ(got.array().cols(), want.array().cols()) << want.name;
      ASSERT_EQ(got.array().size(), want.array().size()) << want.name;
      for (size_t e = 1; e <= want.array().size(); ++e)
        expect_same(got.array().at(e), want.array().at(e),
                    want.name + "[" + std::to_string(e) + "]");
    } else if (want.value().type() == Type::Integer) {
      EXPECT_EQ(got.value().type(), Type::Numeric);
      EXPECT_EQ(got.value().number(), Decimal(42));
    } else {
      expect_same(got.value(), want.value(), want.name);
    }
  }
}

TEST_F(MemFileTest, ImageHasThePlatformLayout) {
  const std::string img =
      encode({var("x", Value::character("AB")), var("p", Value::numeric(dec("-1.50"))),
              var("ok", Value::logical(true)), var("abcdefghijkl", Value::logical(false))});
  // X: "X", type C, length 3 (text and NUL) big-endian in 13..16, then "AB\0".
  ASSERT_GE(img.size(), 35u);
  EXPECT_EQ(img.substr(0, 11), std::string("X\0\0\0\0\0\0\0\0\0\0", 11));
  EXPECT_EQ(img[11], 'C');
  EXPECT_EQ(img.substr(13, 4), std::string("\0\0\0\3", 4));
  EXPECT_EQ(img.substr(32, 3), std::string("AB\0", 3));
  // P: type N, width 5 ("-1.50"), 2 decimals, 8-byte double.
  const std::string p = img.substr(35, 40);
  EXPECT_EQ(p[0], 'P');
  EXPECT_EQ(p[11], 'N');
  EXPECT_EQ(p[16], 5);
  EXPECT_EQ(p[17], 2);
  double d;
  std::memcpy(&d, p.data() + 32, 8);
  EXPECT_EQ(d, -1.5);
  // OK: type L, length 1, one data byte.
  const std::string l = img.substr(75, 33);
  EXPECT_EQ(l[11], 'L');
  EXPECT_EQ(l[16], 1);
  EXPECT_EQ(l[32], 1);
  // A long name: lower-case type, then a 16-bit length and the whole name.
  const std::string n = img.substr(108);
  EXPECT_EQ(n.substr(0, 10), "ABCDEFGHIJ");
  EXPECT_EQ(n[11], 'l');
  EXPECT_EQ(n.substr(32, 2), std::string("\x0C\0", 2));
  EXPECT_EQ(n.substr(34, 12), "ABCDEFGHIJKL");
  EXPECT_EQ(n.substr(46), std::string("\0\x1A", 2));
}

TEST_F(MemFileTest, NumbersRestoreAtTheRecordedScale) {
  // 0.1 + 0.2 as doubles is not 0.3; the decimals byte makes it exact again.
  const std::vector<Variable> vars = {var("a", Value::numeric(dec("0.30"))),
                                      var("b", Value::numeric(dec("1234567.891"))),
                                      var("c", Value::dbl(0.1 + 0.2))};
  auto back = decode(encode(vars), "mem");
  ASSERT_TRUE(back.is_ok());
  EXPECT_EQ((*back)[0].value().number().to_string(), "0.30");
  EXPECT_EQ((*back)[1].value().number().to_string(), "1234567.891");
  EXPECT_EQ((*back)[2].value().number().to_string(), "0.3");
}

TEST_F(MemFileTest, LikeAndExceptChooseWhatIsSavedAndRestored) {
  const std::vector<Variable> vars = {var("icl_a", Value::numeric(1)),
                                      var("icl_b", Value::numeric(2)),
                                      var("lfv_a", Value::numeric(3))};
  auto names = [](const std::vector<Variable>& vs) {
    std::string s;
    for (const auto& v : vs) s += v.name + " ";
    return s;
  };
  ASSERT_TRUE(save(file("wicl.mem"), vars, Selection::like("ICL_*")).is_ok());
  EXPECT_EQ(names(*restore(file("wicl.mem"))), "ICL_A ICL_B ");
  ASSERT_TRUE(save(file("all.mem"), vars, Selection::except("icl_*")).is_ok());
  EXPECT_EQ(names(*restore(file("all.mem"))), "LFV_A ");
  ASSERT_TRUE(save(file("all.mem"), vars).is_ok());
  EXPECT_EQ(names(*restore(file("all.mem"), Selection::like("*_b"))), "ICL_B ");
  EXPECT_EQ(names(*restore(file("all.mem"), Selection::except("*_b"))), "ICL_A LFV_A ");
}

TEST_F(MemFileTest, AdditiveKeepsOtherVariables) {
  std::vector<Variable> vars = {var("keep", Value::numeric(1)), var("ICL_A", Value::numeric(0))};
  std::vector<Variable> restored = {var("ICL_A", Value::numeric(5)),
                                    var("ICL_B", Value::numeric(6))};
  merge(vars, restored, true);
  ASSERT_EQ(vars.size(), 3u);
  EXPECT_EQ(vars[0].name, "keep");
  EXPECT_EQ(vars[1].value().number(), Decimal(5));
  EXPECT_EQ(vars[2].name, "ICL_B");
  merge(vars, restored, false);
  ASSERT_EQ(vars.size(), 2u);
  EXPECT_EQ(vars[0].name, "ICL_A");
}

TEST_F(MemFileTest, EveryTruncationIsRefused) {
  Array a(2);
  a.at(1) = Value::character("el");
  const std::string img = encode({var("name_longer_than_ten", Value::character("abc")),
                                  var("n", Value::numeric(dec("2.5"))), var("arr", a),
                                  var("d", Value::date(ymd(2026, 3, 1)))});
  for (size_t n = 0; n < img.size(); ++n) {
    auto r = decode(std::string_view(img).substr(0, n), "cut.mem");
    ASSERT_FALSE(r.is_ok()) << "prefix of " << n << " bytes";
    EXPECT_EQ(r.error().number, err::kMemFileInvalid);
    EXPECT_NE(r.error().message.find("cut.mem"), std::string::npos) << r.error().message;
  }
  EXPECT_TRUE(decode(img, "whole.mem").is_ok());
}

TEST_F(MemFileTest, DamagedFilesGiveAClearErrorAndNothing) {
  const std::string good = encode({var("a", Value::logical(true)), var("b", Value::numeric(1))});
  struct Case {
    const char* what;
    std::string image;
    const char* says;
  };
  std::string bad_type = good;
  bad_type[11] = 'Z';
  std::string bad_logical = good;
  bad_logical[32] = 7;
  std::string bad_array = encode({var("arr", Array(1))});
  bad_array[32] = '\xFF';  // 255 rows in a file that holds one element
  bad_array[33] = '\x7F';
  std::string nan_number = good;
  const double nan = std::nan("");
  std::memcpy(nan_number.data() + 33 + 32, &nan, 8);
  const Case cases[] = {
      {"unknown type", bad_type, "unknown type byte 0x5A"},
      {"logical", bad_logical, "logical byte"},
      {"array size", bad_array, "impossible array size"},
      {"not finite", nan_number, "not finite"},
      {"no end mark", good.substr(0, good.size() - 1), "no end mark"},
      {"garbage", std::string(40, 'x'), "unknown type byte"},
  };
  for (const Case& c : cases) {
    {
      std::ofstream f(file("bad.mem"), std::ios::binary | std::ios::trunc);
      f << c.image;
    }
    auto r = restore(file("bad.mem"));
    ASSERT_FALSE(r.is_ok()) << c.what;
    EXPECT_EQ(r.error().number, err::kMemFileInvalid) << c.what;
    EXPECT_NE(r.error().message.find(file("bad.mem")), std::string::npos) << r.error().message;
    EXPECT_NE(r.error().message.find(c.says), std::string::npos) << r.error().message;
  }
}

TEST_F(MemFileTest, LengthsCountsAndNamesThatOverrunAreRefusedAndTheFileKept) {
  Array arr(2);
  const std::vector<Variable> vars = {var("t", Value::character("abc")),
                                      var("long_name_here", Value::logical(true)), var("arr", arr),
                                      var("d", Value::date(ymd(2026, 3, 1)))};
  // Where each variable's header starts: the image of those before it, less its end mark.
  auto at = [&](size_t k) {
    return encode(std::vector<Variable>(vars.begin(), vars.begin() + long(k))).size() - 1;
  };
  const std::string good = encode(vars);
  const double far_day = 6e6;  // past 31.12.9999
  struct Case {
    const char* what;
    size_t offset;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"text length 0xFFFFFFFF", at(0) + 13, "\xFF\xFF\xFF\xFF", "truncated text"},
      {"long name length past the end", at(1) + 32, "\xFF\xFF", "bad long name length"},
      {"array of 65535 x 65535", at(2) + 32, "\xFF\xFF\xFF\xFF", "impossible array size"},
      {"array element that is an array", at(2) + 36 + 11, "A", "array where a value belongs"},
      {"date past the last day", at(3) + 32,
       std::string(reinterpret_cast<const char*>(&far_day), 8), "impossible date"},
  };
  for (const Case& c : cases) {
    std::string image = good;
    image.replace(c.offset, c.bytes.size(), c.bytes);
    {
      std::ofstream f(file("bad.mem"), std::ios::binary | std::ios::trunc);
      f << image;
    }
    auto r = restore(file("bad.mem"));
    ASSERT_FALSE(r.is_ok()) << c.what;
    EXPECT_EQ(r.error().number, err::kMemFileInvalid) << c.what;
    EXPECT_NE(r.error().message.find(file("bad.mem")), std::string::npos) << r.error().message;
    EXPECT_NE(r.error().message.find(c.says), std::string::npos) << r.error().message;
    std::ifstream in(file("bad.mem"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), image) << c.what;
  }
  EXPECT_TRUE(decode(good, "good.mem").is_ok());
}

TEST_F(MemFileTest, MissingFileIsNotFound) {
  auto r = restore(file("none.mem"));
  ASSERT_FALSE(r.is_ok());
  EXPECT_EQ(r.error().number, err::kFileNotFound);
  EXPECT_NE(r.error().message.find("none.mem"), std::string::npos);
}

TEST_F(MemFileTest, EmptySaveIsJustTheEndMark) {
  EXPECT_EQ(encode({}), "\x1A");
  auto r = decode("\x1A", "e.mem");
  ASSERT_TRUE(r.is_ok());
  EXPECT_TRUE(r->empty());
}

TEST_F(MemFileTest, ArraysTooLargeForTheLayoutAreLeftOut) {
  // Rows and columns are 16-bit in the file: a larger array cannot be written truthfully.
  const std::vector<Variable> vars = {var("big", Array(70000)), var("wide", Array(2, 70000)),
                                      var("after", Value::logical(true))};
  auto r = decode(encode(vars), "big.mem");
  ASSERT_TRUE(r.is_ok()) << r.error().message;
  ASSERT_EQ(r->size(), 1u);
  EXPECT_EQ((*r)[0].name, "AFTER");
}

}  // namespace
}  // namespace rt::mem

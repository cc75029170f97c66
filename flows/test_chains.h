// For the key object's tests: one set of headers written the same on the local header
// table and on the test server, and the checks both back ends must pass over it.
//   offer cc/OF 12 -> order cc/CD 15 -> list va/fa 21, all linked to the offer; a compacted
//   header VA/FA 30 linked to the offer too; an invoice va/FA 40 without a link;
//   offer 50 with two orders 51 and 52 (written in that order); offer 60 written twice (once on the
//   server, whose key allows one header per document key).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flows/dflow.h"
#include "flows/flow_frame.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/session/session.h"
#include "runtime/value/settings.h"
#include "transactions/lookups/flow_lookups.h"

namespace flows::test {

struct Header {
  const char* fetr;
  const char* fldo;
  int nrdo;
  int y, m, d;
  const char* ft;
  const char* fd;
  int nd;
  const char* disc;
  int surs;
};

inline const std::vector<Header>& headers() {
  static const std::vector<Header> h = {
      {"cc", "OF", 12, 2026, 3, 2, "cc", "OF", 12, "5.5", 7},
      {"cc", "CD", 15, 2026, 3, 5, "cc", "OF", 12, "0", 7},
      {"va", "fa", 21, 2026, 3, 9, "cc", "OF", 12, "0", 7},
      {"VA", "FA", 30, 2026, 3, 10, "cc", "OF", 12, "0", 9},
      {"va", "FA", 40, 2026, 3, 11, "", "", 0, "0", 7},
      {"cc", "OF", 50, 2026, 4, 1, "cc", "OF", 50, "0", 3},
      {"cc", "CD", 51, 2026, 4, 2, "cc", "OF", 50, "0", 3},
      {"cc", "CD", 52, 2026, 4, 3, "cc", "OF", 50, "0", 4},
      {"cc", "OF", 60, 2026, 5, 1, "cc", "OF", 60, "2", 3},
      {"cc", "OF", 60, 2026, 5, 1, "cc", "OF", 60, "3", 3},
  };
  return h;
}

inline rt::Date date(int y, int m, int d) { return *rt::Date::from_ymd(y, m, d); }

// The checks of the chain reads, the same on both back ends.
inline void check_chain_reads(ChainSource& source) {
  const std::string list = Link{"va", "fa", 21}.key();
  {
    SCOPED_TRACE("the list's chain");
    Dflow f(1, source);
    auto found = f.fill1(list);
    ASSERT_TRUE(found) << found.error().message;
    EXPECT_TRUE(*found);
    EXPECT_EQ(f.nr[1], 12);
    EXPECT_EQ(f.nr[2], 15);
    EXPECT_EQ(f.nr[3], 21);
    EXPECT_EQ(f.nr[4], 0) << "the compacted invoice 30 takes no part";
    EXPECT_EQ(f.dt[2], date(2026, 3, 5));
    EXPECT_EQ(f.lb[1], "OFERTA");
    EXPECT_EQ(f.lb[3], "L.PREGATIRE");
    EXPECT_EQ(f.xlevel, 3);
    EXPECT_EQ(f.klevel, 1);
    EXPECT_EQ(f.key, Link({"cc", "OF", 12}).key());
    EXPECT_EQ(f.kft, "cc");
    EXPECT_EQ(f.kfd, "OF");
    EXPECT_EQ(f.knd, 12);
    EXPECT_EQ(f.a.size(), 3u);
    EXPECT_TRUE(f.may_make("va", "FA", {}));
    EXPECT_FALSE(f.may_make("va", "fa", {}));
    rt::Settings s;
    s.date_order = rt::DateOrder::Ansi;
    EXPECT_EQ(f.nota1(3, s), "OF12/2026.03.02 CD15/2026.03.05 ");
    auto disc = f.disc1();
    ASSERT_TRUE(disc);
    EXPECT_EQ(*disc, rt::Decimal::parse("5.5").value());
    rt::Session session;
    auto rows = f.mkcursor(session);
    ASSERT_TRUE(rows) << rows.error().message;
    EXPECT_EQ(*rows, 3);
    EXPECT_FALSE(session.used("dflow_a")) << "the cursor is dropped in the call";
  }
  {
    SCOPED_TRACE("documents without a chain");
    struct Case {
      Link doc;
    } cases[] = {{{"va", "FA", 40}}, {{"cc", "OF", 99}}};
    for (const Case& c : cases) {
      Dflow f(1, source);
      f.nr[1] = 5;
      auto found = f.fill1(c.doc.key());
      ASSERT_TRUE(found);
      EXPECT_FALSE(*found) << c.doc.key();
      EXPECT_EQ(f.nr[1], 5) << "numbers are left as they were";
    }
    Dflow f(1, source);
    EXPECT_FALSE(*f.fill1(""));
  }
  {
    SCOPED_TRACE("two documents of one level");
    Dflow f(1, source);
    ASSERT_TRUE(*f.fill1(Link{"cc", "CD", 52}.key()));
    EXPECT_EQ(f.nr[1], 50);
    EXPECT_EQ(f.nr[2], 51) << "the first read";
    EXPECT_EQ(f.xlevel, 2);
  }
  {
    SCOPED_TRACE("disc1 without exactly one header of the key");
    if (!source.server()) {  // the server's key allows one header per document key
      Dflow two(1, source);
      ASSERT_TRUE(*two.fill1(Link{"cc", "OF", 60}.key()));
      EXPECT_EQ(*two.disc1(), rt::Decimal(0));
    }
    Dflow none(1, source);
    none.nr[1] = 99;
    none.fill2(1);
    EXPECT_EQ(*none.disc1(), rt::Decimal(0));
  }
  {
    SCOPED_TRACE("found_surs on page 2");
    struct Case {
      int64_t surs;
      bool nowarning, found;
      size_t shown;
    } cases[] = {
        {7, false, true, 1}, {7, true, true, 0}, {9, false, false, 0}, {3, false, false, 0}};
    for (const Case& c : cases) {
      lib::ScriptedMessages messages;
      Dflow f(2, source);
      // The documents of the offer's chain: the compacted header (supplier 9) is not one.
      f.a = {{"cc", "OF", 12, {}}, {"cc", "CD", 15, {}}, {"va", "fa", 21, {}}};
      auto found = f.found_surs(c.surs, c.nowarning, messages);
      ASSERT_TRUE(found) << found.error().message;
      EXPECT_EQ(*found, c.found) << c.surs;
      EXPECT_EQ(messages.texts("ww").size(), c.shown) << c.surs;
      if (c.shown) {
        EXPECT_EQ(messages.texts("ww")[0], "Furnizor deja exista");
      }
    }
    lib::ScriptedMessages messages;
    Dflow empty(2, source);
    empty.a.clear();
    EXPECT_FALSE(*empty.found_surs(7, false, messages)) << "no chain rows";
  }
}

// The clients of the headers for the flow lookups: offer 12's chain and invoice 40 (form "FA",
// no list) client 7, offer 50 and its first order client 3, the second order client 4; the
// others none.
inline int64_t dest_of(int nrdo) {
  switch (nrdo) {
    case 12:
    case 15:
    case 21:
    case 40:
      return 7;
    case 50:
    case 51:
      return 3;
    case 52:
      return 4;
    default:
      return 0;
  }
}

// The flow lookups of page 1 over the headers with dest_of: `rows` reads a page's rows for a
// filter and the current client. Locally every header of a chain counts for its level; on the
// server only the current client's.
inline void check_flow_rows(
    const std::function<rt::Result<std::vector<PickRow>>(int page, const FlowFilter&, int64_t)>&
        rows,
    bool server) {
  struct Want {
    int nrdo;
    std::optional<int> level;
  };
  auto check = [&](const char* what, int level, bool cliall, std::vector<Want> want) {
    SCOPED_TRACE(what);
    FlowFrameSettings s;
    s.pgdflow_cliall = cliall;
    FilterInput in;
    in.ccod = 7;
    auto filter = setcwhere(1, level, in, s);
    ASSERT_TRUE(filter);
    auto got = rows(1, *filter, 7);
    ASSERT_TRUE(got) << got.error().message;
    ASSERT_EQ(got->size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ((*got)[i].nrdo, want[i].nrdo) << i;
      EXPECT_EQ((*got)[i].level, want[i].level) << want[i].nrdo;
    }
  };
  check("the current client's offers", 1, false, {{12, 3}});
  if (server) {
    check("every client's offers, levels of the current client's headers", 1, true,
          {{12, 3}, {50, std::nullopt}, {60, std::nullopt}});
    check("every client's orders", 2, true, {{15, 3}, {51, std::nullopt}, {52, std::nullopt}});
  } else {
    check("every client's offers", 1, true, {{12, 3}, {50, 2}, {60, 1}, {60, 1}});
    check("every client's orders", 2, true, {{15, 3}, {51, 2}, {52, 2}});
  }
  check("the client's lists: the invoice in form FA is none", 3, true, {{21, 3}});
  // Rows above the box's level are grey: offer 12's chain reached its list.
  const trans::FlowNumberLookup* offers = trans::flow_number_lookup("frmgkdfnr1");
  ASSERT_NE(offers, nullptr);
  EXPECT_TRUE(trans::flow_row_grey(*offers, 3));
  EXPECT_FALSE(trans::flow_row_grey(*offers, 1));
}

}  // namespace flows::test

/*
 * Runs query strings through Page_Options and compares the two flags, the memory size in bytes and
 * the error text that come back. Accepted queries must leave the error empty; refused free-memory
 * values must leave the size unset and be quoted in the error.
 */
#include "frontend/web/page_options.h"

#include <gtest/gtest.h>

namespace {

using frontend::web::Page_Options;

TEST(PageOptions, FromTheAddress) {
  struct Case {
    std::string_view query;
    bool quiet, eight_dot;
    std::optional<std::size_t> free_memory;
  };
  // The query counts KiB and the result bytes: 16 gives 16384. The largest needs ull, as 8388608 *
  // 1024 is 2^33, beyond a 32-bit int.
  const Case cases[] = {
      {"", false, false, {}},
      {"?", false, false, {}},
      {"?quiet", true, false, {}},
      {"quiet", true, false, {}},
      {"?8-dot&quiet=1", true, true, {}},
      {"?quiet=0&8-dot=off", false, false, {}},
      {"?free-memory=800", false, false, 800 * 1024},
      {"?free-memory=16&quiet", true, false, 16 * 1024},
      {"?free-memory=8388608", false, false, 8388608ull * 1024},
      // Somebody else's parameters, and empty pieces, change nothing.
      {"?ref=board&&utm=x&8-dot", false, true, {}},
  };
  for (const Case& c : cases) {
    const auto page = Page_Options(c.query);
    EXPECT_EQ(page.quiet, c.quiet) << c.query;
    EXPECT_EQ(page.eight_dot, c.eight_dot) << c.query;
    EXPECT_EQ(page.free_memory_bytes, c.free_memory) << c.query;
    EXPECT_EQ(page.error, "") << c.query;
  }
}

TEST(PageOptions, FreeMemoryOutsideItsRangeIsSaid) {
  // The first two lie one step outside each end; the last exceeds 64 bits.
  for (const std::string_view value : {"15", "8388609", "", "12k", "-5", "99999999999999999999"}) {
    const auto page = Page_Options("?free-memory=" + std::string(value));
    EXPECT_FALSE(page.free_memory_bytes) << value;
    EXPECT_EQ(page.error, "free-memory takes a whole number of KiB from 16 to 8388608, not '" +
                              std::string(value) + "'");
  }
  EXPECT_NE(Page_Options("?free-memory").error, "");
}

}  // namespace

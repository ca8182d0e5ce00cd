/*
 * Runs each listed property through one parameterised test, with seeds 1 to 3, and stops a
 * property at its first failing seed.
 */
#include <gtest/gtest.h>

#include "fuzz/properties.h"

namespace {

// A bounded run of each property; the long soak runs millions of inputs of the same.
struct Property {
  const char* name;
  // Returns nothing when the property held, otherwise the property and input that broke it.
  std::optional<fuzz::Failure> (*check)(std::uint64_t seed, long inputs);
  long inputs;
};

// GoogleTest finds this by argument lookup and prints the name instead of the struct's raw bytes.
void PrintTo(const Property& p, std::ostream* os) {
  *os << p.name;
}

class FuzzTest : public testing::TestWithParam<Property> {};

TEST_P(FuzzTest, HoldsForEveryInput) {
  const Property& p = GetParam();
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    const auto failure = p.check(seed, p.inputs);
    ASSERT_FALSE(failure) << failure->property << "\nseed " << seed << ", input \""
                          << failure->input << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzTest,
                         testing::Values(Property{"KeyDecoder", fuzz::Key_Decoder, 20000},
                                         Property{"PictureCodec", fuzz::Picture_Codec, 200},
                                         Property{"LineReader", fuzz::Line_Reader, 2000},
                                         Property{"DropFile", fuzz::Drop_File, 20000}),
                         [](const testing::TestParamInfo<Property>& test) {
                           // Becomes part of the test's name, so each name must be unique and free
                           // of spaces and punctuation.
                           return std::string(test.param.name);
                         });

}  // namespace

// The energy panel's gem price: doubling with each purchase of the day, never past the counter.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "shell/ads/buy_energy_controller.h"

namespace lumidell::shell {
namespace {

TEST(BuyEnergyPrice, DoublesFromFiveAndStopsAtTheLargestGemCount) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const struct {
    int bought;
    std::int32_t price;
  } cases[] = {{0, 5}, {1, 10}, {2, 20}, {3, 40}, {28, 1342177280}, {29, kMax}, {31, kMax}, {64, kMax},
               {1000000, kMax}, {-3, 5}};
  for (const auto& c : cases) EXPECT_EQ(EnergyGemPrice(c.bought), c.price) << c.bought;
}

}  // namespace
}  // namespace lumidell::shell

// Each effect hands its two smoothed levels to meter controls 2 and 3 of an attached editor
// surface, once per block, as linear amplitudes (a level above 1 included).
#include "effects/baskel/Baskel.h"
#include "effects/semtar/Semtaro.h"
#include "effects/thorvin/Thorvin.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/effects/EffectHarness.h"
#include "tests/vst/RecordingSurface.h"

namespace {

template <typename Plug>
class MeterDeliveryTest : public ::testing::Test {};
using Effects = ::testing::Types<Semtaro, Baskel, Thorvin>;
TYPED_TEST_SUITE(MeterDeliveryTest, Effects);

TYPED_TEST(MeterDeliveryTest, LevelsReachControlsTwoAndThreeEveryBlock)
{
  bool deleted = false;  // outlives the harness, whose effClose deletes the surface
  TypeParam* plug = new TypeParam(test_host::Callback);  // deleted by the harness's effClose
  test_host::Harness host(plug->Effect());
  RecordingSurface* surface = new RecordingSurface(800, 400, &deleted);  // owned by the plug-in once attached
  plug->AttachEditor(surface);
  host.Open();
  host.SetParameter(0, 1.0f);  // +12 dB output: levels climb above 1

  test_host::Stereo block(512);
  std::fill(block.left.begin(), block.left.end(), 0.9);
  std::fill(block.right.begin(), block.right.end(), -0.2);
  for (int n = 1; n <= 30; ++n) {
    host.Process(block);
    ASSERT_EQ(surface->controlValueCalls, 2 * n);
    ASSERT_EQ(surface->controlValues.size(), 2u);
    EXPECT_EQ(surface->controlValues[2], plug->MeterLevel(0));
    EXPECT_EQ(surface->controlValues[3], plug->MeterLevel(1));
  }
  EXPECT_GT(surface->controlValues[2], 1.0);
  EXPECT_GT(surface->controlValues[3], 0.0);
  EXPECT_LT(surface->controlValues[3], surface->controlValues[2]);
}

}  // namespace

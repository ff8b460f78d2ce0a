// Each effect hands its two smoothed levels to meter controls 2 and 3 of an attached editor
// surface, once per block, as linear amplitudes (a level above 1 included).
#include "effects/baskel/Baskel.h"
#include "effects/semtar/Semtaro.h"
#include "effects/thorvin/Thorvin.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/effects/EffectHarness.h"

namespace {

// Keeps the last value each control was given and counts the hand-overs.
class MeterSurface : public IEditorSurface {
public:
  int Width() const override { return 800; }
  int Height() const override { return 400; }
  void SetControlsFromParam(int, double, bool) override {}
  void SetControlValue(int controlIdx, double normalized) override
  {
    last[controlIdx] = normalized;
    ++handOvers;
  }
  void PrepareDraw() override {}
  void* OpenEditorWindow(void*) override { return nullptr; }
  void CloseEditorWindow() override {}

  std::map<int, double> last;
  int handOvers = 0;
};

template <typename Plug>
class MeterDeliveryTest : public ::testing::Test {};
using Effects = ::testing::Types<Semtaro, Baskel, Thorvin>;
TYPED_TEST_SUITE(MeterDeliveryTest, Effects);

TYPED_TEST(MeterDeliveryTest, LevelsReachControlsTwoAndThreeEveryBlock)
{
  TypeParam* plug = new TypeParam(test_host::Callback);  // deleted by the harness's effClose
  test_host::Harness host(plug->Effect());
  MeterSurface* surface = new MeterSurface;  // owned by the plug-in once attached
  plug->AttachEditor(surface);
  host.Open();
  host.SetParameter(0, 1.0f);  // +12 dB output: levels climb above 1

  test_host::Stereo block(512);
  std::fill(block.left.begin(), block.left.end(), 0.9);
  std::fill(block.right.begin(), block.right.end(), -0.2);
  for (int n = 1; n <= 30; ++n) {
    host.Process(block);
    ASSERT_EQ(surface->handOvers, 2 * n);
    ASSERT_EQ(surface->last.size(), 2u);
    EXPECT_EQ(surface->last[2], plug->MeterLevel(0));
    EXPECT_EQ(surface->last[3], plug->MeterLevel(1));
  }
  EXPECT_GT(surface->last[2], 1.0);
  EXPECT_GT(surface->last[3], 0.0);
  EXPECT_LT(surface->last[3], surface->last[2]);
}

}  // namespace

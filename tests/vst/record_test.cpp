// The entry point and the effect record a host receives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/assertion.h"

#include "tests/vst/TestHost.h"

// The default test effect has 6 programs, 3 parameters and two inputs and two outputs.
TEST(EffectRecord, FieldsOfTheDefaultTestEffect)
{
  TestHost t;
  ASSERT_NE(t.effect, nullptr);
  const AEffect& e = *t.effect;
  EXPECT_EQ(e.magic, kEffectMagic);
  EXPECT_EQ(e.numPrograms, 6);
  EXPECT_EQ(e.numParams, 3);
  EXPECT_EQ(e.numInputs, 2);
  EXPECT_EQ(e.numOutputs, 2);
  EXPECT_EQ(e.flags, 0x1018);  // replacing, double replacing, mono; no editor attached
  EXPECT_EQ(e.initialDelay, 0);
  EXPECT_EQ(e.ioRatio, 1.0f);
  EXPECT_EQ(e.uniqueID, VstFourCharId('t', 's', 't', 'p'));
  EXPECT_EQ(e.version, 10203);  // packed 1.2.3 in decimal form
  EXPECT_EQ(e.object, static_cast<void*>(t.Plug()));
  EXPECT_NE(e.dispatcher, nullptr);
  EXPECT_NE(e.process, nullptr);
  EXPECT_NE(e.processReplacing, nullptr);
  EXPECT_NE(e.processDoubleReplacing, nullptr);
  EXPECT_NE(e.setParameter, nullptr);
  EXPECT_NE(e.getParameter, nullptr);
  // The block size starts at 1024 before any effSetBlockSize.
  EXPECT_EQ(t.Plug()->GetBlockSize(), 1024);
  // Constructing asks nothing of the host.
  EXPECT_TRUE(t.host.Calls().empty());

  // A latency set later shows in the record; the host is not told.
  t.Plug()->SetLatency(64);
  EXPECT_EQ(e.initialDelay, 64);
  EXPECT_EQ(t.Plug()->GetLatency(), 64);
  EXPECT_TRUE(t.host.Calls().empty());
}

// The entry point is called directly with a null host callback, without a TestHost, after the
// global configuration is reset to its defaults. effOpen then answers 0, and every host query
// gives its fallback: kind Unrecognised, and version, tempo and sample position 0.
TEST(EffectRecord, WithoutAHostCallbackTheHostIsUnrecognised)
{
  gTestEffectConfig = TestEffectConfig{};
  AEffect* effect = VSTPluginMain(nullptr);
  ASSERT_NE(effect, nullptr);
  IEffectVST* plug = static_cast<IEffectVST*>(effect->object);
  EXPECT_EQ(effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f), 0);
  EXPECT_EQ(plug->IEffectBase::GetHostKind(), HostKind::Unrecognised);
  EXPECT_EQ(plug->GetHostVersion(), 0);
  EXPECT_EQ(plug->GetHostTempo(), 0.0);
  EXPECT_EQ(plug->GetHostSamplePos(), 0);
  // Without a TestHost, effClose is dispatched by hand.
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}

// A configuration of only 2-2 gives 0x1010, so 0x8 comes from a pair with one input. doesChunks
// adds 0x20, and isInstrument adds 0x100 and turns the category to synth. numInputs and numOutputs
// take the largest count over all pairs.
TEST(EffectRecord, FlagsFollowTheConfiguration)
{
  struct Case {
    const char* channelIO;
    bool doesChunks;
    bool isInstrument;
    VstInt32 flags;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstIntPtr category;
  };
  const Case cases[] = {
      {"1-1 2-2", false, false, 0x1018, 2, 2, kPlugCategEffect},
      {"2-2", false, false, 0x1010, 2, 2, kPlugCategEffect},
      {"1-2", false, false, 0x1018, 1, 2, kPlugCategEffect},
      {"2-2", true, false, 0x1030, 2, 2, kPlugCategEffect},
      {"1-1 2-2", false, true, 0x1118, 2, 2, kPlugCategSynth},
  };
  for (const Case& c : cases) {
    TestEffectConfig config;
    config.channelIO = c.channelIO;
    config.doesChunks = c.doesChunks;
    config.isInstrument = c.isInstrument;
    TestHost t(config);
    SCOPED_TRACE(c.channelIO);
    EXPECT_EQ(t.effect->flags, c.flags);
    EXPECT_EQ(t.effect->numInputs, c.numInputs);
    EXPECT_EQ(t.effect->numOutputs, c.numOutputs);
    EXPECT_EQ(t.Dispatch(effGetPlugCategory), c.category);
  }
}

// With no presets configured, the effect still reports one program, named Default. It holds the
// construction-time values, so gain 0.0 returns after being set to 12.
TEST(EffectRecord, NoProgramsGivesOneDefaultProgram)
{
  TestEffectConfig config;
  config.nPresets = 0;
  TestHost t(config);
  EXPECT_EQ(t.effect->numPrograms, 1);
  ASSERT_EQ(t.Plug()->NPresets(), 1);
  char name[256] = "x";
  EXPECT_EQ(t.Dispatch(effGetProgramNameIndexed, 0, 0, name), 1);
  EXPECT_STREQ(name, "Default");

  // The slot holds the constructor-time values: loading it after a change brings them back.
  t.Set(TestEffect::kGain, 1.0f);
  t.Plug()->LoadPreset(0);
  EXPECT_DOUBLE_EQ(t.Plug()->GetParam(TestEffect::kGain)->Value(), 0.0);
}

// Two entry-point calls yield two records and two instances. Changing gain in one leaves the other
// at its normalised default of 0.5.
TEST(EffectRecord, EveryCallMakesAnIndependentInstance)
{
  TestHost a;
  TestHost b;
  EXPECT_NE(a.effect, b.effect);
  EXPECT_NE(a.effect->object, b.effect->object);
  a.Set(TestEffect::kGain, 1.0f);
  EXPECT_FLOAT_EQ(a.Get(TestEffect::kGain), 1.0f);
  EXPECT_FLOAT_EQ(b.Get(TestEffect::kGain), 0.5f);
}

// A copy of the record with a null object answers 0, even to effGetVstVersion and effIdentify,
// which otherwise have fixed nonzero answers.
TEST(EffectRecord, RecordWithoutObjectAnswersZero)
{
  TestHost t;
  AEffect copy = *t.effect;
  copy.object = nullptr;
  EXPECT_EQ(copy.dispatcher(&copy, effGetVstVersion, 0, 0, nullptr, 0.0f), 0);
  EXPECT_EQ(copy.dispatcher(&copy, effIdentify, 0, 0, nullptr, 0.0f), 0);
}

namespace {
// Holds the arguments of the last reported assertion and how many were reported since the last
// reset.
struct AssertRecord {
  int count = 0;
  std::string expression;
  std::string source;
  int line = 0;
};
AssertRecord gAsserts;
// Installed as the platform assertion handler, so a failed check is recorded and construction
// continues.
void RecordAssert(const char* expression, const char* source, int line)
{
  ++gAsserts.count;
  gAsserts.expression = expression;
  gAsserts.source = source;
  gAsserts.line = line;
}
}  // namespace

// A string that cannot be parsed as in-out pairs reports one assertion and keeps the pairs read
// before it. "1-1 x" keeps 1-1, and an empty string keeps none.
TEST(EffectRecord, MalformedChannelStringAssertsAndKeepsThePairsRead)
{
  const struct {
    const char* channelIO;
    int asserts;
    int nIn;
    int nOut;
  } cases[] = {{"1-1 2-2", 0, 2, 2}, {"1-2", 0, 1, 2}, {"1-1 x", 1, 1, 1}, {"", 1, 0, 0}};
  // The previous handler is saved here and restored at the end, so later tests get it back.
  PlatformAssertHandler previous = PlatformSetAssertHandler(&RecordAssert);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channelIO);
    gAsserts = AssertRecord{};
    TestEffectConfig config;
    config.channelIO = c.channelIO;
    TestHost t(config);
    EXPECT_EQ(gAsserts.count, c.asserts);
    EXPECT_EQ(t.Plug()->NInChannels(), c.nIn);
    EXPECT_EQ(t.Plug()->NOutChannels(), c.nOut);
    if (c.asserts > 0) {
      EXPECT_EQ(gAsserts.expression, "sscanf(channelIOStr, \"%d-%d\", &nIn, &nOut) == 2");
      EXPECT_NE(gAsserts.source.find("IEffectBase"), std::string::npos);
      EXPECT_GT(gAsserts.line, 0);
    }
  }
  PlatformSetAssertHandler(previous);
}

// With the default pairs 1-1 and 2-2, -1 on a side matches any count there. (1, -1) and (-1, -1)
// fit a pair; (2, 1) and (3, -1) fit none.
TEST(EffectRecord, LegalChannelPairs)
{
  TestHost t;
  EXPECT_TRUE(t.Plug()->LegalIO(1, -1));
  EXPECT_TRUE(t.Plug()->LegalIO(2, 2));
  EXPECT_TRUE(t.Plug()->LegalIO(-1, -1));
  EXPECT_FALSE(t.Plug()->LegalIO(2, 1));
  EXPECT_FALSE(t.Plug()->LegalIO(3, -1));
}

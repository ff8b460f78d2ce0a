// The audio callbacks: binding host buffers to the effect's 64-bit processing.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/vst/TestHost.h"

namespace {

// Two channels of host buffers of one sample type, with pointer arrays as a host passes them.
template <typename T>
struct Buffers {
  // Each input channel gets its own constant and both outputs start at outValue. A test can then
  // tell passed-through, added and untouched samples apart.
  Buffers(int frames, T inValue0, T inValue1, T outValue)
      : in0(frames, inValue0), in1(frames, inValue1), out0(frames, outValue), out1(frames, outValue)
  {
  }
  std::vector<T> in0, in1, out0, out1;
  // These initialisers run after the four vectors because they are declared later, so the pointers
  // are valid. A copied Buffers would still point into the source's vectors.
  T* ins[2] = {in0.data(), in1.data()};
  T* outs[2] = {out0.data(), out1.data()};
};

}  // namespace

// processReplacing overwrites the outputs with the inputs. process adds to them instead, so 0.5 +
// 0.25 = 0.75 and 0.5 - 0.5 = 0. Each host call counts as one effect block.
TEST(Processing, ReplacingPassesThroughAndAccumulatingAdds)
{
  TestHost t;
  Buffers<float> b(64, 0.25f, -0.5f, 0.5f);
  t.effect->processReplacing(t.effect, b.ins, b.outs, 64);
  EXPECT_EQ(b.out0, std::vector<float>(64, 0.25f));
  EXPECT_EQ(b.out1, std::vector<float>(64, -0.5f));

  Buffers<float> a(64, 0.25f, -0.5f, 0.5f);
  t.effect->process(t.effect, a.ins, a.outs, 64);
  EXPECT_EQ(a.out0, std::vector<float>(64, 0.75f));
  EXPECT_EQ(a.out1, std::vector<float>(64, 0.0f));
  EXPECT_EQ(t.Plug()->blocks, 2);
}

TEST(Processing, ConversionCoversEverySampleOfAnOddLength)
{
  TestHost t;
  t.Set(TestEffect::kGain, 1.0f);  // +12 dB, so that each output is a function of its own input
  // An odd frame count with a distinct value in each frame checks that conversion to 64-bit and
  // back covers every frame, the last included.
  std::vector<float> in(7);
  for (int i = 0; i < 7; ++i) {
    in[i] = 0.01f * static_cast<float>(i + 1);
  }
  std::vector<float> out0(8, 9.0f), out1(8, 9.0f);
  float* ins[2] = {in.data(), in.data()};
  float* outs[2] = {out0.data(), out1.data()};
  t.effect->processReplacing(t.effect, ins, outs, 7);
  // g is the linear amplitude of gain's dB value, about 3.98 for +12 dB.
  const double g = t.Plug()->GetParam(TestEffect::kGain)->AmplitudeFromDB();
  for (int i = 0; i < 7; ++i) {
    EXPECT_FLOAT_EQ(out0[i], static_cast<float>(in[i] * g)) << i;
  }
  EXPECT_EQ(out0[7], 9.0f);  // nothing written past the frames
}

// A zero-frame call still reaches the effect once, with 0 frames, and the outputs keep their 0.5.
TEST(Processing, ZeroFramesCallsTheEffectAndWritesNothing)
{
  TestHost t;
  Buffers<float> b(4, 0.25f, 0.25f, 0.5f);
  t.effect->processReplacing(t.effect, b.ins, b.outs, 0);
  EXPECT_EQ(t.Plug()->blocks, 1);
  EXPECT_EQ(t.Plug()->lastFrames, 0);
  EXPECT_EQ(b.out0, std::vector<float>(4, 0.5f));
}

// 64-bit processing hands the host's own pointers to the effect without copying, so lastInputs and
// lastOutputs equal the vectors' data.
TEST(Processing, DoubleProcessingWorksInTheHostsOwnBuffers)
{
  TestHost t;
  Buffers<double> b(32, 0.125, 0.375, 9.0);
  t.effect->processDoubleReplacing(t.effect, b.ins, b.outs, 32);
  EXPECT_EQ(t.Plug()->lastInputs[0], b.in0.data());
  EXPECT_EQ(t.Plug()->lastInputs[1], b.in1.data());
  EXPECT_EQ(t.Plug()->lastOutputs[0], b.out0.data());
  EXPECT_EQ(t.Plug()->lastOutputs[1], b.out1.data());
  EXPECT_EQ(b.out0, std::vector<double>(32, 0.125));
  EXPECT_EQ(b.out1, std::vector<double>(32, 0.375));
}

// After the mono input arrangement, only one host input is connected. Input 1 then reads a buffer
// of the effect's own, distinct from input 0's, that holds silence.
TEST(Processing, UnconnectedInputReadsItsScratchBufferAndConsumesNoHostBuffer)
{
  TestHost t;
  // A stereo block first: input 1's scratch buffer then holds the host's -0.5.
  Buffers<float> stereoBlock(16, 0.5f, -0.5f, 0.0f);
  t.effect->processReplacing(t.effect, stereoBlock.ins, stereoBlock.outs, 16);
  ASSERT_EQ(stereoBlock.out1, std::vector<float>(16, -0.5f));

  VstSpeakerArrangement mono{};
  mono.type = kSpeakerArrMono;
  mono.numChannels = 1;
  EXPECT_EQ(t.Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), nullptr), 1);

  // One host input only: the second pointer is never read.
  std::vector<float> in0(16, 0.5f), out0(16), out1(16, 7.0f);
  float* ins[2] = {in0.data(), nullptr};
  float* outs[2] = {out0.data(), out1.data()};
  t.effect->processReplacing(t.effect, ins, outs, 16);
  EXPECT_EQ(out0, std::vector<float>(16, 0.5f));
  EXPECT_EQ(out1, std::vector<float>(16, 0.0f));  // silence, not the last block replayed
  EXPECT_NE(t.Plug()->lastInputs[1], nullptr);
  EXPECT_NE(t.Plug()->lastInputs[1], t.Plug()->lastInputs[0]);

  // Same with 64-bit processing: input 1 is not the host's second buffer.
  Buffers<double> d(16, 0.5, 0.75, 0.0);
  // d.in1 holds 0.75, which would reach out1 if it were read. out1 staying 0 shows that it is not
  // read.
  t.effect->processDoubleReplacing(t.effect, d.ins, d.outs, 16);
  EXPECT_EQ(t.Plug()->lastInputs[0], d.in0.data());
  EXPECT_NE(t.Plug()->lastInputs[1], d.in1.data());
  EXPECT_EQ(d.out1, std::vector<double>(16, 0.0));

  // A stereo arrangement reconnects it.
  VstSpeakerArrangement stereo{};
  stereo.type = kSpeakerArrStereo;
  stereo.numChannels = 2;
  // Stereo on both sides connects input 1 again, and its 0.75 passes through.
  t.Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&stereo), &stereo);
  t.effect->processDoubleReplacing(t.effect, d.ins, d.outs, 16);
  EXPECT_EQ(d.out1, std::vector<double>(16, 0.75));
}

// The arrangement is set with a null input record and a mono output record, so output 1 alone
// becomes unconnected. The effect writes that output into scratch, and the host's out1 keeps its
// 3.0.
TEST(Processing, UnconnectedOutputWritesItsScratchAndNotTheHostsBuffer)
{
  TestHost t;
  VstSpeakerArrangement mono{};
  mono.numChannels = 1;
  t.Dispatch(effSetSpeakerArrangement, 0, 0, &mono);
  std::vector<float> in0(8, 0.5f), in1(8, 0.25f), out0(8, 3.0f), out1(8, 3.0f);
  float* ins[2] = {in0.data(), in1.data()};
  float* outs[2] = {out0.data(), out1.data()};
  t.effect->processReplacing(t.effect, ins, outs, 8);
  EXPECT_EQ(out0, std::vector<float>(8, 0.5f));
  EXPECT_EQ(out1, std::vector<float>(8, 3.0f));
}

TEST(Processing, WildSpeakerCountsDoNotOverflow)
{
  TestHost t;
  // Counts from INT_MIN to INT_MAX are all accepted with 1. The final INT_MAX count connects both
  // channels, so input 1's 0.25 reaches out1.
  for (VstInt32 n : {-2147483647 - 1, -1, 3, 2147483647}) {
    VstSpeakerArrangement a{};
    a.numChannels = n;
    EXPECT_EQ(t.Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&a), &a), 1) << n;
  }
  // The last one connected everything again.
  Buffers<float> b(4, 0.5f, 0.25f, 0.0f);
  t.effect->processReplacing(t.effect, b.ins, b.outs, 4);
  EXPECT_EQ(b.out1, std::vector<float>(4, 0.25f));
}

TEST(Processing, MoreFramesThanTheBlockSizeAreProcessedInPieces)
{
  TestHost t;
  // The block size caps how many frames the effect receives per call.
  t.Dispatch(effSetBlockSize, 0, 64);
  // 200 frames in pieces of 64, 64, 64, 8; each sample lands in its own place.
  std::vector<float> in0(200), in1(200), out0(200), out1(200);
  for (int i = 0; i < 200; ++i) {
    in0[i] = static_cast<float>(i);
    in1[i] = static_cast<float>(-i);
  }
  float* ins[2] = {in0.data(), in1.data()};
  float* outs[2] = {out0.data(), out1.data()};
  t.effect->processReplacing(t.effect, ins, outs, 200);
  // Four effect blocks run, none above 64 frames, the last of 8.
  EXPECT_EQ(t.Plug()->blocks, 4);
  EXPECT_EQ(t.Plug()->maxFrames, 64);
  EXPECT_EQ(t.Plug()->lastFrames, 8);
  EXPECT_EQ(out0, in0);
  EXPECT_EQ(out1, in1);

  // 130 double frames split as 64, 64 and 2. The last piece's input pointer is the host's buffer
  // advanced by 128, so the double path offsets into host memory.
  std::vector<double> d0(130, 0.5), d1(130, 0.25), o0(130), o1(130);
  double* dins[2] = {d0.data(), d1.data()};
  double* douts[2] = {o0.data(), o1.data()};
  t.effect->processDoubleReplacing(t.effect, dins, douts, 130);
  EXPECT_EQ(t.Plug()->lastInputs[0], d0.data() + 128);
  EXPECT_EQ(o0, d0);
  EXPECT_EQ(o1, d1);
}

// Negative counts, down to INT_MIN, stop before anything happens. There is no effect block, no
// output write and no host call, not even the MIDI request a doesMidi effect otherwise makes.
TEST(Processing, NegativeFrameCountDoesNothing)
{
  TestEffectConfig midi;
  midi.doesMidi = true;
  TestHost t(midi);
  Buffers<float> b(4, 0.25f, 0.25f, 0.5f);
  Buffers<double> d(4, 0.25, 0.25, 0.5);
  t.effect->processReplacing(t.effect, b.ins, b.outs, -5);
  t.effect->process(t.effect, b.ins, b.outs, -1);
  t.effect->processDoubleReplacing(t.effect, d.ins, d.outs, -2147483647 - 1);
  EXPECT_EQ(t.Plug()->blocks, 0);
  EXPECT_EQ(b.out0, std::vector<float>(4, 0.5f));
  EXPECT_EQ(d.out0, std::vector<double>(4, 0.5));
  EXPECT_TRUE(t.host.Calls().empty());
}

// A doesMidi effect calls audioMasterWantMidi once per host call, not once per piece. Ten frames
// at block size 4 run as 4, 4 and 2 but ask once; the zero-frame call and the double call ask once
// each, for 3 in total. An effect without MIDI never asks.
TEST(Processing, MidiEffectAsksForMidiOncePerHostBlock)
{
  TestEffectConfig midi;
  midi.doesMidi = true;
  TestHost t(midi);
  t.Dispatch(effSetBlockSize, 0, 4);
  Buffers<float> b(10, 0.25f, 0.25f, 0.0f);
  Buffers<double> d(10, 0.25, 0.25, 0.0);
  t.effect->processReplacing(t.effect, b.ins, b.outs, 10);  // three pieces, one host block
  t.effect->process(t.effect, b.ins, b.outs, 0);
  t.effect->processDoubleReplacing(t.effect, d.ins, d.outs, 10);
  EXPECT_EQ(t.host.Count(audioMasterWantMidi), 3);

  TestHost plain;
  plain.effect->processReplacing(plain.effect, b.ins, b.outs, 10);
  EXPECT_EQ(plain.host.Count(audioMasterWantMidi), 0);
}

TEST(Processing, ScratchBuffersAreZeroedOnlyByANewBlockSize)
{
  TestHost t;
  VstSpeakerArrangement mono{};
  mono.numChannels = 1;
  t.Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), nullptr);

  // The effect writes into its unconnected input 1 in place; the next block reads it back.
  std::vector<float> in0(4, 0.5f), out0(4), out1(4);
  // Only input 0 is connected, so the host passes a single input pointer.
  float* ins[1] = {in0.data()};
  float* outs[2] = {out0.data(), out1.data()};
  // The hook writes 0.125 into input 1's scratch buffer during the block. input1AfterBlock reads
  // the first sample input 1 shows in the following block.
  t.Plug()->blockHook = [](TestEffect* plug) { plug->lastInputs[1][0] = 0.125; };
  t.effect->processReplacing(t.effect, ins, outs, 4);
  t.Plug()->blockHook = nullptr;
  const auto input1AfterBlock = [&] {
    t.effect->processReplacing(t.effect, ins, outs, 4);
    return t.Plug()->firstInputSample[1];
  };
  ASSERT_EQ(input1AfterBlock(), 0.125);

  // Refused sizes change nothing: no reset, same size, same contents. 2147483647 cannot be had.
  std::vector<VstIntPtr> refused = {0, -64, 2147483647};
  // On 64-bit builds, a value whose low 32 bits are 64 is also refused.
  if (sizeof(VstIntPtr) > 4) {
    refused.push_back(static_cast<VstIntPtr>(-(1LL << 32) + 64));  // must not be read as 64
  }
  const int resets = t.Plug()->resets;
  for (VstIntPtr size : refused) {
    t.Dispatch(effSetBlockSize, 0, size);
    // Each refused size leaves the block size at its default of 1024 and the scratch contents in
    // place.
    EXPECT_EQ(t.Plug()->GetBlockSize(), 1024) << size;
    EXPECT_EQ(input1AfterBlock(), 0.125) << size;
  }
  EXPECT_EQ(t.Plug()->resets, resets);

  t.Dispatch(effSetBlockSize, 0, 1024);  // the current size: a reset, nothing else
  EXPECT_EQ(t.Plug()->resets, resets + 1);
  EXPECT_EQ(input1AfterBlock(), 0.125);

  t.Dispatch(effSetBlockSize, 0, 256);  // a new size zeroes every scratch buffer
  EXPECT_EQ(t.Plug()->GetBlockSize(), 256);
  EXPECT_EQ(input1AfterBlock(), 0.0);
  // out1 is input 1 passed through, so it now carries the zeroed scratch as well.
  EXPECT_EQ(out1, std::vector<float>(4, 0.0f));
}

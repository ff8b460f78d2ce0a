// State chunks and programs, through the dispatcher.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/vst/RecordingSurface.h"
#include "tests/vst/TestHost.h"

namespace {

std::vector<unsigned char> Bytes(std::initializer_list<unsigned> bytes)
{
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

void AppendDouble(std::vector<unsigned char>* out, double v)
{
  unsigned char b[8];
  std::memcpy(b, &v, 8);  // the test machines are little-endian, like the chunk format
  out->insert(out->end(), b, b + 8);
}

// Builds a chunk of 8-byte plain values, preceded by an 8-byte header unless header is false.
// Chunk({6.0, 1.0, 2.0}) is 8 + 24 = 32 bytes.
std::vector<unsigned char> Chunk(std::initializer_list<double> values, bool header = true)
{
  std::vector<unsigned char> c = header ? Bytes({0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00})
                                        : std::vector<unsigned char>{};
  for (double v : values) {
    AppendDouble(&c, v);
  }
  return c;
}

// The bytes are copied out right away, because the pointer belongs to the effect. A nonpositive
// size or a null pointer gives an empty vector.
std::vector<unsigned char> GetChunk(TestHost& t, int index)
{
  void* data = nullptr;
  const VstIntPtr size = t.Dispatch(effGetChunk, index, 0, &data);
  if (size <= 0 || data == nullptr) {
    return {};
  }
  const unsigned char* p = static_cast<const unsigned char*>(data);
  return std::vector<unsigned char>(p, p + size);
}

VstIntPtr SetChunk(TestHost& t, std::vector<unsigned char> bytes, int index = 0)
{
  unsigned char none = 0;  // an empty chunk still comes with a pointer
  // bytes is a by-value copy that lives through the dispatch. The size goes in the value argument.
  return t.Dispatch(effSetChunk, index, static_cast<VstIntPtr>(bytes.size()), bytes.empty() ? &none : bytes.data());
}

double Value(TestHost& t, int param) { return t.Plug()->GetParam(param)->Value(); }

// The answer is not checked. For a refused index, the effect writes an empty string, so the result
// is "".
std::string ProgramName(TestHost& t, int index)
{
  char name[256];
  t.Dispatch(effGetProgramNameIndexed, index, 0, name);
  return name;
}

}  // namespace

// Gain 0.75 is stored as its plain 6.0, with width and steps at their defaults of 1.0 and 2.0.
// Bank and program chunks produce the same bytes.
TEST(Chunks, ChunkBytesHoldHeaderAndPlainValues)
{
  TestHost t;
  t.Set(TestEffect::kGain, 0.75f);
  const std::vector<unsigned char> expected = Chunk({6.0, 1.0, 2.0});
  EXPECT_EQ(GetChunk(t, 0), expected);  // bank
  EXPECT_EQ(GetChunk(t, 1), expected);  // program
  // A null destination answers 0.
  EXPECT_EQ(t.Dispatch(effGetChunk, 0, 0, nullptr), 0);
}

// Reading a bank chunk first stores the current values into the current program; reading a program
// chunk does not. After the program-chunk read, slot 0 still brings back gain 0; after the bank
// read, it brings back 12.
TEST(Chunks, BankChunkStoresTheCurrentProgramFirst)
{
  TestHost t;
  t.Dispatch(effSetProgram, 0, 0);  // slot 0 now holds the defaults
  t.Set(TestEffect::kGain, 1.0f);
  GetChunk(t, 1);  // a program chunk stores nothing
  t.Plug()->LoadPreset(0);
  EXPECT_DOUBLE_EQ(Value(t, TestEffect::kGain), 0.0);

  t.Set(TestEffect::kGain, 1.0f);
  GetChunk(t, 0);
  t.Set(TestEffect::kGain, 0.0f);
  t.Plug()->LoadPreset(0);
  EXPECT_DOUBLE_EQ(Value(t, TestEffect::kGain), 12.0);
}

// Normalised 0.25 and 1.0 become gain -6 and steps 10. Setting the chunk on a fresh instance
// announces all three parameters, and reading it back gives the same bytes.
TEST(Chunks, RoundTripRestoresValuesAndTellsTheEffect)
{
  TestHost t;
  t.Set(TestEffect::kGain, 0.25f);
  t.Set(TestEffect::kSteps, 1.0f);
  const std::vector<unsigned char> saved = GetChunk(t, 0);

  TestHost u;
  const int before = u.Plug()->paramChangeTotal;
  EXPECT_EQ(SetChunk(u, saved), 1);
  EXPECT_DOUBLE_EQ(Value(u, TestEffect::kGain), -6.0);
  EXPECT_DOUBLE_EQ(Value(u, TestEffect::kSteps), 10.0);
  EXPECT_EQ(u.Plug()->paramChangeTotal - before, 3);
  EXPECT_EQ(GetChunk(u, 0), saved);
}

// Headerless values are accepted at index 1. Values are limited to each range: gain 30 becomes 12,
// width -1 becomes 0.1, steps 11 becomes 10. A chunk too short for three values answers 0 yet
// applies what it read, and steps comes out 0.0. Four header bytes with nothing after them answer
// 0 and change no value.
TEST(Chunks, ReadingEdgeCases)
{
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    int index;
    VstIntPtr result;
    double gain, width, steps;
  };
  // The instance starts from Gain 3, Width 2, Steps 5 in every case.
  const Case cases[] = {
      {"bare values, no header", Chunk({-3.0, 0.5, 7.0}, false), 1, 1, -3.0, 0.5, 7.0},
      {"values out of range are limited", Chunk({30.0, -1.0, 11.0}), 0, 1, 12.0, 0.1, 10.0},
      {"short: 16 bytes of values", Chunk({-1.0, 3.0}), 0, 0, -1.0, 3.0, 0.0},
      {"magic without version", Bytes({0x74, 0x66, 0x66, 0x70}), 0, 0, 3.0, 2.0, 5.0},
      {"empty chunk", {}, 0, 0, 0.0, 2.0, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestHost t;
    t.Plug()->GetParam(TestEffect::kGain)->SetValue(3.0);
    t.Plug()->GetParam(TestEffect::kWidth)->SetValue(2.0);
    t.Plug()->GetParam(TestEffect::kSteps)->SetValue(5.0);
    const int before = t.Plug()->paramChangeTotal;
    EXPECT_EQ(SetChunk(t, c.bytes, c.index), c.result);
    EXPECT_DOUBLE_EQ(Value(t, TestEffect::kGain), c.gain);
    EXPECT_DOUBLE_EQ(Value(t, TestEffect::kWidth), c.width);
    EXPECT_DOUBLE_EQ(Value(t, TestEffect::kSteps), c.steps);
    EXPECT_EQ(t.Plug()->paramChangeTotal - before, 3);  // every parameter, whatever was read
  }
}

// A NaN keeps the value the parameter already had, 6.0 here. Infinities are limited to each range,
// so width becomes 4.0 and steps 0.
TEST(Chunks, NaNLeavesAValueAndInfinityIsLimited)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  TestHost t;
  t.Set(TestEffect::kGain, 0.75f);
  EXPECT_EQ(SetChunk(t, Chunk({nan, inf, -inf})), 1);
  EXPECT_DOUBLE_EQ(Value(t, TestEffect::kGain), 6.0);
  EXPECT_DOUBLE_EQ(Value(t, TestEffect::kWidth), 4.0);
  EXPECT_DOUBLE_EQ(Value(t, TestEffect::kSteps), 0.0);
}

// None of these refused calls applies values or notifies the effect: a null pointer, negative
// sizes, and on 64-bit builds a negative size whose low 32 bits equal the chunk's 32 bytes.
TEST(Chunks, NullOrNegativeChunkChangesNothing)
{
  TestHost t;
  t.Set(TestEffect::kGain, 0.75f);
  std::vector<unsigned char> bytes = Chunk({-12.0, 4.0, 10.0});
  const int before = t.Plug()->paramChangeTotal;
  EXPECT_EQ(t.Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), nullptr), 0);
  EXPECT_EQ(t.Dispatch(effSetChunk, 0, -8, bytes.data()), 0);
  EXPECT_EQ(t.Dispatch(effSetChunk, 1, -1, bytes.data()), 0);
  if (sizeof(VstIntPtr) > 4) {
    // A 64-bit count whose low half is the right size is still negative.
    EXPECT_EQ(t.Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(-(1LL << 32) + 32), bytes.data()), 0);
  }
  EXPECT_DOUBLE_EQ(Value(t, TestEffect::kGain), 6.0);
  EXPECT_EQ(t.Plug()->paramChangeTotal, before);
}

// A host may pass back the very pointer effGetChunk returned. For both bank and program, 32 bytes
// come back, and setting them restores gain 6.
TEST(Chunks, HostMayHandBackTheBytesItWasGiven)
{
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    TestHost t;
    t.Set(TestEffect::kGain, 0.75f);
    void* data = nullptr;
    const VstIntPtr size = t.Dispatch(effGetChunk, index, 0, &data);
    ASSERT_EQ(size, 32);
    t.Set(TestEffect::kGain, 0.0f);
    EXPECT_EQ(t.Dispatch(effSetChunk, index, size, data), 1);
    EXPECT_DOUBLE_EQ(Value(t, TestEffect::kGain), 6.0);

    // It cannot have more of them than it was given.
    t.Set(TestEffect::kGain, 0.0f);
    const int before = t.Plug()->paramChangeTotal;
    // The same pointer with a size 4096 larger is refused. Gain stays -12 and no parameter is
    // announced.
    EXPECT_EQ(t.Dispatch(effSetChunk, index, size + 4096, data), 0);
    EXPECT_DOUBLE_EQ(Value(t, TestEffect::kGain), -12.0);
    EXPECT_EQ(t.Plug()->paramChangeTotal, before);
  }
}

// Program chunks with a header, and headerless chunks at either index, store their values into the
// current program as well as applying them. A bank chunk with a header only applies them.
TEST(Chunks, ProgramChunkAndHeaderlessChunkStoreIntoTheCurrentProgram)
{
  struct Case {
    std::vector<unsigned char> bytes;
    int index;
    bool stored;
  };
  const Case cases[] = {
      {Chunk({5.0, 1.0, 2.0}), 1, true},
      {Chunk({5.0, 1.0, 2.0}, false), 0, true},
      {Chunk({5.0, 1.0, 2.0}), 0, false},  // a bank chunk with a header does not
  };
  for (const Case& c : cases) {
    TestHost t;
    EXPECT_EQ(SetChunk(t, c.bytes, c.index), 1);
    // Slot 0 is still uninitialised: its first load appends the current values (-1) to whatever
    // was stored, and the next load reads from the start.
    t.Plug()->GetParam(TestEffect::kGain)->SetValue(-1.0);
    t.Plug()->LoadPreset(0);
    t.Plug()->GetParam(TestEffect::kGain)->SetValue(7.0);
    t.Plug()->LoadPreset(0);
    // When the chunk was stored, slot 0 holds 5, which the second load brings back. Otherwise it
    // holds the -1 that its first load appended.
    EXPECT_DOUBLE_EQ(Value(t, TestEffect::kGain), c.stored ? 5.0 : -1.0) << c.index;
  }
}

// Default names run from "- 1 -" to "- 6 -". Index 6 or -1 gives an empty name and answers 0.
TEST(Programs, NamesSwitchingAndUserPresetNumbers)
{
  TestHost t;
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(ProgramName(t, i), "- " + std::to_string(i + 1) + " -");
  }
  EXPECT_EQ(ProgramName(t, 6), "");
  EXPECT_EQ(t.Dispatch(effGetProgramNameIndexed, 6, 0, std::vector<char>(256).data()), 0);
  EXPECT_EQ(t.Dispatch(effGetProgramNameIndexed, -1, 0, std::vector<char>(256).data()), 0);
  EXPECT_EQ(t.Dispatch(effGetProgram), 0);

  t.Set(TestEffect::kGain, 0.75f);
  // Switching to an untouched slot keeps the current values and names the slot with the next user
  // preset number.
  t.Dispatch(effSetProgram, 0, 3);
  EXPECT_EQ(t.Dispatch(effGetProgram), 3);
  EXPECT_EQ(ProgramName(t, 3), "user preset 1");
  char name[256];
  t.Dispatch(effGetProgramName, 0, 0, name);
  EXPECT_STREQ(name, "user preset 1");

  t.Set(TestEffect::kGain, 0.25f);
  t.Dispatch(effSetProgram, 0, 5);  // leaving program 3 stores -6 into it
  EXPECT_EQ(ProgramName(t, 5), "user preset 2");
  EXPECT_DOUBLE_EQ(Value(t, TestEffect::kGain), -6.0);  // loading a fresh slot keeps the values

  // Leaving program 5 stores 12 into it, and program 3 brings back its -6.
  t.Set(TestEffect::kGain, 1.0f);
  t.Dispatch(effSetProgram, 0, 3);
  EXPECT_DOUBLE_EQ(Value(t, TestEffect::kGain), -6.0);

  // Out of range changes nothing but still stores the current program.
  t.Set(TestEffect::kGain, 0.0f);
  std::vector<VstIntPtr> bad = {-1, 6};
  if (sizeof(VstIntPtr) > 4) {
    bad.push_back(static_cast<VstIntPtr>((1LL << 32) + 5));  // must not wrap to program 5
  }
  // Each refused index still stores -12 into program 3, which stays current.
  for (VstIntPtr index : bad) {
    t.Dispatch(effSetProgram, 0, index);
    EXPECT_EQ(t.Dispatch(effGetProgram), 3);
    EXPECT_DOUBLE_EQ(Value(t, TestEffect::kGain), -12.0);
  }
  // Program 5 still holds the 12 stored when it was left.
  t.Dispatch(effSetProgram, 0, 5);
  EXPECT_DOUBLE_EQ(Value(t, TestEffect::kGain), 12.0);
  t.Dispatch(effSetProgram, 0, 3);
  EXPECT_DOUBLE_EQ(Value(t, TestEffect::kGain), -12.0);
}

// Slot 1 takes the defaults on its first load. Leaving it stores gain 12 only without doesChunks.
TEST(Programs, OnlyAnEffectWithoutChunksStoresTheProgramItLeaves)
{
  for (bool doesChunks : {false, true}) {
    SCOPED_TRACE(doesChunks);
    TestEffectConfig config;
    config.doesChunks = doesChunks;
    TestHost t(config);
    t.Dispatch(effSetProgram, 0, 1);  // slot 1 takes the defaults
    t.Set(TestEffect::kGain, 1.0f);
    t.Dispatch(effSetProgram, 0, 0);  // leaving slot 1 stores 12 into it, unless the effect does chunks
    t.Dispatch(effSetProgram, 0, 1);
    EXPECT_DOUBLE_EQ(Value(t, TestEffect::kGain), doesChunks ? 0.0 : 12.0);
  }
}

TEST(Programs, Renaming)
{
  TestHost t;
  // effSetProgramName renames the current program, which is 0 at this point.
  t.Dispatch(effSetProgramName, 0, 0, const_cast<char*>("Bright"));
  EXPECT_EQ(ProgramName(t, 0), "Bright");

  // An empty name keeps the old one but stores the values.
  t.Set(TestEffect::kGain, 1.0f);
  t.Dispatch(effSetProgramName, 0, 0, const_cast<char*>(""));
  EXPECT_EQ(ProgramName(t, 0), "Bright");
  // Switching to fresh slot 1 names it "user preset 1" and makes it current, so the long name
  // below goes to slot 1.
  t.Dispatch(effSetProgram, 0, 1);
  EXPECT_EQ(ProgramName(t, 1), "user preset 1");

  // A host name longer than the slot is cut to 255 characters.
  std::string longName(1000, 'n');
  t.Dispatch(effSetProgramName, 0, 0, longName.data());
  EXPECT_EQ(ProgramName(t, 1), std::string(255, 'n'));
  // A null name answers 0.
  EXPECT_EQ(t.Dispatch(effSetProgramName, 0, 0, nullptr), 0);

  // Naming did not initialise slot 0: its first load names it like any fresh slot.
  t.Dispatch(effSetProgram, 0, 0);
  EXPECT_EQ(ProgramName(t, 0), "user preset 1");
}

// Loading a program pushes plain values, not normalised ones, to each bound control. Slot 2 brings
// gain -6 and steps at its default of 2.0. Applying a full chunk pushes the same way; a short one
// pushes nothing.
TEST(Programs, LoadsAndChunksPushPlainValuesToTheEditor)
{
  TestHost t;
  bool deleted = false;
  RecordingSurface* surface = new RecordingSurface(300, 200, &deleted);
  t.Plug()->AttachEditor(surface);

  t.Set(TestEffect::kGain, 0.75f);
  // Fresh slot 2 keeps the current gain of 6 as it loads.
  t.Dispatch(effSetProgram, 0, 2);
  t.Set(TestEffect::kGain, 0.25f);
  t.Dispatch(effSetProgram, 0, 0);  // program 2 keeps -6
  t.Set(TestEffect::kGain, 1.0f);
  surface->pushes.clear();
  t.Dispatch(effSetProgram, 0, 2);
  ASSERT_EQ(surface->pushes.size(), 3u);
  EXPECT_EQ(surface->pushes[0].paramIdx, 0);
  EXPECT_DOUBLE_EQ(surface->pushes[0].value, -6.0);
  EXPECT_FALSE(surface->pushes[0].isNormalized);
  EXPECT_EQ(surface->pushes[2].paramIdx, 2);
  EXPECT_DOUBLE_EQ(surface->pushes[2].value, 2.0);

  surface->pushes.clear();
  SetChunk(t, Chunk({-3.0, 1.0, 4.0}));
  ASSERT_EQ(surface->pushes.size(), 3u);
  EXPECT_DOUBLE_EQ(surface->pushes[0].value, -3.0);
  EXPECT_FALSE(surface->pushes[0].isNormalized);

  surface->pushes.clear();
  SetChunk(t, Chunk({-3.0}));  // short: values applied, editor not refreshed
  EXPECT_TRUE(surface->pushes.empty());
}

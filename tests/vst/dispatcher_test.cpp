// The remaining dispatcher opcodes, host identification, the host calls and the editor surface.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/vst/RecordingSurface.h"
#include "tests/vst/TestHost.h"

// Each opcode here gets an answer that does not depend on the instance's state. Opcodes 200 and -1
// stand for ones the dispatcher does not know, and both fall through to 0.
TEST(Dispatcher, FixedAnswers)
{
  TestHost t;
  EXPECT_EQ(t.Dispatch(effGetVstVersion), 2400);
  EXPECT_EQ(t.Dispatch(effIdentify), 0x4E764566);
  EXPECT_EQ(t.Dispatch(effGetVendorVersion), 0);
  // effCanBeAutomated answers 1 for index 2, the last of the test effect's three parameters.
  EXPECT_EQ(t.Dispatch(effCanBeAutomated, 2), 1);
  EXPECT_EQ(t.Dispatch(effProcessVarIo), 0);
  EXPECT_EQ(t.Dispatch(effGetTailSize), 0);
  EXPECT_EQ(t.Dispatch(effEditIdle), 0);
  EXPECT_EQ(t.Dispatch(effIdle), 0);
  EXPECT_EQ(t.Dispatch(200), 0);
  EXPECT_EQ(t.Dispatch(-1), 0);

  // The product string of the default test effect is empty, yet the call still answers 1. An
  // answer of 1 therefore means the string was written, not that it has content.
  char text[256];
  EXPECT_EQ(t.Dispatch(effGetEffectName, 0, 0, text), 1);
  EXPECT_STREQ(text, "Testplug");
  EXPECT_EQ(t.Dispatch(effGetVendorString, 0, 0, text), 1);
  EXPECT_STREQ(text, "korvane");
  EXPECT_EQ(t.Dispatch(effGetProductString, 0, 0, text), 1);
  EXPECT_STREQ(text, "");
  // Each string query with a null destination answers 0 rather than writing anything.
  for (VstInt32 op : {effGetEffectName, effGetVendorString, effGetProductString}) {
    EXPECT_EQ(t.Dispatch(op, 0, 0, nullptr), 0);
  }
}

// Each row gives the answer for a plain instance and for one configured with doesMidi. Matching is
// exact and case-sensitive, so a capitalised name or one with a suffix answers 0. The MIDI
// capabilities answer 1 only with doesMidi.
TEST(Dispatcher, CanDo)
{
  const struct {
    const char* what;
    VstIntPtr plain;
    VstIntPtr withMidi;
  } cases[] = {
      {"receiveVstTimeInfo", 1, 1},
      {"ReceiveVstTimeInfo", 0, 0},
      {"receiveVstTimeInfo2", 0, 0},
      {"receiveVstEvents", 0, 1},
      {"receiveVstMidiEvent", 0, 1},
      {"sendVstEvents", 0, 1},
      {"sendVstMidiEvent", 0, 1},
      {"hasVendorExtensions", static_cast<VstIntPtr>(0xBEEF0000u), static_cast<VstIntPtr>(0xBEEF0000u)},
      {"hasVendorViewAsConfig", static_cast<VstIntPtr>(0xBEEF0000u), static_cast<VstIntPtr>(0xBEEF0000u)},
      {"bypass", 0, 0},
  };
  TestHost plain;
  TestEffectConfig midi;
  midi.doesMidi = true;
  TestHost withMidi(midi);
  for (const auto& c : cases) {
    EXPECT_EQ(plain.Dispatch(effCanDo, 0, 0, const_cast<char*>(c.what)), c.plain) << c.what;
    EXPECT_EQ(withMidi.Dispatch(effCanDo, 0, 0, const_cast<char*>(c.what)), c.withMidi) << c.what;
  }
  // A null capability string answers 0.
  EXPECT_EQ(plain.Dispatch(effCanDo, 0, 0, nullptr), 0);
}

// With channelIO "3-3" there are three pins on each side, so the valid indexes are 0 to 2. Each
// case starts from a record pre-filled with flags 77 and label "-". A refused index, 3 or -1,
// answers 0 and leaves both fields as they were. Pin 0 gets flags 3, later pins get 1, and labels
// count from 1.
TEST(Dispatcher, PinProperties)
{
  TestEffectConfig three;
  three.channelIO = "3-3";
  TestHost t(three);
  const struct {
    VstInt32 op;
    int index;
    VstIntPtr result;
    VstInt32 flags;
    const char* label;
  } cases[] = {
      {effGetInputProperties, 0, 1, 3, "Input 1"},  {effGetInputProperties, 1, 1, 1, "Input 2"},
      {effGetInputProperties, 2, 1, 1, "Input 3"},  {effGetOutputProperties, 0, 1, 3, "Output 1"},
      {effGetOutputProperties, 2, 1, 1, "Output 3"}, {effGetInputProperties, 3, 0, 77, "-"},
      {effGetOutputProperties, -1, 0, 77, "-"},
  };
  for (const auto& c : cases) {
    VstPinProperties pin{};
    pin.flags = 77;
    pin.arrangementType = 55;
    std::strcpy(pin.label, "-");
    EXPECT_EQ(t.Dispatch(c.op, c.index, 0, &pin), c.result);
    EXPECT_EQ(pin.flags, c.flags);
    EXPECT_STREQ(pin.label, c.label);
    EXPECT_EQ(pin.arrangementType, 55);  // left alone
  }
  // A null record is refused with 0, even for a valid index.
  EXPECT_EQ(t.Dispatch(effGetInputProperties, 0, 0, nullptr), 0);
}

// effGetSpeakerArrangement hands back, through its value and ptr arguments, pointers to two
// distinct arrangements kept inside the instance. Both are stereo with 2 channels.
TEST(Dispatcher, SpeakerArrangementsAreTheInstancesOwn)
{
  TestHost t;
  VstSpeakerArrangement* in = nullptr;
  VstSpeakerArrangement* out = nullptr;
  EXPECT_EQ(t.Dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), 1);
  ASSERT_NE(in, nullptr);
  ASSERT_NE(out, nullptr);
  EXPECT_NE(in, out);
  EXPECT_EQ(in->type, kSpeakerArrStereo);
  EXPECT_EQ(in->numChannels, 2);
  EXPECT_EQ(out->numChannels, 2);

  // Setting an arrangement connects channels but does not change the stored ones.
  VstSpeakerArrangement mono{};
  mono.numChannels = 1;
  // Both arguments point at the same local one-channel record. Afterwards the pointers taken above
  // still read 2 channels, so the stored arrangements were not overwritten.
  t.Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), &mono);
  EXPECT_EQ(in->numChannels, 2);
  // With both destination pointers null, the query still answers 1.
  EXPECT_EQ(t.Dispatch(effGetSpeakerArrangement, 0, 0, nullptr), 1);
}

// A sample-rate change resets the effect once. effMainsChanged with value 1 is counted in
// activeChanges but does not reset. Value 0 also resets, bringing the reset count to 2.
TEST(Dispatcher, SampleRateAndMainsReset)
{
  TestHost t;
  t.Dispatch(effSetSampleRate, 0, 0, nullptr, 96000.0f);
  EXPECT_EQ(t.Plug()->GetSampleRate(), 96000.0);
  EXPECT_EQ(t.Plug()->resets, 1);
  t.Dispatch(effMainsChanged, 0, 1);
  EXPECT_EQ(t.Plug()->resets, 1);
  t.Dispatch(effMainsChanged, 0, 0);
  EXPECT_EQ(t.Plug()->resets, 2);
  EXPECT_EQ(t.Plug()->activeChanges, 2);
}

// effOpen announces each of the three parameters to the effect once, in index order 0, 1, 2.
TEST(Dispatcher, OpenPushesEveryParameterInOrder)
{
  TestHost t;
  t.Dispatch(effOpen);
  EXPECT_EQ(t.Plug()->paramChangeTotal, 3);
  EXPECT_EQ(t.Plug()->paramChangeOrder[0], 0);
  EXPECT_EQ(t.Plug()->paramChangeOrder[1], 1);
  EXPECT_EQ(t.Plug()->paramChangeOrder[2], 2);
}

// The note carries a nonzero fourth data byte and noteLength, so the forwarded copy can show which
// fields survive.
TEST(Dispatcher, MidiPassesThroughAndOtherEventsAreForwarded)
{
  TestHost t;
  VstMidiEvent note{};
  note.type = kVstMidiType;
  note.byteSize = 32;
  note.deltaFrames = 17;
  note.midiData[0] = static_cast<char>(0x90);
  note.midiData[1] = 60;
  note.midiData[2] = 100;
  note.midiData[3] = 5;
  note.noteLength = 999;
  VstEvent sysex{};
  sysex.type = kVstSysExType;
  VstEvents events{};
  events.numEvents = 2;
  events.events[0] = reinterpret_cast<VstEvent*>(&note);
  events.events[1] = &sysex;
  // processEvents forwards each event to the host. MIDI events arrive in sentMidi, and every
  // event's type is logged in sentEventTypes.
  EXPECT_EQ(t.Dispatch(effProcessEvents, 0, 0, &events), 1);

  ASSERT_EQ(t.host.sentMidi.size(), 1u);
  const VstMidiEvent& sent = t.host.sentMidi[0];
  EXPECT_EQ(sent.type, kVstMidiType);
  EXPECT_EQ(sent.byteSize, 32);
  EXPECT_EQ(sent.deltaFrames, 17);
  EXPECT_EQ(static_cast<unsigned char>(sent.midiData[0]), 0x90);
  EXPECT_EQ(sent.midiData[1], 60);
  EXPECT_EQ(sent.midiData[2], 100);
  // The fourth data byte and noteLength come through as 0. Type, size, delta and the first three
  // data bytes are kept.
  EXPECT_EQ(sent.midiData[3], 0);
  EXPECT_EQ(sent.noteLength, 0);
  ASSERT_EQ(t.host.sentEventTypes.size(), 2u);
  EXPECT_EQ(t.host.sentEventTypes[1], kVstSysExType);

  // A host's list is as long as its count, beyond the two pointers the record declares; null
  // entries are skipped.
  struct {
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[4];
  } longList{4, 0, {nullptr, &sysex, &sysex, reinterpret_cast<VstEvent*>(&note)}};
  // The four entries are one null, two sysex events and the note. The null is skipped, so 3 types
  // join the 2 already logged for a total of 5, and the note brings sentMidi to 2.
  EXPECT_EQ(t.Dispatch(effProcessEvents, 0, 0, &longList), 1);
  EXPECT_EQ(t.host.sentEventTypes.size(), 5u);
  EXPECT_EQ(t.host.sentMidi.size(), 2u);
  // A null event list answers 0.
  EXPECT_EQ(t.Dispatch(effProcessEvents, 0, 0, nullptr), 0);

  // Sending several reports whether the host took them all.
  IMidiMessage msgs[2];
  // Two messages the host accepts give true. Zero messages give true, since nothing is refused.
  // Once the host's processEvents answer is 0, the same two messages give false.
  EXPECT_TRUE(t.Plug()->SendMidiMessages(msgs, 2));
  EXPECT_TRUE(t.Plug()->SendMidiMessages(msgs, 0));
  t.host.processEventsAnswer = 0;
  EXPECT_FALSE(t.Plug()->SendMidiMessages(msgs, 2));
}

// effGetMidiKeyName clears the stale name and answers 0, meaning no name. A null record also
// answers 0.
TEST(Dispatcher, MidiKeyNameIsEmptiedAndReportsNone)
{
  TestHost t;
  MidiKeyName key{};
  key.thisKeyNumber = 60;
  std::strcpy(key.keyName, "stale");
  EXPECT_EQ(t.Dispatch(effGetMidiKeyName, 0, 0, &key), 0);
  EXPECT_STREQ(key.keyName, "");
  EXPECT_EQ(t.Dispatch(effGetMidiKeyName, 0, 0, nullptr), 0);
}

// The first effOpen asks for the host's product string. A decimal vendor version d is packed as (d
// / 10000) << 16 | (d / 100 % 100) << 8 | d % 100. So 55020 gives 5, 50, 20, and 50020 gives 5, 0,
// 20. An empty product string skips the version query, leaving the kind Unrecognised and the
// version 0.
TEST(HostIdentification, AskedOnceAtOpenWithTheVersionPacked)
{
  const struct {
    const char* name;
    VstIntPtr decimalVersion;
    HostKind kind;
    int packed;
    int versionQueries;
  } cases[] = {
      {"REAPER", 50020, HostKind::Reaper, (5 << 16) | 20, 1},
      {"Some Host", 55020, HostKind::Unrecognised, (5 << 16) | (50 << 8) | 20, 1},
      {"", 12345, HostKind::Unrecognised, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost t;
    t.host.productString = c.name;
    t.host.vendorVersion = c.decimalVersion;
    // The call is qualified so that IEffectBase's GetHostKind runs directly. Before effOpen it
    // reports Unidentified.
    EXPECT_EQ(t.Plug()->IEffectBase::GetHostKind(), HostKind::Unidentified);
    t.Dispatch(effOpen);
    EXPECT_EQ(t.Plug()->IEffectBase::GetHostKind(), c.kind);
    EXPECT_EQ(t.Plug()->GetHostVersion(), c.packed);
    EXPECT_EQ(t.host.Count(audioMasterGetProductString), 1);
    EXPECT_EQ(t.host.Count(audioMasterGetVendorVersion), c.versionQueries);

    // After the logged calls are forgotten, a second effOpen makes no host call at all and keeps
    // the kind found the first time.
    t.host.Forget();
    t.Dispatch(effOpen);
    EXPECT_EQ(t.Plug()->GetHostKind(), c.kind);
    EXPECT_TRUE(t.host.Calls().empty());
  }
}

// For the first two names in the table, the effect treats inputs 2 and 3 as unconnected, so they
// read zeroed scratch buffers. For the other names, including the empty one, the host's buffers
// are read.
TEST(HostIdentification, SomeHostsConnectTheExtraOutputs)
{
  const struct {
    const char* name;
    bool adjusted;
  } cases[] = {{"Adobe Audition", true}, {"Forte 4", true}, {"Chainer", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestEffectConfig four;
    four.channelIO = "4-4";
    TestHost t(four);
    t.host.productString = c.name;
    t.Dispatch(effOpen);

    // With inputs 2 and 3 unconnected the host passes two input buffers only.
    std::vector<float> in(8, 0.5f), out(8, 0.0f), out3(8, 0.0f);
    float* ins[4] = {in.data(), in.data(), in.data(), in.data()};
    float* outs[4] = {out.data(), out.data(), out.data(), out3.data()};
    // Every host input holds 0.5 and the effect passes each input to its output. out3 therefore
    // shows whether input 3 was read from the host.
    t.effect->processReplacing(t.effect, ins, outs, 8);
    if (c.adjusted) {
      EXPECT_EQ(out3, std::vector<float>(8, 0.0f));  // input 3 read its zeroed scratch
    } else {
      EXPECT_EQ(out3, std::vector<float>(8, 0.5f));
    }
    // The record's pin counts stay 4 either way; only the source of the input samples changes.
    EXPECT_EQ(t.effect->numInputs, 4);
    EXPECT_EQ(t.effect->numOutputs, 4);
  }
}

// With no time info from the host, every query gives 0, and the time signature is written as 0/0
// over the 7s. The sample position is truncated, so 4410.9 gives 4410, and a negative position
// gives 0. Tempo and time signature are reported only when the record's flags mark them valid.
TEST(HostCalls, TimeQueries)
{
  TestHost t;
  int num = 7;
  int den = 7;
  EXPECT_EQ(t.Plug()->GetHostSamplePos(), 0);
  EXPECT_EQ(t.Plug()->GetHostTempo(), 0.0);
  t.Plug()->GetHostTimeSig(&num, &den);
  EXPECT_EQ(num, 0);
  EXPECT_EQ(den, 0);

  VstTimeInfo time{};
  time.samplePos = 4410.9;
  time.tempo = 120.0;
  time.timeSigNumerator = 3;
  time.timeSigDenominator = 4;
  t.host.timeInfo = &time;
  EXPECT_EQ(t.Plug()->GetHostSamplePos(), 4410);
  EXPECT_EQ(t.Plug()->GetHostTempo(), 0.0);  // the flags do not say the tempo is valid
  t.Plug()->GetHostTimeSig(&num, &den);
  EXPECT_EQ(num, 0);
  time.flags = kVstTempoValid | kVstTimeSigValid;
  EXPECT_EQ(t.Plug()->GetHostTempo(), 120.0);
  t.Plug()->GetHostTimeSig(&num, &den);
  EXPECT_EQ(num, 3);
  EXPECT_EQ(den, 4);
  time.samplePos = -1.0;
  EXPECT_EQ(t.Plug()->GetHostSamplePos(), 0);

  // Each query makes one audioMasterGetTime call whose value is the validity flag that query
  // needs. The sample position asks with 0.
  const auto calls = t.host.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().opcode, audioMasterGetTime);
  EXPECT_EQ(calls.back().value, 0);
  // Call 0 was the sample position, call 1 the tempo and call 2 the time signature.
  EXPECT_EQ(calls[1].value, kVstTempoValid);
  EXPECT_EQ(calls[2].value, kVstTimeSigValid);
}

// A GUI edit is bracketed by begin and end notifications around exactly one automate call, which
// carries the normalised 0.5 in opt. Parameter 1 then holds its plain value, 0.1 + 3.9 * 0.5 =
// 2.05, and the effect hears one change for it.
TEST(HostCalls, EditorNotifications)
{
  TestHost t;
  t.Plug()->NotifyHostParamEditBegin(1);
  t.Plug()->SetParameterFromGUI(1, 0.5);
  t.Plug()->NotifyHostParamEditEnd(1);
  const auto calls = t.host.Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].opcode, audioMasterBeginEdit);
  EXPECT_EQ(calls[0].index, 1);
  EXPECT_EQ(calls[1].opcode, audioMasterAutomate);
  EXPECT_EQ(calls[1].index, 1);
  EXPECT_EQ(calls[1].opt, 0.5f);
  EXPECT_EQ(calls[2].opcode, audioMasterEndEdit);
  EXPECT_DOUBLE_EQ(t.Plug()->GetParam(1)->Value(), 0.1 + 3.9 * 0.5);
  EXPECT_EQ(t.Plug()->paramChanges[1], 1);
}

// Without an attached surface, the rect pointer stays null, open and close answer 0, and the
// editor flag is clear.
TEST(EditorSurface, WithoutSurfaceTheEditorOpcodesAnswerZero)
{
  TestHost t;
  ERect* rect = nullptr;
  EXPECT_EQ(t.Dispatch(effEditGetRect, 0, 0, &rect), 0);
  EXPECT_EQ(rect, nullptr);
  EXPECT_EQ(t.Dispatch(effEditOpen, 0, 0, &rect), 0);
  EXPECT_EQ(t.Dispatch(effEditClose), 0);
  EXPECT_EQ(t.effect->flags & effFlagsHasEditor, 0);
}

// Attaching pushes all three parameters to the surface as normalised values before its
// PrepareDraw, so gain arrives as 0.75. The flags become 0x1019, the default 0x1018 with its
// lowest bit added.
TEST(EditorSurface, AttachingSyncsControlsSetsFlagAndRect)
{
  // Declared outside the scope so that the destructor's write can still be read after the TestHost
  // is gone.
  bool deleted = false;
  {
    TestHost t;
    t.Set(TestEffect::kGain, 0.75f);
    RecordingSurface* surface = new RecordingSurface(800, 478, &deleted);
    t.Plug()->AttachEditor(surface);
    EXPECT_EQ(t.effect->flags, 0x1019);
    ASSERT_EQ(surface->pushes.size(), 3u);
    EXPECT_EQ(surface->pushesBeforePrepare, 3);
    EXPECT_DOUBLE_EQ(surface->pushes[0].value, 0.75);
    EXPECT_TRUE(surface->pushes[0].isNormalized);
    EXPECT_EQ(t.Plug()->GetEditor(), surface);

    // The rect uses the surface's height as bottom and its width as right. A null destination
    // answers 0.
    ERect* rect = nullptr;
    EXPECT_EQ(t.Dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 478);
    EXPECT_EQ(rect->right, 800);
    EXPECT_EQ(t.Dispatch(effEditGetRect, 0, 0, nullptr), 0);

    // EditorResized reads the surface size again and updates the rect the host already holds. The
    // pointer from effEditGetRect now shows 640.
    surface->mWidth = 640;
    t.Plug()->EditorResized(0, 0);
    EXPECT_EQ(rect->right, 640);

    // The host sets a parameter: bound controls hear the normalised value.
    surface->pushes.clear();
    t.Set(TestEffect::kSteps, 0.3f);
    ASSERT_EQ(surface->pushes.size(), 1u);
    EXPECT_EQ(surface->pushes[0].paramIdx, 2);
    EXPECT_DOUBLE_EQ(surface->pushes[0].value, static_cast<double>(0.3f));
    EXPECT_TRUE(surface->pushes[0].isNormalized);

    // effEditOpen answers 1 only when the surface returns a window. With openSucceeds false it
    // answers 0, though the surface still counts the call.
    int parent = 0;
    EXPECT_EQ(t.Dispatch(effEditOpen, 0, 0, &parent), 1);
    surface->openSucceeds = false;
    EXPECT_EQ(t.Dispatch(effEditOpen, 0, 0, &parent), 0);
    EXPECT_EQ(t.Dispatch(effEditClose), 1);
    EXPECT_EQ(surface->opens, 2);
    EXPECT_EQ(surface->closes, 1);
    // Closing the window does not delete the surface.
    EXPECT_FALSE(deleted);
  }
  EXPECT_TRUE(deleted);  // effClose deleted the instance, which owns its surface
}

// The dispatcher: every host request other than audio and parameter values.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "vst/IEffectVST.h"

namespace {

// Returned unchanged for effIdentify.
constexpr VstIntPtr kIdentifyAnswer = 0x4E764566;
// Returned for the vendor-specific parameter display request, including when the parameter index
// is out of range.
constexpr VstIntPtr kVendorAnswer = 0xBEEF;
// Returned from effCanDo for the two vendor capability strings.
constexpr VstIntPtr kVendorCapability = static_cast<VstIntPtr>(0xBEEF0000u);
constexpr VstIntPtr kVstVersion = 2400;

// Copies a whole NUL-terminated text into the host's buffer.
void CopyOut(void* ptr, const char* text) { std::strcpy(static_cast<char*>(ptr), text); }

// VstIntPtr is pointer-sized, so on 64-bit targets a host value may not fit an int. This test
// keeps the casts below from truncating it.
bool IsIntIndex(VstIntPtr value) { return value >= INT_MIN && value <= INT_MAX; }

}  // namespace

// Static entry point stored in the record. A null record or object gives 0, and any exception is
// turned into 0 so none crosses the host's C call.
VstIntPtr VST_CALLBACK IEffectVST::VSTDispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                                 void* ptr, float opt)
{
  IEffectVST* plug = effect != nullptr ? static_cast<IEffectVST*>(effect->object) : nullptr;
  if (plug == nullptr) {
    return 0;
  }
  try {
    return plug->Dispatch(opcode, index, value, ptr, opt);
  } catch (...) {
    return 0;
  }
}

VstIntPtr IEffectVST::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
  IScopedLock lock(Mutex());
  if (opcode == effEditIdle || opcode == effIdle) {
    return 0;
  }
  // Looked up once for every opcode, but only the parameter text requests use it.
  IEffectParam* param = GetParam(index);  // null unless index is a valid parameter index

  switch (opcode) {
    case effOpen:
      AdaptToHost();
      NotifyAllParamsChanged();
      return 0;

    case effClose:
      // The lock is released before delete this, and nothing after the delete reads a member,
      // since the instance is gone.
      lock.Release();
      delete this;
      return 0;

    case effSetProgram:
      // Without chunk support, the current settings are first stored into the current preset so
      // switching away keeps them. The new program number is used only when it fits an int.
      if (!DoesChunks()) {
        StoreCurrentPreset(nullptr);
      }
      if (IsIntIndex(value)) {
        LoadPreset(static_cast<int>(value));
      }
      return 0;

    case effGetProgram:
      return GetCurrentPresetIdx();

    case effSetProgramName:
      if (ptr != nullptr) {
        StoreCurrentPreset(static_cast<const char*>(ptr));
      }
      return 0;

    case effGetProgramName:
      if (ptr != nullptr) {
        CopyOut(ptr, PresetName(GetCurrentPresetIdx()));
      }
      return 0;

    case effGetParamLabel:
      if (param != nullptr && ptr != nullptr) {
        CopyOut(ptr, param->Label());
      }
      return 0;

    case effGetParamDisplay:
      if (param != nullptr && ptr != nullptr) {
        param->FormatValue(static_cast<char*>(ptr));
      }
      return 0;

    case effGetParamName:
      if (param != nullptr && ptr != nullptr) {
        CopyOut(ptr, param->Name());
      }
      return 0;

    case effSetSampleRate:
      // The host passes the rate in opt as a float; processing state is reset for it.
      SetSampleRate(static_cast<double>(opt));
      OnReset();
      return 0;

    case effSetBlockSize:
      // A size below 1 (or beyond an int) would leave no room to process anything; it is ignored.
      if (value > 0 && value <= INT_MAX && SetBlockSize(static_cast<int>(value))) {
        OnReset();
      }
      return 0;

    case effMainsChanged:
      // A nonzero value means active. Turning off also resets processing state.
      OnActiveChanged(value != 0);
      if (value == 0) {
        OnReset();
      }
      return 0;

    case effEditGetRect:
      if (ptr != nullptr && GetEditor() != nullptr) {
        *static_cast<ERect**>(ptr) = &mEditorRect;
        return 1;
      }
      return 0;

    case effEditOpen:
      if (GetEditor() != nullptr && GetEditor()->OpenEditorWindow(ptr) != nullptr) {
        OnEditorOpened();
        return 1;
      }
      return 0;

    case effEditClose:
      if (GetEditor() != nullptr) {
        OnEditorClosing();
        GetEditor()->CloseEditorWindow();
        return 1;
      }
      return 0;

    case effIdentify:
      return kIdentifyAnswer;

    case effGetChunk:
      // An index of 0 asks for the bank and any other for a single program. The result is the byte
      // count, or 0 on failure.
      return ptr != nullptr ? GetChunk(static_cast<void**>(ptr), index == 0) : 0;

    case effSetChunk:
      return SetChunk(ptr, value, index == 0);

    case effProcessEvents:
      return ProcessEvents(static_cast<const VstEvents*>(ptr));

    case effCanBeAutomated:
      return 1;

    case effGetProgramNameIndexed: {
      if (ptr == nullptr) {
        return 0;
      }
      // The name is copied even when empty, but 1 is returned only for a non-empty one.
      const char* name = PresetName(index);
      CopyOut(ptr, name);
      return name[0] != '\0' ? 1 : 0;
    }

    case effGetInputProperties:
      return GetPinProperties(static_cast<VstPinProperties*>(ptr), index, NInChannels(), "Input %d");

    case effGetOutputProperties:
      return GetPinProperties(static_cast<VstPinProperties*>(ptr), index, NOutChannels(), "Output %d");

    case effGetPlugCategory:
      return IsInstrument() ? kPlugCategSynth : kPlugCategEffect;

    case effSetSpeakerArrangement:
      // value carries the input arrangement pointer and ptr the output one.
      SetSpeakerArrangement(reinterpret_cast<const VstSpeakerArrangement*>(value),
                            static_cast<const VstSpeakerArrangement*>(ptr));
      return 1;

    case effGetEffectName:
    case effGetVendorString:
    case effGetProductString: {
      if (ptr == nullptr) {
        return 0;
      }
      const char* text = opcode == effGetEffectName     ? GetEffectName()
                         : opcode == effGetVendorString ? GetMakerName()
                                                        : GetProductName();
      CopyOut(ptr, text);
      return 1;
    }

    case effVendorSpecific:
      // The index field is reused as a sub-request. value is the parameter number and opt the
      // value to format, not the parameter's current one.
      if (index == effGetParamDisplay && ptr != nullptr) {
        if (value >= 0 && value < NParams()) {
          GetParam(static_cast<int>(value))->FormatDisplay(static_cast<double>(opt), true, static_cast<char*>(ptr));
        }
        return kVendorAnswer;
      }
      return 0;

    case effCanDo: {
      if (ptr == nullptr) {
        return 0;
      }
      const char* can = static_cast<const char*>(ptr);
      if (std::strcmp(can, "receiveVstTimeInfo") == 0) {
        return 1;
      }
      // Time info is always offered; the four MIDI capabilities only for effects built with MIDI
      // support.
      if (mDoesMidi) {
        for (const char* midi : {"sendVstEvents", "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent"}) {
          if (std::strcmp(can, midi) == 0) {
            return 1;
          }
        }
      }
      if (std::strcmp(can, "hasVendorExtensions") == 0 || std::strcmp(can, "hasVendorViewAsConfig") == 0) {
        return kVendorCapability;
      }
      return 0;
    }

    case effGetVstVersion:
      return kVstVersion;

    case effGetMidiKeyName: {
      MidiKeyName* key = static_cast<MidiKeyName*>(ptr);
      if (key == nullptr) {
        return 0;
      }
      // Cleared first so the host reads an empty name when GetMidiNoteName supplies none.
      key->keyName[0] = '\0';
      return GetMidiNoteName(key->thisKeyNumber, key->keyName) ? 1 : 0;
    }

    case effGetSpeakerArrangement:
      // value and ptr, when nonzero, are slots that receive pointers to the member arrangements.
      if (value != 0) {
        *reinterpret_cast<VstSpeakerArrangement**>(value) = &mInputArrangement;
      }
      if (ptr != nullptr) {
        *static_cast<VstSpeakerArrangement**>(ptr) = &mOutputArrangement;
      }
      return 1;

    default:
      return 0;
  }
}

// Serialises state into the member chunk and hands the host its buffer, which stays owned by the
// instance. For a bank, the current preset is stored first so the bank includes the latest edits.
// An empty result counts as failure.
VstIntPtr IEffectVST::GetChunk(void** data, bool isBank)
{
  IStateChunk* chunk = isBank ? &mBankChunk : &mProgramChunk;
  if (isBank) {
    StoreCurrentPreset(nullptr);
  }
  if (!WriteChunkHeader(chunk)) {
    return 0;
  }
  if (!WriteStateChunk(chunk) || chunk->Size() == 0) {
    return 0;
  }
  *data = chunk->Data();
  return chunk->Size();
}

VstIntPtr IEffectVST::SetChunk(const void* data, VstIntPtr byteCount, bool isBank)
{
  // A null or negative chunk from a host changes nothing.
  if (data == nullptr || byteCount < 0 || byteCount > INT_MAX) {
    return 0;
  }
  IStateChunk* chunk = isBank ? &mBankChunk : &mProgramChunk;
  const int size = static_cast<int>(byteCount);
  // A host may hand back the very bytes effGetChunk gave it: they are in place already, and there
  // are no more of them than the buffer holds.
  const bool inPlace = data == chunk->Data();
  if ((inPlace && size > chunk->Size()) || !chunk->Resize(size)) {
    return 0;
  }
  if (!inPlace && size > 0) {
    std::memcpy(chunk->Data(), data, static_cast<std::size_t>(size));
  }
  int pos = 0;
  // The header read advances pos. ReadStateChunk returns the new position, negative on failure.
  const int version = ReadChunkHeader(chunk, &pos);
  pos = ReadStateChunk(chunk, pos);
  // Program chunks, and banks older than kChunkVersion, are stored into the current preset. This
  // runs before the failure check below.
  if (!isBank || version < kChunkVersion) {
    StoreCurrentPreset(nullptr);
  }
  if (pos < 0) {
    return 0;
  }
  RefreshEditorControls();
  return 1;
}

VstIntPtr IEffectVST::ProcessEvents(const VstEvents* events)
{
  if (events == nullptr) {
    return 0;
  }
  // The host allocates numEvents pointers in place of the two the record declares, so they are
  // read through a plain pointer rather than as the declared array.
  VstEvent* const* list = events->events;
  for (int i = 0; i < events->numEvents; ++i) {
    VstEvent* event = list[i];
    if (event == nullptr) {
      continue;
    }
    // MIDI events become IMidiMessage with deltaFrames as the sample offset. Other types are
    // passed to SendVstEvent as they are. A list with zero events still returns 1.
    if (event->type == kVstMidiType) {
      const VstMidiEvent* midi = reinterpret_cast<const VstMidiEvent*>(event);
      IMidiMessage msg;
      msg.offset = midi->deltaFrames;
      msg.status = static_cast<std::uint8_t>(midi->midiData[0]);
      msg.data1 = static_cast<std::uint8_t>(midi->midiData[1]);
      msg.data2 = static_cast<std::uint8_t>(midi->midiData[2]);
      HandleMidiMessage(&msg);
    } else {
      SendVstEvent(event);
    }
  }
  return 1;
}

VstIntPtr IEffectVST::GetPinProperties(VstPinProperties* pin, int index, int nChannels, const char* labelFormat)
{
  if (pin == nullptr || index < 0 || index >= nChannels) {
    return 0;
  }
  // Pins pair up from index 0, and the last pin of an odd count is mono. Example: with 3 channels,
  // pin 0 is stereo and pins 1 and 2 are not. Labels count from 1, as in "Input 1".
  const bool stereoPair = index % 2 == 0 && index != nChannels - 1;
  pin->flags = stereoPair ? (kVstPinIsActive | kVstPinIsStereo) : kVstPinIsActive;
  std::snprintf(pin->label, sizeof pin->label, labelFormat, index + 1);
  return 1;
}

void IEffectVST::SetSpeakerArrangement(const VstSpeakerArrangement* inputs, const VstSpeakerArrangement* outputs)
{
  // A count outside 0..channels means the same as its nearest bound, without overflowing below.
  if (inputs != nullptr) {
    const int n = std::clamp(inputs->numChannels, 0, NInChannels());
    SetInputsConnected(0, n, true);
    // The rest are marked disconnected. Example: 2 of 4 inputs connects 0 and 1 and disconnects 2
    // and 3.
    SetInputsConnected(n, NInChannels() - n, false);
  }
  if (outputs != nullptr) {
    const int n = std::clamp(outputs->numChannels, 0, NOutChannels());
    SetOutputsConnected(0, n, true);
    SetOutputsConnected(n, NOutChannels() - n, false);
  }
}

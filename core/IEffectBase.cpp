/*
 * Implements the plug-in base that no host format depends on. The constructor builds parameters,
 * numbered preset slots and the legal channel configurations parsed from a text such as "1-1 2-2",
 * then one input and one output channel record for each pointer slot of the widest configuration.
 * Each channel record keeps the address of its slot in the pointer arrays that processing is
 * handed. SetBlockSize sizes every record's scratch buffer, and SetInputsConnected or
 * SetOutputsConnected switch a slot between the host's buffer and that scratch buffer. Attaching
 * an editor and GUI parameter changes run under the plug-in lock, and host calls go through the
 * binding's virtual functions.
 */
#include "core/IEffectBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/assertion.h"

namespace {
// Writes Count() zeros from Data(), leaving the buffer's size unchanged.
void Silence(IGrowArray<double>& buffer) { std::fill_n(buffer.Data(), buffer.Count(), 0.0); }
}  // namespace

IEffectBase::IEffectBase(int nParams, const char* channelIOStr, int nPresets, const char* effectName,
                         const char* productName, const char* makerName, int version, int /*uniqueID*/,
                         int /*makerID*/, int latency, bool /*doesMidi*/, bool doesChunks, bool isInstrument)
    : mVersion(version), mDoesChunks(doesChunks), mIsInstrument(isInstrument), mLatency(latency)
{
  for (int i = 0; i < nParams; ++i) {
    IEffectParam* param = new IEffectParam();
    // A parameter that cannot be added is deleted, so NParams() counts only those that were added.
    if (!mParams.Add(param)) {
      delete param;
    }
  }
  for (int i = 0; i < nPresets; ++i) {
    // Slots are numbered from 1, so the first default name is "- 1 -".
    AddPreset(i + 1);
  }
  CopyTextField(mEffectName, kEffectNameSize, effectName);
  CopyTextField(mProductName, kEffectNameSize, productName);
  CopyTextField(mMakerName, kEffectNameSize, makerName);

  int maxIn = 0;
  int maxOut = 0;
  if (channelIOStr != nullptr) {
    // Pairs are separated by a space. With "1-1 2-2" the first pass reads 1 and 1, strchr moves
    // past the space to "2-2", the second pass reads 2 and 2, and strchr then returns null, which
    // ends the loop. A doubled space is harmless because %d skips leading whitespace.
    for (const char* pair = channelIOStr; pair != nullptr;) {
      int nIn = 0;
      int nOut = 0;
      const bool read = std::sscanf(pair, "%d-%d", &nIn, &nOut) == 2;
      if (!read) {
        // The effect's constant string is malformed; the pairs read so far are kept.
        PlatformAssertFailed("sscanf(channelIOStr, \"%d-%d\", &nIn, &nOut) == 2", __FILE__, __LINE__);
        break;
      }
      maxIn = std::max(maxIn, nIn);
      maxOut = std::max(maxOut, nOut);
      IChannelIO* io = new IChannelIO{nIn, nOut};
      if (!mChannelIO.Add(io)) {
        delete io;
      }
      pair = std::strchr(pair, ' ');
      if (pair != nullptr) {
        ++pair;
      }
    }
  }

  // Each side is sized by its own widest configuration: "1-2 2-1" gives two inputs and two
  // outputs.
  mInputPtrs.ResizeZeroed(maxIn);
  mOutputPtrs.ResizeZeroed(maxOut);
  for (int i = 0; i < mInputPtrs.Count(); ++i) {
    IInChannel* in = new IInChannel();
    // The pointer arrays are private and are not resized again in this file, so these slot
    // addresses stay valid for the life of the effect.
    in->slot = &mInputPtrs[i];
    if (!mInChannels.Add(in)) {
      delete in;
    }
  }
  for (int i = 0; i < mOutputPtrs.Count(); ++i) {
    IOutChannel* out = new IOutChannel();
    out->slot = &mOutputPtrs[i];
    if (!mOutChannels.Add(out)) {
      delete out;
    }
  }
}

IEffectBase::~IEffectBase()
{
  // The effect owns the attached surface.
  delete mEditor;
  mEditor = nullptr;
}

bool IEffectBase::AddPreset(int slotNumber)
{
  IPreset* preset = new IPreset();
  // snprintf truncates the name to kPresetNameSize bytes, so slot 3 becomes "- 3 -".
  std::snprintf(preset->name, kPresetNameSize, "- %d -", slotNumber);
  if (!mPresets.Add(preset)) {
    delete preset;
    return false;
  }
  return true;
}

void IEffectBase::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
  const int nIn = NInChannels();
  const int nOut = NOutChannels();
  // With one input and two outputs, output 0 receives input 0 and output 1 is zeroed.
  const int nCopied = std::min(nIn, nOut);
  // A negative frame count becomes zero bytes, so nothing is copied or cleared.
  const std::size_t bytes = static_cast<std::size_t>(std::max(nFrames, 0)) * sizeof(double);
  for (int i = 0; i < nCopied; ++i) {
    // An in-place host passes the same buffer for both, and the copy is skipped.
    if (inputs[i] != outputs[i]) {
      std::memmove(outputs[i], inputs[i], bytes);
    }
  }
  for (int i = nCopied; i < nOut; ++i) {
    std::memset(outputs[i], 0, bytes);
  }
}

void IEffectBase::HandleMidiMessage(const IMidiMessage* msg) { SendMidiMessage(msg); }

bool IEffectBase::GetMidiNoteName(int /*noteNumber*/, char* name)
{
  // The buffer is cleared so that a caller ignoring the false result still reads an empty string.
  name[0] = '\0';
  return false;
}

bool IEffectBase::WriteStateChunk(IStateChunk* chunk) { return SerializeParams(chunk); }

int IEffectBase::ReadStateChunk(const IStateChunk* chunk, int startPos) { return UnserializeParams(chunk, startPos); }

void IEffectBase::AttachEditor(IEditorSurface* editor)
{
  if (editor == nullptr) {
    return;
  }
  // Under the lock, every control is set from the parameter values as they are before the surface
  // is prepared and kept.
  IScopedLock lock(&mMutex);
  for (int i = 0; i < NParams(); ++i) {
    editor->SetControlsFromParam(i, GetParam(i)->Normalized(), true);
  }
  editor->PrepareDraw();
  delete mEditor;  // a second surface replaces the first rather than leaking it
  mEditor = editor;
}

bool IEffectBase::SetBlockSize(int blockSize)
{
  // Zero and negative sizes are refused before anything is resized.
  if (blockSize <= 0) {
    return false;
  }
  if (blockSize == mBlockSize) {
    return true;
  }
  // All buffers or none: processing relies on every scratch buffer holding a whole block. A size
  // that cannot be had puts back the old one, which keeps the contents.
  const bool resized = ResizeScratch(mInChannels, blockSize) && ResizeScratch(mOutChannels, blockSize);
  // If the inputs resize but one output fails, the else branch returns the inputs to the old size
  // as well.
  if (resized) {
    ZeroScratch(mInChannels);
    ZeroScratch(mOutChannels);
    mBlockSize = blockSize;
  } else {
    ResizeScratch(mInChannels, mBlockSize);
    ResizeScratch(mOutChannels, mBlockSize);
  }
  // Resizing may have moved the buffers.
  PointUnconnectedAtScratch(mInChannels);
  PointUnconnectedAtScratch(mOutChannels);
  return resized;
}

template <typename Channel>
bool IEffectBase::ResizeScratch(IPtrList<Channel>& channels, int size)
{
  for (int i = 0; i < channels.Count(); ++i) {
    // Stops at the first failure, leaving earlier channels at the new size. SetBlockSize puts them
    // back.
    if (!channels.Get(i)->scratch.Resize(size)) {
      return false;
    }
  }
  return true;
}

template <typename Channel>
void IEffectBase::ZeroScratch(IPtrList<Channel>& channels)
{
  for (int i = 0; i < channels.Count(); ++i) {
    Silence(channels.Get(i)->scratch);
  }
}

template <typename Channel>
void IEffectBase::PointUnconnectedAtScratch(IPtrList<Channel>& channels)
{
  for (int i = 0; i < channels.Count(); ++i) {
    Channel* channel = channels.Get(i);
    // A connected channel keeps the pointer the host put in its slot.
    if (!channel->connected) {
      *channel->slot = channel->scratch.Data();
    }
  }
}

bool IEffectBase::LegalIO(int nIn, int nOut) const
{
  for (int i = 0; i < mChannelIO.Count(); ++i) {
    const IChannelIO* io = mChannelIO.Get(i);
    // A negative count acts as a wildcard: LegalIO(2, -1) is true when any configuration has two
    // inputs.
    if ((nIn < 0 || nIn == io->nIn) && (nOut < 0 || nOut == io->nOut)) {
      return true;
    }
  }
  return false;
}

void IEffectBase::SetParameterFromGUI(int paramIdx, double normalized)
{
  IScopedLock lock(&mMutex);
  // The value is stored first, then the host is told, then the effect's hook runs, all under the
  // lock.
  GetParam(paramIdx)->SetFromNormalized(normalized);
  NotifyHostParamValue(paramIdx, normalized);
  OnParamChanged(paramIdx);
}

int IEffectBase::GetVersion(bool decimal) const
{
  if (!decimal) {
    return mVersion;
  }
  const unsigned v = static_cast<unsigned>(mVersion);
  // The version is packed as major above bit 16, then minor and bug-fix bytes. 0x10000 gives
  // 10000, and 0x010203 gives (1 * 100 + 2) * 100 + 3 = 10203.
  return static_cast<int>(((v >> 16) * 100 + ((v >> 8) & 0xFF)) * 100 + (v & 0xFF));
}

void IEffectBase::NotifyAllParamsChanged()
{
  // Calls the hook for every parameter without taking the lock itself.
  for (int i = 0; i < NParams(); ++i) {
    OnParamChanged(i);
  }
}

void IEffectBase::RefreshEditorControls()
{
  if (mEditor == nullptr) {
    return;
  }
  for (int i = 0; i < NParams(); ++i) {
    // Pushes plain values with false, where AttachEditor passes normalized values with true.
    mEditor->SetControlsFromParam(i, GetParam(i)->Value(), false);
  }
}

template <typename Channel>
void IEffectBase::SetConnected(IPtrList<Channel>& channels, int start, int count, bool connected)
{
  // Wide arithmetic: the start and count may come from a host's speaker arrangement.
  const long long end = std::min<long long>(static_cast<long long>(start) + count, channels.Count());
  // A negative start is clipped to 0 and the end to the channel count. With 8 channels, start 6
  // and count 4 touch channels 6 and 7 only.
  for (long long i = std::max(start, 0); i < end; ++i) {
    Channel* channel = channels.Get(static_cast<int>(i));
    if (channel->connected && !connected) {
      // The scratch buffer of a channel the host stops feeding still holds the last block it
      // carried; left there, that block would be played again at every block from now on.
      Silence(channel->scratch);
    }
    channel->connected = connected;
    if (!connected) {
      *channel->slot = channel->scratch.Data();
    }
  }
}

void IEffectBase::SetInputsConnected(int start, int count, bool connected)
{
  SetConnected(mInChannels, start, count, connected);
}

void IEffectBase::SetOutputsConnected(int start, int count, bool connected)
{
  SetConnected(mOutChannels, start, count, connected);
}

void IEffectBase::SetHost(const char* name, int version)
{
  // The host kind is derived from the name the host reports, and the version is stored as given.
  mHostKind = LookUpHostKind(name);
  mHostVersion = version;
}

// The audio and parameter callbacks.
#include <algorithm>
#include <cmath>

#include "vst/IEffectVST.h"

namespace {

IEffectVST* Instance(AEffect* effect) { return static_cast<IEffectVST*>(effect->object); }

// What the conversion loop does with each sample.
struct Widen {
  void operator()(float in, double& out) const { out = in; }
};
struct Narrow {
  void operator()(double in, float& out) const { out = static_cast<float>(in); }
};
struct NarrowAndAdd {
  void operator()(double in, float& out) const { out += static_cast<float>(in); }
};

// Four samples per step, then the rest. Inlined with the operation, so each use compiles to its
// own plain loop.
template <typename Op, typename In, typename Out>
inline void Convert(const In* in, Out* out, int n, Op op)
{
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    op(in[i], out[i]);
    op(in[i + 1], out[i + 1]);
    op(in[i + 2], out[i + 2]);
    op(in[i + 3], out[i + 3]);
  }
  for (; i < n; ++i) {
    op(in[i], out[i]);
  }
}

}  // namespace

// Hosts sometimes pass more frames than the block size they set; the block is then processed in
// pieces that fit the scratch buffers. The lock is held across all of them.
template <typename Piece>
void IEffectVST::ProcessInPieces(int sampleFrames, Piece processPiece)
{
  try {
    IScopedLock lock(Mutex());
    const int blockSize = GetBlockSize();
    if (sampleFrames < 0 || blockSize <= 0) {
      return;
    }
    if (mDoesMidi) {
      CallHost(audioMasterWantMidi);
    }
    int offset = 0;
    do {
      const int n = std::min(sampleFrames - offset, blockSize);
      processPiece(offset, n);
      offset += n;
    } while (offset < sampleFrames);
  } catch (...) {
  }
}

void VST_CALLBACK IEffectVST::VSTProcess(AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames)
{
  IEffectVST* plug = Instance(effect);
  plug->ProcessInPieces(sampleFrames, [=](int offset, int n) {
    plug->ProcessFloatPiece(inputs, outputs, offset, n, FloatOutput::Accumulate);
  });
}

void VST_CALLBACK IEffectVST::VSTProcessReplacing(AEffect* effect, float** inputs, float** outputs,
                                                  VstInt32 sampleFrames)
{
  IEffectVST* plug = Instance(effect);
  plug->ProcessInPieces(sampleFrames, [=](int offset, int n) {
    plug->ProcessFloatPiece(inputs, outputs, offset, n, FloatOutput::Replace);
  });
}

void VST_CALLBACK IEffectVST::VSTProcessDoubleReplacing(AEffect* effect, double** inputs, double** outputs,
                                                        VstInt32 sampleFrames)
{
  IEffectVST* plug = Instance(effect);
  plug->ProcessInPieces(sampleFrames, [=](int offset, int n) { plug->ProcessDoublePiece(inputs, outputs, offset, n); });
}

void IEffectVST::ProcessFloatPiece(float** inputs, float** outputs, int offset, int nFrames, FloatOutput mode)
{
  int next = 0;  // host buffers are consumed by connected channels only
  for (int i = 0; i < NInChannels(); ++i) {
    IInChannel* in = InChannel(i);
    if (in->connected) {
      Convert(inputs[next++] + offset, in->scratch.Data(), nFrames, Widen{});
      *in->slot = in->scratch.Data();
    }
  }
  next = 0;
  for (int i = 0; i < NOutChannels(); ++i) {
    IOutChannel* out = OutChannel(i);
    if (out->connected) {
      *out->slot = out->scratch.Data();
      out->hostBuffer = outputs[next++] + offset;
    }
  }

  ProcessBlock(InputPtrs(), OutputPtrs(), nFrames);

  for (int i = 0; i < NOutChannels(); ++i) {
    IOutChannel* out = OutChannel(i);
    if (out->connected) {
      if (mode == FloatOutput::Accumulate) {
        Convert(out->scratch.Data(), out->hostBuffer, nFrames, NarrowAndAdd{});
      } else {
        Convert(out->scratch.Data(), out->hostBuffer, nFrames, Narrow{});
      }
    }
  }
}

void IEffectVST::ProcessDoublePiece(double** inputs, double** outputs, int offset, int nFrames)
{
  int next = 0;
  for (int i = 0; i < NInChannels(); ++i) {
    IInChannel* in = InChannel(i);
    if (in->connected) {
      *in->slot = inputs[next++] + offset;
    }
  }
  next = 0;
  for (int i = 0; i < NOutChannels(); ++i) {
    IOutChannel* out = OutChannel(i);
    if (out->connected) {
      *out->slot = outputs[next++] + offset;
    }
  }
  ProcessBlock(InputPtrs(), OutputPtrs(), nFrames);
}

float VST_CALLBACK IEffectVST::VSTGetParameter(AEffect* effect, VstInt32 index)
{
  IEffectVST* plug = Instance(effect);
  IScopedLock lock(plug->Mutex());
  const IEffectParam* param = plug->GetParam(index);
  return param != nullptr ? static_cast<float>(param->Normalized()) : 0.0f;
}

void VST_CALLBACK IEffectVST::VSTSetParameter(AEffect* effect, VstInt32 index, float value)
{
  IEffectVST* plug = Instance(effect);
  try {
    IScopedLock lock(plug->Mutex());
    IEffectParam* param = plug->GetParam(index);
    // A value outside 0..1 would put the plain value below its minimum, and a NaN would reach the
    // effect's filters; the first is limited, the second ignored.
    if (param == nullptr || std::isnan(value)) {
      return;
    }
    const double normalized = std::clamp(static_cast<double>(value), 0.0, 1.0);
    if (plug->GetEditor() != nullptr) {
      plug->GetEditor()->SetControlsFromParam(index, normalized, true);
    }
    param->SetFromNormalized(normalized);
    plug->OnParamChanged(index);
  } catch (...) {
  }
}

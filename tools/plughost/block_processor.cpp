/*
 * Implements the declared block runner and its precision choices. The constructor checks that the
 * plug-in offers the callback for the chosen precision, then builds buffers for that precision
 * alone and their pointer arrays once. Process copies planar double input into the per-channel
 * buffers, calls the callback, and copies the results back out. The buffers are never resized
 * after construction, so the pointer arrays handed to the plug-in stay valid for its whole life.
 */
#include "block_processor.h"

#include "host_callback.h"
#include "host_error.h"
#include "hosted_plugin.h"

#include <algorithm>

Precision ParsePrecision(const std::string& text)
{
  if (text == "32")
    return Precision::Float32;
  if (text == "64")
    return Precision::Float64;
  if (text == "accumulate")
    return Precision::Accumulate;
  throw HostError("--precision takes 32, 64 or accumulate, not \"" + text + "\"");
}

Precision DefaultPrecision(const HostedPlugin& plugin)
{
  // This is the same two-part test the constructor applies to Float32, so a default of Float32
  // always passes it; a plug-in with processReplacing set but without effFlagsCanReplacing gets
  // Accumulate.
  const bool replaces = plugin.Effect().processReplacing && plugin.HasFlag(effFlagsCanReplacing);
  return replaces ? Precision::Float32 : Precision::Accumulate;
}

BlockProcessor::BlockProcessor(HostedPlugin& plugin, HostContext& host, Precision precision, int maxBlock)
    : mPlugin(plugin), mHost(host), mPrecision(precision), mInputs(plugin.Effect().numInputs),
      mOutputs(plugin.Effect().numOutputs), mMaxBlock(maxBlock)
{
  const AEffect& effect = plugin.Effect();
  // Process always copies out at least one channel, so an effect with no outputs is refused here
  // rather than producing silence.
  if (mOutputs < 1)
    throw HostError(plugin.Path() + " has no audio outputs");
  if (precision == Precision::Float32 && (!effect.processReplacing || !plugin.HasFlag(effFlagsCanReplacing)))
    throw HostError(plugin.Path() + " has no 32-bit replacing processing (try --precision accumulate)");
  if (precision == Precision::Float64 &&
      (!effect.processDoubleReplacing || !plugin.HasFlag(effFlagsCanDoubleReplacing)))
    throw HostError(plugin.Path() + " has no 64-bit processing");
  if (precision == Precision::Accumulate && !effect.process)
    throw HostError(plugin.Path() + " has no accumulating processing");

  const auto block = static_cast<std::size_t>(maxBlock);
  // Only the chosen precision's buffers are allocated; the other pair of pointer arrays ends up
  // holding just the null terminator.
  if (precision == Precision::Float64) {
    mDoubleIn.assign(mInputs, std::vector<double>(block));
    mDoubleOut.assign(mOutputs, std::vector<double>(block));
    for (auto& buffer : mDoubleIn)
      mDoubleInPtrs.push_back(buffer.data());
    for (auto& buffer : mDoubleOut)
      mDoubleOutPtrs.push_back(buffer.data());
  } else {
    mFloatIn.assign(mInputs, std::vector<float>(block));
    mFloatOut.assign(mOutputs, std::vector<float>(block));
    for (auto& buffer : mFloatIn)
      mFloatInPtrs.push_back(buffer.data());
    for (auto& buffer : mFloatOut)
      mFloatOutPtrs.push_back(buffer.data());
  }
  // A null entry ends each array, so even an effect without inputs gets a valid one.
  mFloatInPtrs.push_back(nullptr);
  mFloatOutPtrs.push_back(nullptr);
  mDoubleInPtrs.push_back(nullptr);
  mDoubleOutPtrs.push_back(nullptr);
}

void BlockProcessor::Process(const std::vector<std::vector<double>>& in, std::vector<std::vector<double>>& out,
                             int frames)
{
  // The buffers hold only maxBlock frames, so a longer request is cut: frames 1000 with maxBlock
  // 512 runs 512 and drops the rest, and the caller must split its audio itself.
  frames = std::min(frames, mMaxBlock);
  AEffect* effect = &mPlugin.Effect();
  const int sources = static_cast<int>(in.size());
  // Inputs beyond the last source channel reuse it: with one source and two inputs, input 1 reads
  // in[0].
  auto source = [&](int input) -> const std::vector<double>& { return in[std::min(input, sources - 1)]; };

  if (mPrecision == Precision::Float64) {
    for (int c = 0; c < mInputs; ++c)
      std::copy_n(source(c).begin(), frames, mDoubleIn[c].begin());
    effect->processDoubleReplacing(effect, mDoubleInPtrs.data(), mDoubleOutPtrs.data(), frames);
    // Plug-in outputs beyond out.size() are computed but discarded, and out channels beyond
    // Outputs() are left as they were.
    for (int c = 0; c < mOutputs && c < static_cast<int>(out.size()); ++c)
      std::copy_n(mDoubleOut[c].begin(), frames, out[c].begin());
  } else {
    for (int c = 0; c < mInputs; ++c)
      for (int i = 0; i < frames; ++i)
        mFloatIn[c][i] = static_cast<float>(source(c)[i]);
    if (mPrecision == Precision::Accumulate) {
      // The accumulating callback adds into its outputs, so only the frames about to be used are
      // cleared first.
      for (auto& buffer : mFloatOut)
        std::fill_n(buffer.begin(), frames, 0.0f);
      effect->process(effect, mFloatInPtrs.data(), mFloatOutPtrs.data(), frames);
    } else {
      effect->processReplacing(effect, mFloatInPtrs.data(), mFloatOutPtrs.data(), frames);
    }
    for (int c = 0; c < mOutputs && c < static_cast<int>(out.size()); ++c)
      for (int i = 0; i < frames; ++i)
        out[c][i] = mFloatOut[c][i];
  }
  // The position advances only after the callback, so during the call it still marks this block's
  // first frame.
  mHost.samplePosition += frames;
}

// The harmonic equaliser that Baskel and Thorvin are made of: 16 peaking bands at fixed multiples
// of one tunable fundamental (Tune, 20 to 80 Hz, parameter 17), each with a gain (parameters 1 to
// 16, dB) and a bandwidth in octaves (parameters 18 to 33), then an output gain (parameter 0).
// An effect passes its name, id, parameter count and multiplier series to the constructor and
// chooses with FlatBypass whether bands at exactly 0 dB are bypassed.
//
// Contract: every parameter change and every reset redesigns all bands from the current values;
// only a parameter change refreshes the output gain factor, whichever parameter it was. No hook
// clears the filter state. Each block updates the two meter levels, readable from any thread
// with MeterLevel(), and hands them to meter controls 2 and 3 once an editor is attached.
#pragma once

#include "dsp/IPeakMeter.h"
#include "dsp/IPeakingBank.h"
#include "vst/IEffectVST.h"

#include <cstdio>

template <bool FlatBypass>
class IHarmonicEqualiser : public IEffectVST {
public:
  static constexpr int kBandCount = 16;
  static constexpr int kGainParam = 0;
  static constexpr int kBandGainParam = 1;  // + band - 1
  static constexpr int kTuneParam = 17;
  static constexpr int kBandWidthParam = 18;  // + band - 1
  using Series = double[kBandCount];

  void OnReset() override { Redesign(); }

  void OnParamChanged(int /*paramIdx*/) override
  {
    Redesign();
    mOutputGain = GetParam(kGainParam)->AmplitudeFromDB();
  }

  void ProcessBlock(double** inputs, double** outputs, int nFrames) override
  {
    double peaks[2];
    mBank.Process(inputs, outputs, nFrames, mOutputGain, peaks);
    for (int channel = 0; channel < 2; ++channel) {
      const double level = mMeters[channel].Update(peaks[channel]);
      if (IEditorSurface* editor = GetEditor()) editor->SetControlValue(mMeterControls[channel], level);
    }
  }

  double MeterLevel(int channel) const { return mMeters[channel].Level(); }

protected:
  // Declares parameters 0 and 17 first, then the band gains and the bandwidths. Parameters from
  // 34 on, if nParams reports any, stay undeclared.
  IHarmonicEqualiser(audioMasterCallback host, const char* effectName, VstInt32 uniqueId, int nParams,
                     const Series& multipliers)
      : IEffectVST(host, nParams, "1-1 2-2", 6, effectName, "", "korvane", 0x10000, uniqueId,
                   VstFourCharId('k', 'o', 'r', 'v'), 0, false, false, false),
        mMultipliers(multipliers)
  {
    GetParam(kGainParam)->DeclareDouble("Gain", 0.0, -12.0, 12.0, 0.1, "dB");
    GetParam(kTuneParam)->DeclareDouble("Tune", 50.0, 20.0, 80.0, 0.1, "Hz");
    char name[kParamTextSize];
    for (int band = 1; band <= kBandCount; ++band) {
      std::snprintf(name, sizeof name, "Band %d Gain", band);
      GetParam(kBandGainParam + band - 1)->DeclareDouble(name, 0.0, -12.0, 12.0, 1.0, "dB");
    }
    for (int band = 1; band <= kBandCount; ++band) {
      std::snprintf(name, sizeof name, "Band %d Q", band);
      GetParam(kBandWidthParam + band - 1)->DeclareDouble(name, 1.0, 0.1, 4.0, 0.1, "Octave");
    }
  }

private:
  void Redesign()
  {
    mSampleRate = GetSampleRate();
    const double tune = GetParam(kTuneParam)->Value();
    for (int band = 0; band < kBandCount; ++band) {
      mBank.DesignBand(band, tune * mMultipliers[band], mSampleRate,
                       GetParam(kBandWidthParam + band)->Value(),
                       GetParam(kBandGainParam + band)->Value());
    }
  }

  const Series& mMultipliers;
  IPeakingBank<kBandCount, FlatBypass> mBank;
  double mSampleRate = 0.0;
  double mOutputGain = 1.0;
  IPeakMeter mMeters[2];
  int mMeterControls[2] = {2, 3};
};

// Baskel, the octave-series harmonic equaliser: 16 peaking bands at 1, 1.5, 2, 3, 4, 6 ... 192
// times the Tune fundamental, the fundamental and its fifth in each of eight octaves. Flat bands
// are bypassed bit for bit. It reports 35 parameters but declares only 0 to 33: parameter 34 keeps
// the undeclared state, is saved and restored like the others, and nothing reads it.
#pragma once

#include "effects/harmonic/IHarmonicEqualiser.h"

class Baskel : public IHarmonicEqualiser<true> {
public:
  static constexpr int kParamCount = 35;
  static constexpr Series kMultipliers = {1, 1.5, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192};

  explicit Baskel(audioMasterCallback host);
};

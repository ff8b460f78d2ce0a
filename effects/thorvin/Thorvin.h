// Thorvin, the integer-series harmonic equaliser: 16 peaking bands at 1, 1.5, then 2 to 15 times
// the Tune fundamental. Its sections have no flat bypass: a band at 0 dB still filters, an
// identity to within single-precision rounding.
#pragma once

#include "effects/harmonic/IHarmonicEqualiser.h"

class Thorvin : public IHarmonicEqualiser<false> {
public:
  static constexpr int kParamCount = 34;
  static constexpr Series kMultipliers = {1, 1.5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

  explicit Thorvin(audioMasterCallback host);
};

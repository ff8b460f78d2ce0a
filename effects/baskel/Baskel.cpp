/*
 * Builds Baskel from its name, identifier, 35 parameters and octave-series multipliers.
 */
#include "effects/baskel/Baskel.h"

Baskel::Baskel(audioMasterCallback host)
    : IHarmonicEqualiser(host, "Baskel", VstFourCharId('B', 's', 'k', 'l'), kParamCount, kMultipliers)
{
}

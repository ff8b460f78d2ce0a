/*
 * Builds Thorvin from its name, identifier, 34 parameters and integer-series multipliers.
 */
#include "effects/thorvin/Thorvin.h"

Thorvin::Thorvin(audioMasterCallback host)
    : IHarmonicEqualiser(host, "Thorvin", VstFourCharId('t', 'h', 'r', 'v'), kParamCount, kMultipliers)
{
}

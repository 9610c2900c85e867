/*
 * Holds the one shared settings object, created on first use.
 */
#include "data/FormatSettings.h"

namespace r10::data {

FormatSettings &formatSettings()
{
    static FormatSettings settings;
    return settings;
}

} // namespace r10::data

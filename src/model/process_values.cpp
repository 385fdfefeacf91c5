#include "model/process_values.h"

#include <cfloat>

#include "util/numeric.h"

DrawWindow ProcessValues::sentinelDrawWindow() {
    return {DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX};
}

ProcessValues& processValues() {
    static ProcessValues instance;
    return instance;
}

void ProcessValues::settleYLabelDecimals() {
    if (ySigDigits == kNotGiven) {
        if (yDataDecimals != 0) yLabelDecimals = yDataDecimals;
    } else {
        yLabelDecimals = truncToInt32(ySigDigits);
    }
}

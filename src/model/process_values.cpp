/*
 * Keeps the one ProcessValues instance and settles its y-label decimals.
 */
#include "model/process_values.h"

#include "util/numeric.h"

ProcessValues& processValues() {
    static ProcessValues instance;
    return instance;
}

void ProcessValues::settleYLabelDecimals() {
    if (ySigDigits == kNotGiven) {
        // Without ysig, data with no decimals leaves the label decimals as they were.
        if (yDataDecimals != 0) yLabelDecimals = yDataDecimals;
    } else {
        yLabelDecimals = truncToInt32(ySigDigits);
    }
}

#include "model/process_values.h"

#include <cfloat>

DrawWindow ProcessValues::sentinelDrawWindow() {
    return {DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX};
}

ProcessValues& processValues() {
    static ProcessValues instance;
    return instance;
}

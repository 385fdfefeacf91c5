#pragma once

// What both programs do first, before anything is loaded:
// - local-time conversions look the zone up again on every call when TZ is not set, and the
//   dates of a data file convert one by one: name the system's zone once (the same zone);
// - large point arrays are offered to the system for large pages.
void prepareProcess();

#pragma once
// Measuring what is shipped: loudness after EBU R128 (ITU-R BS.1770 K-weighting, 400 ms blocks,
// absolute and relative gates), true peak from four-times oversampling, and DC offset; and the
// true-peak limiter that mastering uses. The tests measure the encoded files with the same meter.
#include <vector>

#include "beds.h"

namespace skald {

struct Loudness {
    double integrated = -200;     // LUFS, gated
    double momentary_max = -200;  // LUFS, the loudest 400 ms block
};

Loudness measure_loudness(const Stereo& s, int rate = 44100);
// dBTP: the highest peak between the samples as well as on them.
double true_peak_db(const Stereo& s);
// Mean of each channel, the larger in magnitude.
double dc_offset(const Stereo& s);

// Lowers the gain around every peak above `ceiling_db` (true peak), with a quick attack and a slow
// release; `cyclic` treats the end as running into the start.
void limit(Stereo& s, double ceiling_db, bool cyclic);

}  // namespace skald

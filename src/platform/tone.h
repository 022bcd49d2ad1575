// The warning sound: one tone of a frequency and a duration, as the console can give it.
//
// On the Linux console the tone generator plays the real tone; on any other terminal the bell of
// the controlling terminal rings once per tone; without a controlling terminal nothing sounds.
// Standard output never receives a byte from here, so redirected output stays clean.
//
// Tests see the tones instead of hearing them: with the environment variable ZALVARIS_TONE_LOG
// set to a file name, every tone appends one line "<hz> Hz <ms> ms\n" to that file and nothing
// sounds or waits.
#pragma once

void Beep(int hz, int milliseconds);

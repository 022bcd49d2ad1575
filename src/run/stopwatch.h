// Ten stopwatches that measure run time in seconds; the run sequence times the whole run with
// slot 0.
#pragma once

// Starts the slot and returns -1 when it is not running; stops it and returns the seconds since
// its start when it is.
double Stopwatch(int slot);

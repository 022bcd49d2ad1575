// zalvaris --check: the configuration and its tariff tables judged without reading a time file,
// every problem named, as `nginx -t` and `visudo -c` judge theirs before the real run meets them.
#pragma once

// Reads Zalvaris.cfg from the current directory and writes one line per problem to standard
// output: each warning of a normal run, a wrong VERSION, and every zone the costing could choose
// that lacks a band plan or unit length. Nothing when there is none. Returns the exit code: 0 for
// none, 1 for any (also when Zalvaris.cfg cannot be read). utf8: the lines in UTF-8, else code
// page 437.
int CheckConfiguration(bool utf8);

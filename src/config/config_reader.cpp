#include "config/config_reader.h"

#include "config/config.h"

Config gConfig;

// Placeholder until the configuration reader is built.
void Config_Lesen() {}

// Reads Zalvaris.cfg from the current directory into gConfig.
#pragma once

void Config_Lesen();

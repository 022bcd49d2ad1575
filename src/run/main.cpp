#include "run/fatal_error.h"
#include "run/run_sequence.h"

int main(int argc, char** argv) { EndProcess(ZalvarisMain(argc, argv)); }

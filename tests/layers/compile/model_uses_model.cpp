// Compiled with formwick_model's include folders only: its own headers are there.
#include "model/parameters.h"

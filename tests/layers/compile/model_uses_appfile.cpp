// Compiled with formwick_model's include folders only: appfile/ is above model/,
// so its header is not found.
#include "appfile/application_codec.h"

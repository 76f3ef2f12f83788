// The first screen of a definition (its start-up screen), drawn by the
// headless simulator, for the pictures beside the templates.
#pragma once

#include "model/parameters.h"

#include <string>

namespace formwick {

// The screen as it stands once the terminal first waits for input: one
// line per pixel row, '#' dark and '.' background. Empty when the run
// fails.
std::string first_screen_pixels(const CParameters& definition);

} // namespace formwick

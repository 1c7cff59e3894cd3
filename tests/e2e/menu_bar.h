// A menu bar drawn by the driver, to hold the program's menu bar up against.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tools/outside/pixels.h"

// The whole of a window of the driver's own with the program's style and the given place
// and size, whose menu bar holds pop-ups with these titles; `band` receives where its menu
// bar lies and, unless null, `client` where its client area lies, in window coordinates.
// Empty on failure.
Image ReferenceWindow(const RECT& place, const std::vector<std::string>& titles, RECT* band,
                      RECT* client = nullptr);

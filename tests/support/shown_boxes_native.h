// The stand-in's record of the boxes a test showed, kept for a report when the test fails.
#pragma once

// Set while a report of failed tests is installed: the stand-in's boxes are then kept until the
// report clears them at the end of each test, rather than when the last catcher ends.
extern bool g_keepShownBoxes;

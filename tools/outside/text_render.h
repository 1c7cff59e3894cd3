// The driver's own drawing of texts, the way the program's paint draws them.
#pragma once

#include <string>
#include <vector>

#include "tools/outside/pixels.h"

struct PlacedText
{
    int x;
    int y;
    std::string text;
};

// The texts drawn in order with TextOutA into a memory DC of the given size, painted first
// with the window background colour, in the font a window DC starts with and the system's
// window-text colour, each on a box of the window colour: as wide as the text, and from below
// the rows that a line `linePitch` above still reaches (the font is taller than that) to the
// text's foot.
Image RenderTexts(const std::vector<PlacedText>& texts, int width, int height, int linePitch);

// The height of a line of text in that font.
int TextHeight();

// The width of `text` in that font.
int TextWidth(const std::string& text);

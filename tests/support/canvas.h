// A device context whose text output a test reads back.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

// A text drawn, with the box of the background colour it was drawn on, if any (not compared).
struct DrawnText
{
    int x;
    int y;
    std::string text;
    bool opaque = false;
    RECT box = {0, 0, 0, 0};
    bool operator==(const DrawnText& other) const
    {
        return x == other.x && y == other.y && text == other.text;
    }
};

class TestCanvas
{
public:
    TestCanvas();
    ~TestCanvas();

    HDC Dc() const;
    // Limits drawing to the box, as a paint of part of a window does.
    void ClipTo(const RECT& box);
    int TextHeight() const;
    // The width of `text` in the context's font.
    int TextWidth(const std::string& text) const;
    // Makes the context a screen of `dpi` dots per inch whose font is `textHeight` high: 1 where
    // a test can choose them (the stand-in), 0 where the system decides (Windows).
    int SetResolution(int dpi, int textHeight);
    // The texts drawn so far, in order. Drawing ends with the first call.
    std::vector<DrawnText> Texts();

private:
    TestCanvas(const TestCanvas&);
    TestCanvas& operator=(const TestCanvas&);

    struct State;
    State* m_state;
};

// Readable failures.
#include <ostream>
inline std::ostream& operator<<(std::ostream& out, const DrawnText& drawn)
{
    return out << "(" << drawn.x << ", " << drawn.y << ", \"" << drawn.text << "\")";
}

/*
 * The canvas is one PlatformCanvas in memory. Drawing calls reach it through Dc(), the setters
 * write its clip, resolution and font height, and Texts() converts what it has recorded into
 * DrawnText.
 */
#include "platform/native_probe.h"
#include "tests/support/canvas.h"

struct TestCanvas::State
{
    PlatformCanvas canvas;
};

TestCanvas::TestCanvas() : m_state(new State) {}

TestCanvas::~TestCanvas()
{
    delete m_state;
}

HDC TestCanvas::Dc() const
{
    // Points into m_state, so the handle must not be used after the canvas is destroyed.
    return &m_state->canvas;
}

void TestCanvas::ClipTo(const RECT& box)
{
    m_state->canvas.clipped = true;
    m_state->canvas.clip = box;
}

int TestCanvas::TextHeight() const
{
    return m_state->canvas.textHeight;
}

int TestCanvas::TextWidth(const std::string& text) const
{
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(&m_state->canvas, text.data(), (int)text.size(), &extent);
    return extent.cx;
}

int TestCanvas::SetResolution(int dpi, int textHeight)
{
    m_state->canvas.dpiX = dpi;
    m_state->canvas.dpiY = dpi;
    m_state->canvas.textHeight = textHeight;
    return 1;
}

// Copies the record and leaves it in place, so a second call returns the same texts again.
std::vector<DrawnText> TestCanvas::Texts()
{
    std::vector<DrawnText> texts;
    for (const PlatformTextOut& drawn : m_state->canvas.texts)
        texts.push_back(DrawnText{drawn.x, drawn.y, drawn.text, drawn.opaque, drawn.box});
    return texts;
}

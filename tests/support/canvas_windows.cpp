// On Windows the canvas is an enhanced metafile, which records every text output with its
// position. Wine gives a metafile no clip box and no font until they are set, so it gets the
// system font of a window and a box far larger than any test draws.
#include "tests/support/canvas.h"

struct TestCanvas::State
{
    HDC dc = nullptr;
    bool recorded = false;
    std::vector<DrawnText> texts;
};

namespace
{
const int kUnclipped = 1 << 26;  // the widest coordinates GDI takes

std::string AnsiText(const EMREXTTEXTOUTW* record)
{
    const wchar_t* wide = (const wchar_t*)((const BYTE*)record + record->emrtext.offString);
    int count = (int)record->emrtext.nChars;
    if (count == 0)
        return std::string();
    std::string text(count * 2, '\0');
    int length = WideCharToMultiByte(CP_ACP, 0, wide, count, &text[0], (int)text.size(), nullptr, nullptr);
    text.resize(length > 0 ? length : 0);
    return text;
}

RECT BoxOf(const EMRTEXT& text)
{
    return RECT{text.rcl.left, text.rcl.top, text.rcl.right, text.rcl.bottom};
}

int CALLBACK CollectText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM texts)
{
    std::vector<DrawnText>* drawn = (std::vector<DrawnText>*)texts;
    if (record->iType == EMR_EXTTEXTOUTW)
    {
        const EMREXTTEXTOUTW* text = (const EMREXTTEXTOUTW*)record;
        drawn->push_back(DrawnText{text->emrtext.ptlReference.x, text->emrtext.ptlReference.y, AnsiText(text),
                                   (text->emrtext.fOptions & ETO_OPAQUE) != 0, BoxOf(text->emrtext)});
    }
    else if (record->iType == EMR_EXTTEXTOUTA)
    {
        const EMREXTTEXTOUTA* text = (const EMREXTTEXTOUTA*)record;
        const char* bytes = (const char*)text + text->emrtext.offString;
        drawn->push_back(DrawnText{text->emrtext.ptlReference.x, text->emrtext.ptlReference.y,
                                   std::string(bytes, text->emrtext.nChars),
                                   (text->emrtext.fOptions & ETO_OPAQUE) != 0, BoxOf(text->emrtext)});
    }
    return 1;
}
}  // namespace

TestCanvas::TestCanvas() : m_state(new State)
{
    m_state->dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    SelectObject(m_state->dc, GetStockObject(SYSTEM_FONT));
    IntersectClipRect(m_state->dc, -kUnclipped, -kUnclipped, kUnclipped, kUnclipped);
}

TestCanvas::~TestCanvas()
{
    if (!m_state->recorded)
        Texts();
    delete m_state;
}

HDC TestCanvas::Dc() const
{
    return m_state->dc;
}

void TestCanvas::ClipTo(const RECT& box)
{
    IntersectClipRect(m_state->dc, box.left, box.top, box.right, box.bottom);
}

int TestCanvas::TextHeight() const
{
    TEXTMETRICA metrics;
    GetTextMetricsA(m_state->dc, &metrics);
    return metrics.tmHeight;
}

// In a context of its own with the canvas's font, as the metafile's ends with its recording.
int TestCanvas::TextWidth(const std::string& text) const
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SIZE extent = {};
    GetTextExtentPoint32A(dc, text.data(), (int)text.size(), &extent);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return extent.cx;
}

int TestCanvas::SetResolution(int, int)
{
    return 0;
}

std::vector<DrawnText> TestCanvas::Texts()
{
    if (!m_state->recorded)
    {
        HENHMETAFILE metafile = CloseEnhMetaFile(m_state->dc);
        EnumEnhMetaFile(nullptr, metafile, CollectText, &m_state->texts, nullptr);
        DeleteEnhMetaFile(metafile);
        m_state->recorded = true;
    }
    return m_state->texts;
}

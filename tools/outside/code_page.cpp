#include "tools/outside/code_page.h"

#include <ctype.h>
#include <string.h>

namespace
{
const size_t kCodePageFileRead = 64;  // bytes of a .cpg file that count
// The most a drawn text holds besides its NUL: a 255-byte value whose every byte takes three
// in the ANSI code page.
const size_t kMaxDrawnText = 3 * 255;
const size_t kMaxCharacterBytes = 4;  // of one character in any code page (UTF-8, GB18030)
const char kByteOrderMark[] = "\xEF\xBB\xBF";
const UINT kUtf8 = 65001;
const UINT kIso8859Base = 28590;  // ISO 8859-n is code page 28590 + n
const UINT kLargestCodePage = 65535;

struct Mark
{
    unsigned char mark;
    UINT codePage;
};

// dBase language drivers and FoxPro code-page marks, as the format's documentation lists them
// (the same list as the python3-dbf and python3-dbfread readers); the dBase IV drivers 0x6C
// (863), 0x86 (737), 0x87 (852) and 0x88 (857) and FoxPro's Baltic 0xCC (1257), which those two
// lists lack; and 0xF0, which later writers give a UTF-8 table (python3-dbf knows it too).
// Kamenicky (0x68) and Mazovia (0x69) name code pages Windows does not have, and 0x57 the ANSI
// code page: none is here.
const Mark kMarks[] = {
    {0x01, 437},   {0x02, 850},   {0x03, 1252},  {0x04, 10000}, {0x08, 865},  {0x09, 437},  {0x0A, 850},
    {0x0B, 437},   {0x0D, 437},   {0x0E, 850},   {0x0F, 437},   {0x10, 850},  {0x11, 437},  {0x12, 850},
    {0x13, 932},   {0x14, 850},   {0x15, 437},   {0x16, 850},   {0x17, 865},  {0x18, 437},  {0x19, 437},
    {0x1A, 850},   {0x1B, 437},   {0x1C, 863},   {0x1D, 850},   {0x1F, 852},  {0x22, 852},  {0x23, 852},
    {0x24, 860},   {0x25, 850},   {0x26, 866},   {0x37, 850},   {0x40, 852},  {0x4D, 936},  {0x4E, 949},
    {0x4F, 950},   {0x50, 874},   {0x58, 1252},  {0x59, 1252},  {0x64, 852},  {0x65, 866},  {0x66, 865},
    {0x67, 861},   {0x6A, 737},   {0x6B, 857},   {0x6C, 863},   {0x78, 950},  {0x79, 949},  {0x7A, 936},
    {0x7B, 932},   {0x7C, 874},   {0x7D, 1255},  {0x7E, 1256},  {0x86, 737},  {0x87, 852},  {0x88, 857},
    {0x96, 10007}, {0x97, 10029}, {0x98, 10006}, {0xC8, 1250},  {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253},
    {0xCC, 1257},  {0xF0, 65001},
};

std::string Upper(std::string text)
{
    for (char& c : text)
        c = (char)toupper((unsigned char)c);
    return text;
}

// A code page written in decimal, 0 when `text` is not one.
UINT Number(const std::string& text)
{
    if (text.empty() || text.size() > 5)
        return 0;
    UINT number = 0;
    for (char c : text)
    {
        if (!isdigit((unsigned char)c))
            return 0;
        number = number * 10 + (UINT)(c - '0');
    }
    return number <= kLargestCodePage ? number : 0;
}

// The rest of `text` after `prefix`, or null when `text` does not start with it.
const char* After(const std::string& text, const char* prefix)
{
    size_t length = strlen(prefix);
    return text.compare(0, length, prefix) == 0 ? text.c_str() + length : nullptr;
}

// The .cpg text's first line without its line break and the spaces around it.
std::string Trimmed(std::string text)
{
    text = text.substr(0, text.find('\n'));
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

UINT Iso8859(const char* part)
{
    UINT part8859 = Number(part);
    return part8859 != 0 ? kIso8859Base + part8859 : 0;
}

int IsUsable(UINT codePage)
{
    return codePage != 0 && IsValidCodePage(codePage);
}

std::string FromWide(const std::wstring& wide, size_t count)
{
    if (count == 0)
        return "";
    int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), (int)count, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return "";
    std::string ansi((size_t)length, '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), (int)count, &ansi[0], length, nullptr, nullptr);
    return ansi;
}
}  // namespace

UINT MarkCodePage(unsigned char mark)
{
    for (const Mark& known : kMarks)
        if (known.mark == mark)
            return known.codePage;
    return 0;
}

UINT CodePageFileCodePage(const std::vector<unsigned char>& file)
{
    size_t size = file.size() < kCodePageFileRead ? file.size() : kCodePageFileRead;
    std::string text(file.begin(), file.begin() + (ptrdiff_t)size);
    if (text.compare(0, strlen(kByteOrderMark), kByteOrderMark) == 0)
        text.erase(0, strlen(kByteOrderMark));
    text = Upper(Trimmed(text));
    if (text == "UTF-8" || text == "UTF8")
        return kUtf8;
    const char* part = nullptr;
    if ((part = After(text, "ANSI")) != nullptr)
        return Number(Trimmed(part));
    if ((part = After(text, "CP")) != nullptr || (part = After(text, "WINDOWS-")) != nullptr)
        return Number(part);
    if ((part = After(text, "ISO-8859-")) != nullptr || (part = After(text, "8859-")) != nullptr ||
        (part = After(text, "8859")) != nullptr)
        return Iso8859(part);
    return Number(text);
}

UINT TableCodePage(unsigned char mark, const std::vector<unsigned char>* codePageFile)
{
    UINT codePage = codePageFile != nullptr ? CodePageFileCodePage(*codePageFile) : 0;
    if (!IsUsable(codePage))
        codePage = MarkCodePage(mark);
    if (!IsUsable(codePage) || codePage == GetACP())
        return 0;
    return codePage;
}

namespace
{
// `text` without a character that its end cuts in two: in a code page of characters longer
// than a byte, the longest start, shorter by less than one character, that it reads without an
// invalid sequence; all of it when there is none.
std::string WithoutCutCharacter(const std::string& text, UINT codePage)
{
    CPINFO info;
    if (!GetCPInfo(codePage, &info) || info.MaxCharSize < 2)
        return text;
    for (size_t cut = 0; cut < kMaxCharacterBytes && cut < text.size(); ++cut)
        if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), (int)(text.size() - cut),
                                nullptr, 0) > 0)
            return text.substr(0, text.size() - cut);
    return text;
}
}  // namespace

std::string ToAnsi(const std::string& input, UINT codePage)
{
    if (input.empty())
        return input;
    std::string text = WithoutCutCharacter(input, codePage != 0 ? codePage : GetACP());
    if (codePage == 0 || text.empty())
        return text;
    int length = MultiByteToWideChar(codePage, 0, text.data(), (int)text.size(), nullptr, 0);
    if (length <= 0)
        return "";
    std::wstring wide((size_t)length, L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), (int)text.size(), &wide[0], length);
    // The longest start of whole characters (a surrogate pair is one) that fits.
    size_t count = wide.size();
    std::string ansi = FromWide(wide, count);
    while (ansi.size() > kMaxDrawnText)
    {
        --count;
        if (count > 0 && IS_HIGH_SURROGATE(wide[count - 1]))
            --count;
        ansi = FromWide(wide, count);
    }
    return ansi;
}

std::string AnsiOf(const char* utf8)
{
    return ToAnsi(utf8, kUtf8);
}

// Which code page a table is in, and its texts in the ANSI code page.
#include "table/code_page.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <initializer_list>

namespace
{
struct MarkCodePage
{
    unsigned char mark;
    UINT codePage;
};

// dBase language drivers and FoxPro code-page marks, as python3-dbf and python3-dbfread list
// them, with what both lists leave out: four dBase IV drivers of the language-driver table that
// GIS shapefile readers map (0x6C French-Canadian 863, 0x86 Greek 737, 0x87 Slovenian 852,
// 0x88 Turkish 857) and FoxPro's Baltic Windows 0xCC; and the UTF-8 mark of later writers.
// 0x57 ("ANSI") is the system's own code page and is left out, like 0x00 (no mark); Kamenicky
// (0x68) and Mazovia (0x69) name code pages Windows does not have.
const MarkCodePage kMarks[] = {
    {0x01, 437},   {0x02, 850},   {0x03, 1252},  {0x04, 10000}, {0x08, 865},  {0x09, 437},  {0x0A, 850},
    {0x0B, 437},   {0x0D, 437},   {0x0E, 850},   {0x0F, 437},   {0x10, 850},  {0x11, 437},  {0x12, 850},
    {0x13, 932},   {0x14, 850},   {0x15, 437},   {0x16, 850},   {0x17, 865},  {0x18, 437},  {0x19, 437},
    {0x1A, 850},   {0x1B, 437},   {0x1C, 863},   {0x1D, 850},   {0x1F, 852},  {0x22, 852},  {0x23, 852},
    {0x24, 860},   {0x25, 850},   {0x26, 866},   {0x37, 850},   {0x40, 852},  {0x4D, 936},  {0x4E, 949},
    {0x4F, 950},   {0x50, 874},   {0x58, 1252},  {0x59, 1252},  {0x64, 852},  {0x65, 866},  {0x66, 865},
    {0x67, 861},   {0x6A, 737},   {0x6B, 857},   {0x6C, 863},   {0x78, 950},  {0x79, 949},  {0x7A, 936},
    {0x7B, 932},   {0x7C, 874},   {0x7D, 1255},  {0x7E, 1256},  {0x86, 737},  {0x87, 852},  {0x88, 857},
    {0x96, 10007}, {0x97, 10029}, {0x98, 10006}, {0xC8, 1250},  {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253},
    {0xCC, 1257},  {0xF0, 65001},  // no dBase or FoxPro mark: what later writers of UTF-8 tables put there
};

const UINT kIsoCodePageBase = 28590;  // ISO-8859-n is code page 28590 + n
const int kIsoPartCount = 16;
const UINT kHighestCodePage = 65535;
const char kCodePageExtension[] = ".cpg";
const size_t kMaxConvertedBytes = 256;  // more than the longest text a table makes: a cell's value
const char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";
const UINT kGb18030 = 54936;
const unsigned char kFirstNonAscii = 0x80;

// `*text` starts with `prefix`: then `*text` moves past it.
bool SkipPrefix(const char** text, const char* prefix)
{
    size_t length = strlen(prefix);
    if (strncmp(*text, prefix, length) != 0)
        return false;
    *text += length;
    return true;
}

// A whole decimal number from 1 to 65535, or 0.
UINT DecimalNumber(const char* text)
{
    if (*text == 0)
        return 0;
    UINT value = 0;
    for (; *text != 0; ++text)
    {
        if (!isdigit((unsigned char)*text))
            return 0;
        value = value * 10 + (UINT)(*text - '0');
        if (value > kHighestCodePage)
            return 0;
    }
    return value;
}

// "8859-n" or "8859n" after an optional "ISO-" or "ISO".
UINT IsoCodePage(const char* text)
{
    if (SkipPrefix(&text, "ISO"))
        SkipPrefix(&text, "-");
    if (!SkipPrefix(&text, "8859"))
        return 0;
    SkipPrefix(&text, "-");
    UINT part = DecimalNumber(text);
    return part >= 1 && part <= (UINT)kIsoPartCount ? kIsoCodePageBase + part : 0;
}

// The first line, upper case, without a UTF-8 byte-order mark (Notepad writes one), spaces or
// its line end; false when it does not fit.
bool Normalize(const char* text, size_t length, char* out, size_t size)
{
    size_t markLength = sizeof kUtf8ByteOrderMark - 1;
    if (length >= markLength && memcmp(text, kUtf8ByteOrderMark, markLength) == 0)
    {
        text += markLength;
        length -= markLength;
    }
    size_t lineLength = 0;
    while (lineLength < length && text[lineLength] != '\n')
        ++lineLength;
    length = lineLength;
    while (length > 0 && text[length - 1] == '\r')
        --length;
    size_t used = 0;
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] == ' ')
            continue;
        if (used + 1 >= size)
            return false;
        out[used++] = (char)toupper((unsigned char)text[i]);
    }
    out[used] = 0;
    return true;
}

// The first bytes of the file named like the table with the ".cpg" extension; 0 when there
// is no such file or it cannot be read as one (a pipe is never waited on).
size_t ReadCodePageFile(const char* tableFileName, char* text, size_t size)
{
    char name[kMaxCodePageFileName];
    if (!CodePageFileName(tableFileName, name, sizeof name))
        return 0;
    FILE* stream = fopen(name, "rb");
    if (stream == nullptr)
        return 0;
    size_t read = fseek(stream, 0, SEEK_SET) == 0 ? fread(text, 1, size, stream) : 0;
    fclose(stream);
    return read;
}

// Index of the first byte that is not ASCII, `count` when there is none.
size_t AsciiLength(const char* bytes, size_t count)
{
    size_t i = 0;
    while (i < count && (unsigned char)bytes[i] < kFirstNonAscii)
        ++i;
    return i;
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Bytes of the UTF-8 character that `lead` starts; 1 for a byte that starts none, which the
// system replaces on its own.
size_t Utf8Length(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

// Bytes of the GB18030 character at `bytes`, of which `left` remain: four when the second is a
// digit, otherwise two after a lead byte.
size_t Gb18030Length(const unsigned char* bytes, size_t left)
{
    if (bytes[0] < 0x81 || bytes[0] == 0xFF)
        return 1;
    return left >= 2 && bytes[1] >= '0' && bytes[1] <= '9' ? 4 : 2;
}

// Bytes of the character at `bytes` in `codePage`, of which `left` remain; more than `left`
// when the text ends inside it.
size_t CharacterLength(UINT codePage, const unsigned char* bytes, size_t left)
{
    if (codePage == CP_UTF8)
    {
        size_t length = Utf8Length(bytes[0]);
        for (size_t i = 1; i < length && i < left; ++i)
            if (!IsContinuation(bytes[i]))
                return 1;
        return length;
    }
    if (codePage == kGb18030)
        return Gb18030Length(bytes, left);
    return IsDBCSLeadByteEx(codePage, bytes[0]) ? 2 : 1;
}

// The system has the code page, and its bytes below 0x80 are ASCII, so that a text of them
// needs no conversion.
bool IsUsableCodePage(UINT codePage)
{
    const int kAsciiCount = 0x80;
    if (codePage == 0 || !IsValidCodePage(codePage))
        return false;
    char ascii[kAsciiCount - 1];
    WCHAR wide[kAsciiCount - 1];
    for (int i = 1; i < kAsciiCount; ++i)
        ascii[i - 1] = (char)i;
    if (MultiByteToWideChar(codePage, 0, ascii, (int)sizeof ascii, wide, kAsciiCount - 1) != kAsciiCount - 1)
        return false;
    for (int i = 1; i < kAsciiCount; ++i)
        if (wide[i - 1] != (WCHAR)i)
            return false;
    return true;
}

// The most of `wide` whose ANSI text fits `room` bytes, without splitting a surrogate pair.
int UnitsWhoseAnsiTextFits(const WCHAR* wide, int count, int room)
{
    int fits = 0;
    int fails = count;
    while (fails - fits > 1)
    {
        int middle = fits + (fails - fits) / 2;
        int needed = WideCharToMultiByte(CP_ACP, 0, wide, middle, nullptr, 0, nullptr, nullptr);
        if (needed > 0 && needed <= room)
            fits = middle;
        else
            fails = middle;
    }
    if (fits > 0 && IsHighSurrogate(wide[fits - 1]))
        --fits;
    return fits;
}
}  // namespace

bool IsHighSurrogate(WCHAR unit)
{
    return unit >= kFirstHighSurrogate && unit <= kLastHighSurrogate;
}

UINT CodePageOfMark(unsigned char mark)
{
    for (const MarkCodePage& known : kMarks)
        if (known.mark == mark)
            return known.codePage;
    return 0;
}

UINT CodePageOfName(const char* text, size_t length)
{
    char name[kCodePageFileMaxRead + 1];
    if (!Normalize(text, length, name, sizeof name))
        return 0;
    if (strcmp(name, "UTF-8") == 0 || strcmp(name, "UTF8") == 0)
        return CP_UTF8;
    UINT iso = IsoCodePage(name);
    if (iso != 0)
        return iso;
    const char* rest = name;
    for (const char* prefix : {"ANSI", "CP", "WINDOWS-"})
        if (SkipPrefix(&rest, prefix))
            break;
    return DecimalNumber(rest);
}

int CodePageFileName(const char* tableFileName, char* name, size_t size)
{
    const char* base = tableFileName;
    for (const char* c = tableFileName; *c != 0; ++c)
        if (*c == '/' || *c == '\\')
            base = c + 1;
    const char* dot = strrchr(base, '.');
    size_t stem = dot != nullptr ? (size_t)(dot - tableFileName) : strlen(tableFileName);
    if (stem + sizeof kCodePageExtension > size)
        return 0;
    memcpy(name, tableFileName, stem);
    memcpy(name + stem, kCodePageExtension, sizeof kCodePageExtension);
    return 1;
}

UINT TableCodePage(const char* tableFileName, unsigned char mark)
{
    char text[kCodePageFileMaxRead];
    size_t length = ReadCodePageFile(tableFileName, text, sizeof text);
    UINT codePage = length > 0 ? CodePageOfName(text, length) : 0;
    if (!IsUsableCodePage(codePage))
        codePage = CodePageOfMark(mark);
    if (!IsUsableCodePage(codePage) || codePage == GetACP())
        return 0;
    return codePage;
}

size_t WholeCharacters(UINT codePage, const char* bytes, size_t count)
{
    const unsigned char* text = (const unsigned char*)bytes;
    size_t i = AsciiLength(bytes, count);
    while (i < count)
    {
        size_t length = CharacterLength(codePage, text + i, count - i);
        if (length > count - i)
            return i;
        i += length;
    }
    return count;
}

void AnsiText(UINT codePage, const char* bytes, size_t count, char* text, size_t size)
{
    if (count > kMaxConvertedBytes)
        count = kMaxConvertedBytes;
    if (codePage == 0 || AsciiLength(bytes, count) == count)
    {
        size_t length = count < size - 1 ? count : size - 1;
        length = WholeCharacters(GetACP(), bytes, length);
        memcpy(text, bytes, length);
        text[length] = 0;
        return;
    }
    count = WholeCharacters(codePage, bytes, count);
    // No code page turns one byte into more than two UTF-16 units.
    WCHAR wide[2 * kMaxConvertedBytes];
    int units =
        MultiByteToWideChar(codePage, 0, bytes, (int)count, wide, (int)(sizeof wide / sizeof wide[0]));
    int room = (int)size - 1;
    int length = WideCharToMultiByte(CP_ACP, 0, wide, units, text, room, nullptr, nullptr);
    if (length == 0 && units > 0)
        length = WideCharToMultiByte(CP_ACP, 0, wide, UnitsWhoseAnsiTextFits(wide, units, room), text, room,
                                     nullptr, nullptr);
    text[length] = 0;
}

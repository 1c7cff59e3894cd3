// Code pages of the native stand-in, on glibc's iconv: the two conversion calls as Windows
// makes them (a byte sequence it cannot read becomes U+FFFD, a character the target lacks
// becomes "?"), the lead bytes of double-byte code pages, and an ANSI code page that a test
// can set.
#include <errno.h>
#include <iconv.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <string>
#include <utility>

#include "platform/native_failures.h"
#include "platform/native_probe.h"

namespace
{
const UINT kDefaultAnsiCodePage = 1252;
const UINT kGb18030 = 54936;
const UINT kIsoFirst = 28591;  // ISO-8859-1; the others follow in order
const UINT kIsoLast = 28606;
const DWORD kInvalidParameter = 87;
const WCHAR kReplacement = 0xFFFD;
const char kDefaultChar = '?';
const size_t kUnitBytes = sizeof(WCHAR);
const int kByteValues = 256;

UINT g_ansiCodePage = kDefaultAnsiCodePage;

UINT Resolve(UINT codePage)
{
    return codePage == CP_ACP ? g_ansiCodePage : codePage;
}

std::string IconvName(UINT codePage)
{
    switch (codePage)
    {
        case CP_UTF8:
            return "UTF-8";
        case kGb18030:
            return "GB18030";
        case 10000:
            return "MACINTOSH";
        case 10007:
            return "MAC-CYRILLIC";
        case 10029:
            return "MAC-CENTRALEUROPE";
        default:
            break;
    }
    char name[32];
    if (codePage >= kIsoFirst && codePage <= kIsoLast)
        snprintf(name, sizeof name, "ISO-8859-%u", codePage - kIsoFirst + 1);
    else
        snprintf(name, sizeof name, "CP%u", codePage);
    return name;
}

// One converter for each direction and code page, kept (and reachable) for the life of the
// process.
iconv_t Converter(UINT codePage, bool toWide)
{
    static std::map<std::pair<UINT, bool>, iconv_t>& converters =
        *new std::map<std::pair<UINT, bool>, iconv_t>;
    std::pair<UINT, bool> key(codePage, toWide);
    auto found = converters.find(key);
    if (found != converters.end())
        return found->second;
    std::string name = IconvName(codePage);
    iconv_t converter = toWide ? iconv_open("UTF-16LE", name.c_str()) : iconv_open(name.c_str(), "UTF-16LE");
    if (converter != (iconv_t)-1)
        converters[key] = converter;
    return converter;
}

// Appends what the converter still holds back and returns it to its initial state. glibc's
// 1255 and 1258 keep a letter until the next character shows whether a combining mark follows
// it, so a text's last letter comes out only here, and a letter before a byte that cannot be
// read must come out before that byte's replacement.
void Flush(iconv_t converter, std::string* out)
{
    for (;;)
    {
        char buffer[64];
        char* to = buffer;
        size_t room = sizeof buffer;
        size_t done = iconv(converter, nullptr, nullptr, &to, &room);
        out->append(buffer, (size_t)(to - buffer));
        if (done != (size_t)-1 || errno != E2BIG)
            return;
    }
}

// Converts all of `in`; what cannot be read or written is replaced by `replacement` (its
// bytes in the target), skipping `skip` bytes of the input.
std::string ConvertAll(iconv_t converter, const char* in, size_t count, const std::string& replacement,
                       size_t skip, bool* replaced)
{
    std::string out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char* from = (char*)in;
    size_t left = count;
    while (left > 0)
    {
        char buffer[256];
        char* to = buffer;
        size_t room = sizeof buffer;
        size_t done = iconv(converter, &from, &left, &to, &room);
        out.append(buffer, (size_t)(to - buffer));
        if (done != (size_t)-1 || errno == E2BIG)
            continue;
        int error = errno;
        Flush(converter, &out);
        out += replacement;
        *replaced = true;
        size_t step = error == EINVAL ? left : (skip < left ? skip : left);
        from += step;
        left -= step;
    }
    Flush(converter, &out);
    return out;
}

int Deliver(const std::string& out, size_t unit, char* buffer, int size)
{
    int length = (int)(out.size() / unit);
    if (size == 0)
        return length;
    if (length > size)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    memcpy(buffer, out.data(), out.size());
    return length;
}
}  // namespace

void PlatformSetAnsiCodePage(UINT codePage)
{
    g_ansiCodePage = codePage;
}

UINT GetACP(void)
{
    return g_ansiCodePage;
}

BOOL IsValidCodePage(UINT codePage)
{
    return codePage != CP_ACP && Converter(codePage, true) != (iconv_t)-1;
}

// A lead byte is one that iconv finds incomplete on its own. UTF-8 and GB18030 have characters
// longer than two bytes, and Windows names lead bytes of neither.
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte)
{
    codePage = Resolve(codePage);
    if (codePage == CP_UTF8 || codePage == kGb18030)
        return FALSE;
    static std::map<UINT, std::string>& leads = *new std::map<UINT, std::string>;
    auto found = leads.find(codePage);
    if (found == leads.end())
    {
        std::string lead(kByteValues, '\0');
        iconv_t converter = Converter(codePage, true);
        for (int b = 0; b < kByteValues && converter != (iconv_t)-1; ++b)
        {
            char in = (char)b;
            char out[2 * kUnitBytes];
            char* from = &in;
            char* to = out;
            size_t left = 1;
            size_t room = sizeof out;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
            lead[(size_t)b] = iconv(converter, &from, &left, &to, &room) == (size_t)-1 && errno == EINVAL;
        }
        found = leads.emplace(codePage, lead).first;
    }
    return found->second[byte] != 0 ? TRUE : FALSE;
}

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR bytes, int count, WCHAR* wide, int wideSize)
{
    if (InjectedFailure("MultiByteToWideChar") != 0)
        return 0;
    iconv_t converter = Converter(Resolve(codePage), true);
    if (converter == (iconv_t)-1 || count < -1)
    {
        SetLastError(kInvalidParameter);
        return 0;
    }
    size_t length = count == -1 ? strlen(bytes) + 1 : (size_t)count;
    std::string replacement((const char*)&kReplacement, kUnitBytes);
    bool replaced = false;
    std::string out = ConvertAll(converter, bytes, length, replacement, 1, &replaced);
    return Deliver(out, kUnitBytes, (char*)wide, wideSize);
}

int WideCharToMultiByte(UINT codePage, DWORD, const WCHAR* wide, int count, LPSTR bytes, int size, LPCSTR,
                        BOOL* usedDefault)
{
    if (InjectedFailure("WideCharToMultiByte") != 0)
        return 0;
    iconv_t converter = Converter(Resolve(codePage), false);
    if (converter == (iconv_t)-1 || count < 0)
    {
        SetLastError(kInvalidParameter);
        return 0;
    }
    bool replaced = false;
    std::string out = ConvertAll(converter, (const char*)wide, (size_t)count * kUnitBytes,
                                 std::string(1, kDefaultChar), kUnitBytes, &replaced);
    if (usedDefault != nullptr)
        *usedDefault = replaced ? TRUE : FALSE;
    return Deliver(out, 1, bytes, size);
}

// The code page a table's texts are written in, as the driver reads it from the table's mark
// and from a .cpg file beside it, and those texts turned into the ANSI code page by the
// system's own conversion calls: what the window must show of them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The code page of a header mark (byte 29): a dBase language driver or FoxPro code-page mark.
// 0 for no mark (0x00), for 0x57 (the system's own ANSI code page) and for unknown marks.
UINT MarkCodePage(unsigned char mark);

// The code page that the start of a .cpg file names, 0 when it names none.
UINT CodePageFileCodePage(const std::vector<unsigned char>& file);

// The code page to convert a table's texts from: the .cpg file's (when `codePageFile` is not
// null and names one the system has), otherwise the mark's; 0 when neither names one the
// system has, or when it is the ANSI code page itself, and the bytes are shown as they are.
UINT TableCodePage(unsigned char mark, const std::vector<unsigned char>* codePageFile);

// `text` read in `codePage` and written in the ANSI code page, cut at a character boundary to
// the 255 bytes a drawn text holds; unchanged when `codePage` is 0.
std::string ToAnsi(const std::string& text, UINT codePage);

// A text of the source, in UTF-8, as the ANSI code page writes it.
std::string AnsiOf(const char* utf8);

// The characters a table was written in: which code page its bytes are in, and their texts
// in the system's ANSI code page, in which every text is drawn.
#pragma once

#include <stddef.h>

#include "platform/win32.h"

const int kHeaderCodePageMark = 29;  // header byte naming the table's code page
const size_t kCodePageFileMaxRead = 64;
const size_t kMaxCodePageFileName = 260;

// Code page named by a header mark: the dBase language drivers and the FoxPro code-page marks.
// 0 for no mark (0x00), for the mark of the system's own ANSI code page (0x57), and for a mark
// not in the list.
UINT CodePageOfMark(unsigned char mark);

// Code page named by the text of a ".cpg" file beside a table ("UTF-8", "1252", "ANSI 1252",
// "CP1252", "windows-1252", "ISO-8859-1", "88591", ...): its first line counts, without case,
// spaces or a UTF-8 byte-order mark. 0 when it names none.
UINT CodePageOfName(const char* text, size_t length);

// The code page a table's texts must be converted from: the one its ".cpg" file names (the
// table's file name with that extension), else its header mark. 0 when nothing is to be
// converted: no code page named, one the system lacks or whose letters are not ASCII's, or
// the ANSI code page itself. The ".cpg" is only read, and a failure to read it counts as none.
UINT TableCodePage(const char* tableFileName, unsigned char mark);

// The name of the ".cpg" file beside a table into `name` of `size` bytes: 1, or 0 when it does
// not fit.
int CodePageFileName(const char* tableFileName, char* name, size_t size);

// A UTF-16 unit that starts a pair of two, which no cut of a text may separate.
const WCHAR kFirstHighSurrogate = 0xD800;
const WCHAR kLastHighSurrogate = 0xDBFF;
bool IsHighSurrogate(WCHAR unit);

// The length of the longest start of `count` bytes in `codePage` that ends between two
// characters: a character that a field's width or a name's area cut in two is left out.
size_t WholeCharacters(UINT codePage, const char* bytes, size_t count);

// The text of `count` bytes in `codePage`, in the ANSI code page, into `text` of `size` bytes
// (at least 1), NUL-terminated, of whole characters only, and cut at a character boundary to
// fit. Bytes the code page cannot read and characters the ANSI code page lacks come out as the
// system replaces them. Code page 0 (nothing to convert) copies the bytes as they are, without
// a character that their end cuts in two.
void AnsiText(UINT codePage, const char* bytes, size_t count, char* text, size_t size);

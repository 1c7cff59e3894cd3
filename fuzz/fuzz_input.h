// What one fuzzing input asks for: a table, and optionally the system it is shown on and what
// its owner does to it while it is shown. Every byte string decodes to a run.
//
// An input is a table's bytes, alone or followed by kScriptMarker and a script. A table alone
// is shown as the plain tables of the corpus always were: ANSI code page 1252, no .cpg beside
// it, never changed. A script's bytes, each missing one read as 0:
//   0        the ANSI code page, kAnsiCodePages[byte % count]
//   1        the .cpg beside the table, by byte % 3: 0 none; 1 the name kCodePageNames[byte / 3
//            % count]; 2 raw bytes: the next byte is their count, then they follow
//   then     the owner's changes, one after another to the end, an operation byte (by its value
//            % kOperationCount) and its operands; 16-bit operands are little-endian:
//     append   n (1 byte), n bytes: added at the end of the file
//     grow     n (1 byte), size (2 bytes): n copies of the file's last `size` bytes added, as
//              records are
//     cut      n (2 bytes): the file loses its last n bytes, all of them when it has fewer
//     write    offset (2 bytes), n (1 byte), n bytes: written over the file at the offset (at
//              most its size), past its end when they reach it: the header, the descriptors
//     paint    flags (1 byte): the file as changed so far is written, and the window's cycle
//              runs: a look at the file, a paint, the end of the paint's hold. With bit 0 set the
//              hold lasts past the changes that follow, which a paint then meets under it.
//     look     a look at the file and no paint, as a tick of an idle window; every few such
//              looks read the table
//     remove   the file is deleted by the next paint or look; a later change writes it anew
//     fail     call (1 byte), n (1 byte), error (1 byte): the n-th call from now (n + 1; 1 the
//              next) of the stand-in's function kPlatformFailingCalls[call % (count + 1)], any
//              of them when that is the count, fails with kFailureErrors[error % count]; those
//              before every other change meet the opening at the start
// The script ends after kMaxChanges changes, or with its kMaxCycles-th paint or look, so that
// an input costs a few of the plain table's runs however long its script.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "platform/win32.h"

typedef std::vector<unsigned char> FuzzBytes;

extern const char kScriptMarker[];  // what follows is the script
extern const size_t kScriptMarkerSize;
const size_t kMaxChanges = 32;
const int kMaxCycles = 8;

enum CodePageFileKind
{
    kNoCodePageFile,
    kNamedCodePageFile,
    kRawCodePageFile,
};

enum ChangeKind
{
    kAppend,
    kGrow,
    kCut,
    kWrite,
    kPaint,
    kLook,
    kRemove,
    kFail,
    kOperationCount,
};

struct Change
{
    ChangeKind kind;
    FuzzBytes bytes;    // appended or written
    uint32_t count;     // copies grown, bytes cut, paint flags, the failing call's number
    uint32_t position;  // size of the copied end, offset written at, the failing function
    DWORD error;        // the failure's error
};

struct FuzzCase
{
    FuzzBytes table;
    bool scripted;
    UINT ansiCodePage;
    CodePageFileKind codePageFile;
    std::string codePageFileText;
    std::vector<Change> changes;
};

FuzzCase DecodeFuzzInput(const uint8_t* data, size_t size);

// Applies a change of the file's bytes (append, grow, cut, write) to `file`; nothing for the
// others. The file never grows past `maxSize` bytes.
void ApplyChange(const Change& change, size_t maxSize, FuzzBytes* file);

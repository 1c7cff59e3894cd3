// The Win32 calls that table/ and view/ use. On Windows this is <windows.h>; elsewhere the
// project's own stand-in declares them and implements them with POSIX and a recording canvas,
// so the same code builds and is tested natively.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

typedef int BOOL;
// Fixed at 32 bits, because the long behind DWORD and LONG on Windows is 64 bits wide on 64-bit
// Linux.
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef unsigned char BYTE;
typedef uint16_t WCHAR;  // UTF-16 code unit, as on Windows
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* HANDLE;
typedef void* HWND;
typedef void* HLOCAL;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef void* LPSECURITY_ATTRIBUTES;
// The text calls follow this pointer straight into the canvas, so it must not be null.
typedef struct PlatformCanvas* HDC;

typedef struct
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT;

typedef struct
{
    LONG cx;
    LONG cy;
} SIZE;

typedef struct
{
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmAveCharWidth;
} TEXTMETRICA;

typedef union
{
    int64_t QuadPart;
} LARGE_INTEGER;

typedef struct
{
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME;

typedef struct
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    // High half of a 64-bit size: high 1 with low 0 means 4294967296 bytes.
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
} WIN32_FILE_ATTRIBUTE_DATA;

typedef enum
{
    GetFileExInfoStandard
} GET_FILEEX_INFO_LEVELS;

#define TRUE 1
#define FALSE 0
// All bits set rather than null, so a null check does not catch a failed CreateFileA.
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

#define GENERIC_READ 0x80000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u
#define OPEN_EXISTING 3
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_TYPE_UNKNOWN 0x0000u
#define FILE_TYPE_DISK 0x0001u
#define FILE_TYPE_PIPE 0x0003u
#define PAGE_READONLY 0x02u
#define PAGE_READWRITE 0x04u
#define PAGE_EXECUTE_READWRITE 0x40u
#define SEC_COMMIT 0x08000000u
#define FILE_MAP_WRITE 0x0002u
#define FILE_MAP_READ 0x0004u

#define ERROR_SUCCESS 0u
#define ERROR_FILE_NOT_FOUND 2u
#define ERROR_PATH_NOT_FOUND 3u
#define ERROR_TOO_MANY_OPEN_FILES 4u
#define ERROR_ACCESS_DENIED 5u
#define ERROR_INVALID_HANDLE 6u
#define ERROR_NOT_ENOUGH_MEMORY 8u
#define ERROR_GEN_FAILURE 31u
#define ERROR_SHARING_VIOLATION 32u
#define ERROR_LOCK_VIOLATION 33u
#define ERROR_INVALID_PARAMETER 87u
#define ERROR_INSUFFICIENT_BUFFER 122u
#define ERROR_ALREADY_EXISTS 183u
#define ERROR_FILENAME_EXCED_RANGE 206u
#define ERROR_FILE_INVALID 1006u

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100u
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u
#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
// The sublanguage sits above the ten bits of the primary language: neutral with default gives
// 0x0400.
#define MAKELANGID(primary, sub) ((((DWORD)(sub)) << 10) | (DWORD)(primary))

#define MB_OK 0x00000000u
#define MB_ICONINFORMATION 0x00000040u
#define IDOK 1

// The conversions resolve this to the current ANSI code page, but IsValidCodePage refuses it.
#define CP_ACP 0u
#define CP_UTF8 65001u

#define LOGPIXELSX 88
#define LOGPIXELSY 90

#define ETO_OPAQUE 0x0002u

#define NULLREGION 1
#define SIMPLEREGION 2

HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flags, HANDLE templateFile);
BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);
DWORD GetFileType(HANDLE file);
BOOL GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS level, LPVOID information);
HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protection,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCSTR name);
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, size_t length);
BOOL UnmapViewOfFile(LPCVOID view);
BOOL CloseHandle(HANDLE object);

DWORD GetLastError(void);
void SetLastError(DWORD code);
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                     void* arguments);
HLOCAL LocalFree(HLOCAL memory);

// Half the denominator is added to the magnitude before dividing: 5 * 1 / 2 becomes (5 + 1) / 2 =
// 3, and -5 gives -3.
int MulDiv(int number, int numerator, int denominator);

UINT GetACP(void);
BOOL IsValidCodePage(UINT codePage);
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte);
// A count of -1 takes the text up to and including its NUL. A wideSize of 0 only measures; a
// buffer too small gets nothing written, and the call returns 0 with ERROR_INSUFFICIENT_BUFFER.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR bytes, int count, WCHAR* wide, int wideSize);
// Needs an explicit count, as any negative one fails with ERROR_INVALID_PARAMETER.
// UnitsWhoseAnsiTextFits relies on size 0 returning the bytes needed without writing.
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* wide, int count, LPSTR bytes, int size,
                        LPCSTR defaultChar, BOOL* usedDefault);

// Returns IDOK at once, without waiting for a user.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
// The box is recorded only when ETO_OPAQUE is set and box is not null; otherwise a zero rectangle
// is.
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* box, LPCSTR text, UINT length,
                 const int* dx);
// Multiplies length by one fixed character width and never reads the text.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size);
// Without a clip the edges are half the int range, so right minus left is 2147483647 and still
// fits an int.
int GetClipBox(HDC dc, RECT* box);
// Descent is a quarter of the height rounded down and ascent the rest, so they add up to it: 18
// gives 4 and 14.
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
int GetDeviceCaps(HDC dc, int index);
#endif

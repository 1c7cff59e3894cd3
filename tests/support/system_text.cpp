// The system's own text for an error code, as the program's boxes show it.
#include "tests/support/message_boxes.h"

std::string SystemText(DWORD code)
{
    char* text = nullptr;
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM, nullptr,
        code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), (LPSTR)&text, 0, nullptr);
    std::string result = length != 0 && text != nullptr ? std::string(text) : std::string();
    LocalFree(text);
    return result;
}

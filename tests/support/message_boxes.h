// The message boxes a piece of code shows, caught and answered with OK so no test waits.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

struct ShownBox
{
    std::string caption;
    std::string text;
    unsigned style;  // MB_ flags as far as the box shows them: buttons and icon
    bool owned;      // the box had an owner window
};

// Catches every box shown on this thread while it lives.
class MessageBoxCatcher
{
public:
    MessageBoxCatcher();
    ~MessageBoxCatcher();
    std::vector<ShownBox> Boxes() const;

private:
    MessageBoxCatcher(const MessageBoxCatcher&);
    MessageBoxCatcher& operator=(const MessageBoxCatcher&);
};

// What the system says for `code`, as a box that reports that error shows it; empty when the
// system has no text for it.
std::string SystemText(DWORD code);

// The message boxes a piece of code shows, caught and answered with OK so no test waits.
#pragma once

#include <string>
#include <vector>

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

#include "platform/native_probe.h"
#include "tests/support/message_boxes.h"

MessageBoxCatcher::MessageBoxCatcher()
{
    PlatformClearMessageBoxes();
}

MessageBoxCatcher::~MessageBoxCatcher()
{
    PlatformClearMessageBoxes();
}

std::vector<ShownBox> MessageBoxCatcher::Boxes() const
{
    std::vector<ShownBox> boxes;
    for (const PlatformMessageBox& box : PlatformMessageBoxes())
        boxes.push_back(ShownBox{box.caption, box.text, box.style, box.owner != nullptr});
    return boxes;
}

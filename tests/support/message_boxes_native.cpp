// Each catcher remembers where its boxes begin in the stand-in's record, so that the record
// can outlive it until the test ends, for the report of a failed test.
#include <algorithm>
#include <utility>

#include "platform/native_probe.h"
#include "tests/support/message_boxes.h"
#include "tests/support/shown_boxes_native.h"

bool g_keepShownBoxes = false;

namespace
{
// A live catcher and the index of the first box it catches.
typedef std::pair<const MessageBoxCatcher*, size_t> CatcherStart;

std::vector<CatcherStart>& Catchers()
{
    static std::vector<CatcherStart> catchers;
    return catchers;
}

std::vector<CatcherStart>::iterator Find(const MessageBoxCatcher* catcher)
{
    return std::find_if(Catchers().begin(), Catchers().end(),
                        [catcher](const CatcherStart& entry) { return entry.first == catcher; });
}
}  // namespace

MessageBoxCatcher::MessageBoxCatcher()
{
    Catchers().push_back(std::make_pair(this, PlatformMessageBoxes().size()));
}

MessageBoxCatcher::~MessageBoxCatcher()
{
    Catchers().erase(Find(this));
    // Without a report to keep them for, boxes are forgotten as soon as no one catches them, so
    // that a long run does not pile them up.
    if (Catchers().empty() && !g_keepShownBoxes)
        PlatformClearMessageBoxes();
}

std::vector<ShownBox> MessageBoxCatcher::Boxes() const
{
    const std::vector<PlatformMessageBox>& shown = PlatformMessageBoxes();
    size_t first = std::min(Find(this)->second, shown.size());
    std::vector<ShownBox> boxes;
    for (size_t i = first; i < shown.size(); ++i)
        boxes.push_back(ShownBox{shown[i].caption, shown[i].text, shown[i].style, shown[i].owner != nullptr});
    return boxes;
}

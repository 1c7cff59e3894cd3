/*
 * A Win32 event created unsignalled carries the notification: Notify sets it and nothing resets
 * it, so a wait begun later returns at once.
 */
#include "tests/support/gtest_notification_windows.h"

#include <windows.h>

namespace testing
{
namespace internal
{
Notification::Notification() : m_event(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

Notification::~Notification()
{
    if (m_event != nullptr)
        CloseHandle(m_event);
}

void Notification::Notify()
{
    SetEvent(m_event);
}

void Notification::WaitForNotification()
{
    WaitForSingleObject(m_event, INFINITE);
}
}  // namespace internal
}  // namespace testing

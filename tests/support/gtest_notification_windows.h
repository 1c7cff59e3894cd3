// GoogleTest's Notification, on a Win32 event. GoogleTest builds its own on std::mutex, which
// gcc 12's win32 thread model does not have; with GTEST_HAS_NOTIFICATION_ set it takes this
// one, which every compile of GoogleTest and of the tests includes first.
#pragma once

namespace testing
{
namespace internal
{
class Notification
{
public:
    Notification();
    ~Notification();

    // Lets every thread waiting in WaitForNotification go on, and those that come later.
    void Notify();
    void WaitForNotification();

private:
    Notification(const Notification&);
    Notification& operator=(const Notification&);

    void* m_event;  // a manual-reset event, set once notified
};
}  // namespace internal
}  // namespace testing

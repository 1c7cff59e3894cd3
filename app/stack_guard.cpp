// The program's own runtime of the stack canary (-fstack-protector-strong), in place of
// libssp's. Protected functions compare __stack_chk_guard on return and call __stack_chk_fail
// when it changed. libssp draws the guard with CryptAcquireContextA and CryptGenRandom, and the
// context alone loads the RSA provider, crypt32 and bcrypt and reads their registry keys: under
// Wine about 8 ms of a start of about 160 (docs/performance.md). RtlGenRandom, the generator
// that provider itself calls, gives the same bytes without one. Defining both symbols here
// keeps libssp's object out of the program's link; the tests, which do not link this file,
// keep libssp's.
#include <windows.h>
// After windows.h, which it needs.
#include <ntsecapi.h>

extern "C"
{
    // Set once at start-up, by the constructor below, before any protected function runs.
    void* __stack_chk_guard = nullptr;

    // A smashed stack ends the process at once, as libssp's check does; its message would go
    // to a console, which the program has none of.
    __attribute__((noreturn)) void __stack_chk_fail(void)
    {
        __builtin_trap();
    }
}

namespace
{
// Runs from the runtime's start-up, before WinMain, as libssp's does. Not protected itself:
// its own check would read the guard it changes.
__attribute__((constructor, no_stack_protector)) void SetUpStackGuard()
{
    if (RtlGenRandom(&__stack_chk_guard, sizeof __stack_chk_guard) && __stack_chk_guard != nullptr)
        return;
    // libssp's fallback: a terminator canary, whose zero, newline and 0xFF bytes end the
    // string copies that would write over it.
    unsigned char* bytes = (unsigned char*)&__stack_chk_guard;
    bytes[0] = 0;
    bytes[sizeof __stack_chk_guard - 2] = '\n';
    bytes[sizeof __stack_chk_guard - 1] = 0xFF;
}
}  // namespace

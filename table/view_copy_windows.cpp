// On Windows a read of a lost page raises EXCEPTION_IN_PAGE_ERROR (Wine raises
// EXCEPTION_ACCESS_VIOLATION). The copy is a small leaf routine of our own whose only read of
// the view is one known instruction; a vectored handler that sees a fault at exactly that
// instruction, on an address inside the range being copied, resumes the routine at its
// failure exit. Every other fault is left to the system, and a copy that does not fault
// costs no more than a byte loop.
#include "table/view_copy.h"

#include <stdint.h>
#include <windows.h>

extern "C"
{
    // int CopyBytesOrFault(void* to, const void* from, size_t count): 1, or 0 through CopyBytesFault.
    int CopyBytesOrFault(void* to, const void* from, size_t count);
    extern const char CopyBytesRead[];   // the one instruction that reads `from`
    extern const char CopyBytesFault[];  // returns 0; entered only from the handler
}

#if defined(__x86_64__)
// Microsoft x64 convention: rcx = to, rdx = from, r8 = count. Only volatile registers, no
// stack: resuming at the failure exit needs nothing restored.
asm(R"(
    .text
    .globl CopyBytesOrFault, CopyBytesRead, CopyBytesFault
CopyBytesOrFault:
    test %r8, %r8
    jz 2f
1:
CopyBytesRead:
    movzbl (%rdx), %eax
    movb %al, (%rcx)
    inc %rdx
    inc %rcx
    dec %r8
    jnz 1b
2:
    mov $1, %eax
    ret
CopyBytesFault:
    xor %eax, %eax
    ret
)");
#define INSTRUCTION_POINTER Rip
#elif defined(__i386__)
// cdecl: to, from and count on the stack. The end of the source is kept in count's own
// argument slot, which belongs to the callee, so again nothing needs restoring.
asm(R"(
    .text
    .globl _CopyBytesOrFault, _CopyBytesRead, _CopyBytesFault
_CopyBytesOrFault:
    movl 4(%esp), %ecx
    movl 8(%esp), %edx
    movl 12(%esp), %eax
    addl %edx, %eax
    movl %eax, 12(%esp)
1:
    cmpl 12(%esp), %edx
    jae 2f
_CopyBytesRead:
    movzbl (%edx), %eax
    movb %al, (%ecx)
    inc %edx
    inc %ecx
    jmp 1b
2:
    mov $1, %eax
    ret
_CopyBytesFault:
    xor %eax, %eax
    ret
)");
#define INSTRUCTION_POINTER Eip
#else
#error "CopyFromView has a copy routine for x86-64 and x86 only"
#endif

namespace
{
const int kFaultAddressParameter = 1;  // ExceptionInformation[1]: the address read

// The range of the copy under way; the program reads its table on one thread.
uintptr_t g_copyFrom;
uintptr_t g_copyEnd;
// Installed at the first copy for the life of the process; outside a copy it lets every fault
// pass. A plain global, not a function-local static: compilers guard the first run of such a
// static's initialiser with primitives that Windows XP lacks.
PVOID g_handler;

LONG CALLBACK ResumeAfterLostPage(EXCEPTION_POINTERS* exception)
{
    const EXCEPTION_RECORD* record = exception->ExceptionRecord;
    if (record->ExceptionCode != EXCEPTION_IN_PAGE_ERROR &&
        record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION)
        return EXCEPTION_CONTINUE_SEARCH;
    if (record->NumberParameters <= (DWORD)kFaultAddressParameter)
        return EXCEPTION_CONTINUE_SEARCH;
    uintptr_t address = (uintptr_t)record->ExceptionInformation[kFaultAddressParameter];
    CONTEXT* context = exception->ContextRecord;
    if ((uintptr_t)context->INSTRUCTION_POINTER != (uintptr_t)CopyBytesRead || address < g_copyFrom ||
        address >= g_copyEnd)
        return EXCEPTION_CONTINUE_SEARCH;
    context->INSTRUCTION_POINTER = (uintptr_t)CopyBytesFault;
    return EXCEPTION_CONTINUE_EXECUTION;
}
}  // namespace

int CopyFromView(void* to, const void* from, size_t count)
{
    if (g_handler == nullptr)
        g_handler = AddVectoredExceptionHandler(1, ResumeAfterLostPage);
    if (g_handler == nullptr)
        return 0;
    g_copyFrom = (uintptr_t)from;
    g_copyEnd = g_copyFrom + count;
    int copied = CopyBytesOrFault(to, from, count);
    g_copyFrom = 0;
    g_copyEnd = 0;
    return copied;
}

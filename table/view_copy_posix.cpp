// Off Windows the kernel does the guarded copy: process_vm_readv on the process itself reads
// through the page tables and answers EFAULT for a page past the end of a shortened file,
// where a plain read would raise SIGBUS. Where a sandbox forbids the call, the bytes are copied
// plainly: the caller has already bounded them by the file's present size.
#include <errno.h>
#include <string.h>
#include <sys/uio.h>
#include <unistd.h>

#include "table/view_copy.h"

int CopyFromView(void* to, const void* from, size_t count)
{
    if (count == 0)
        return 1;
    struct iovec local = {to, count};
    struct iovec remote = {const_cast<void*>(from), count};
    if (process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == (ssize_t)count)
        return 1;
    if (errno != ENOSYS && errno != EPERM)
        return 0;
    memcpy(to, from, count);
    return 1;
}

// Copying bytes out of a mapped file view without faulting when the file loses pages under it:
// a file cut short by another program, or a network share that drops its connection.
#pragma once

#include <stddef.h>

// Copies `count` bytes from `from`, inside a mapped view, to `to`: 1 when every byte was read,
// 0 when a page of them could not be read (then `to` holds an unspecified part of them).
int CopyFromView(void* to, const void* from, size_t count);

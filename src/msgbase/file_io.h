// The size of an open file and the Squish record lock.
#pragma once

#include <cstdint>

// The file's size, or -1 when it cannot be found out.
int64_t FileSize(int fd);
// A write lock on byte 0, retried for up to waitMilliseconds while another process holds it.
bool LockByteZero(int fd, int waitMilliseconds);
void UnlockByteZero(int fd);

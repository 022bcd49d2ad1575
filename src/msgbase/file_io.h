// Checked positioned reads and writes and the Squish record lock: every short or failed transfer
// is reported, never ignored.
#pragma once

#include <cstddef>
#include <cstdint>

bool ReadExactAt(int fd, uint64_t offset, void* buffer, size_t size);
bool WriteAllAt(int fd, uint64_t offset, const void* data, size_t size);
// The file's size, or -1 when it cannot be found out.
int64_t FileSize(int fd);
// A write lock on byte 0, retried for up to waitMilliseconds while another process holds it.
bool LockByteZero(int fd, int waitMilliseconds);
void UnlockByteZero(int fd);

// Checked positioned reads and writes: every short or failed transfer is reported, never ignored.
#pragma once

#include <cstddef>
#include <cstdint>

// Both repeat a transfer cut short or interrupted until all bytes moved; false on an error or at
// the end of the file.
bool ReadExactAt(int fd, uint64_t offset, void* buffer, size_t size);
// Reads until size bytes or the end of the file; the count read, or -1 on an error.
int64_t ReadUpToAt(int fd, uint64_t offset, void* buffer, size_t size);
bool WriteAllAt(int fd, uint64_t offset, const void* data, size_t size);

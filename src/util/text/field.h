// Fixed-capacity text fields. The program's records keep their texts in fields of a fixed number of
// characters; a longer value is cut to the capacity, never written past it, and assigning never
// allocates, so records can be filled once per time-file line at no cost.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

// Copies n bytes, n at most Most (at most 32), by two overlapping moves of a fixed size: short of
// a call to memcpy, as the fields of a record are filled for every line of a time file and shown
// after every call. Most leaves out the moves that could never be taken.
template <size_t Most = 32>
[[gnu::always_inline]] inline void CopyShort(char* to, const char* from, size_t n) {
  static_assert(Most <= 32, "two moves of sixteen at the most");
  if (Most >= 16 && n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (Most >= 8 && n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (Most >= 4 && n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n != 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// Whether n bytes, n at most 32, are the same at a and b; compared the same way.
[[gnu::always_inline]] inline bool EqualShort(const char* a, const char* b, size_t n) {
  if (n >= 16) return std::memcmp(a, b, 16) == 0 && std::memcmp(a + n - 16, b + n - 16, 16) == 0;
  if (n >= 8) return std::memcmp(a, b, 8) == 0 && std::memcmp(a + n - 8, b + n - 8, 8) == 0;
  if (n >= 4) return std::memcmp(a, b, 4) == 0 && std::memcmp(a + n - 4, b + n - 4, 4) == 0;
  return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
}

template <size_t Capacity>
struct Field {
  char text[Capacity + 1] = {};
  unsigned char length = 0;
  static_assert(Capacity < 256, "length is kept in one byte");

  static constexpr size_t capacity() { return Capacity; }

  Field() = default;
  Field(std::string_view value) { assign(value); }  // NOLINT: fields are filled from texts

  void assign(std::string_view value) {
    length = static_cast<unsigned char>(value.size() < Capacity ? value.size() : Capacity);
    // An empty view may have no data at all, which memcpy must not be given.
    if constexpr (Capacity <= 32) CopyShort<Capacity>(text, value.data(), length);
    else if (length != 0) std::memcpy(text, value.data(), length);
    text[length] = '\0';
  }
  Field& operator=(std::string_view value) {
    assign(value);
    return *this;
  }
  // Appends as much of value as still fits.
  void append(std::string_view value) {
    size_t room = Capacity - length;
    size_t n = value.size() < room ? value.size() : room;
    if constexpr (Capacity <= 32) CopyShort<Capacity>(text + length, value.data(), n);
    else if (n != 0) std::memcpy(text + length, value.data(), n);
    length = static_cast<unsigned char>(length + n);
    text[length] = '\0';
  }
  void clear() { assign({}); }

  std::string_view view() const { return {text, length}; }
  std::string str() const { return std::string(view()); }
  const char* c_str() const { return text; }
  size_t size() const { return length; }
  bool empty() const { return length == 0; }
  operator std::string_view() const { return view(); }  // NOLINT
};

template <size_t A, size_t B>
bool operator==(const Field<A>& a, const Field<B>& b) {
  return a == b.view();
}
template <size_t A>
bool operator==(const Field<A>& a, std::string_view b) {
  if constexpr (A <= 32) return a.size() == b.size() && EqualShort(a.text, b.data(), b.size());
  else return a.view() == b;
}

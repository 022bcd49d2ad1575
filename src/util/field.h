// Fixed-capacity text fields. The program's records keep their texts in fields of a fixed number of
// characters; a longer value is cut to the capacity, never written past it, and assigning never
// allocates, so records can be filled once per time-file line at no cost.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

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
    if (length != 0) std::memcpy(text, value.data(), length);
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
    if (n != 0) std::memcpy(text + length, value.data(), n);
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
  return a.view() == b.view();
}
template <size_t A>
bool operator==(const Field<A>& a, std::string_view b) {
  return a.view() == b;
}

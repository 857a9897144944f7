#pragma once
// A grid's columns named by key, column 0 first, so that the dialog and its
// tests address a cell by what it holds, not by where it stands today.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kova {

// The column of `key`; std::out_of_range for a key no column has (at compile
// time, a constant that names no column does not compile).
template <std::size_t N>
constexpr int KeyedCol(const std::array<const char*, N>& keys, std::string_view key) {
    for (std::size_t i = 0; i < N; ++i)
        if (key == keys[i]) return static_cast<int>(i);
    throw std::out_of_range("no column " + std::string(key));
}

}  // namespace kova

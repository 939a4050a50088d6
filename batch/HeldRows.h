#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace tarnel::batch {

// The rows written and not yet passed to the output: a block of bytes appended to a dozen times a
// row, mostly a few bytes at a time. std::string's append calls the C library's memcpy for each
// piece, which costs more than the piece; short pieces are copied here in a few moves instead.
class THeldRows {
public:
    std::size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    const char* Data() const { return m_bytes.get(); }
    // Takes back what was appended after the first `size` bytes.
    void Truncate(std::size_t size) { m_size = size < m_size ? size : m_size; }
    void Clear() { m_size = 0; }

    void Append(char c) {
        Reserve(1);
        m_bytes[m_size++] = c;
    }

    // Inlined wherever a row appends, where the length is often known: a call cost more than most
    // of the pieces' copies.
    [[gnu::always_inline]] void Append(std::string_view bytes) {
        const std::size_t n = bytes.size();
        Reserve(n);
        char* const to = m_bytes.get() + m_size;
        const char* const from = bytes.data();
        // Two moves that may overlap cover any length between their size and twice it.
        if (n > 16 && n <= 32) {
            Move<std::array<char, 16>>(to, from);
            Move<std::array<char, 16>>(to + n - 16, from + n - 16);
        } else if (n >= 8 && n <= 16) {
            Move<std::uint64_t>(to, from);
            Move<std::uint64_t>(to + n - 8, from + n - 8);
        } else if (n >= 4 && n < 8) {
            Move<std::uint32_t>(to, from);
            Move<std::uint32_t>(to + n - 4, from + n - 4);
        } else if (n > 32) {
            std::memcpy(to, from, n);
        } else {
            for (std::size_t k = 0; k < n; ++k) {
                to[k] = from[k];
            }
        }
        m_size += n;
    }

private:
    template <class Word> static void Move(char* to, const char* from) {
        Word word;
        std::memcpy(&word, from, sizeof word);
        std::memcpy(to, &word, sizeof word);
    }

    void Reserve(std::size_t more) {
        if (m_capacity - m_size < more) [[unlikely]] {
            Grow(more);
        }
    }

    // Out of line, so that the test before it stays inline in every append.
    [[gnu::noinline]] void Grow(std::size_t more) {
        std::size_t capacity = m_capacity == 0 ? std::size_t{1} << 17 : m_capacity * 2;
        while (capacity - m_size < more) {
            capacity *= 2;
        }
        std::unique_ptr<char[]> bytes(new char[capacity]);
        if (m_size != 0) {
            std::memcpy(bytes.get(), m_bytes.get(), m_size);
        }
        m_bytes = std::move(bytes);
        m_capacity = capacity;
    }

    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace tarnel::batch

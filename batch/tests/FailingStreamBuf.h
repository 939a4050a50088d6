#pragma once

#include <algorithm>
#include <cerrno>
#include <ios>
#include <streambuf>
#include <string>
#include <system_error>

namespace tarnel::batch {

// Serves `data` in small chunks and then fails as a file stream does on a read error (EIO):
// underflow throws std::ios_base::failure once `failAt` bytes have been read. Counts what was read.
class TFailingStreamBuf : public std::streambuf {
public:
    TFailingStreamBuf(std::string data, std::size_t failAt) : m_data(std::move(data)), m_failAt(failAt) {}

    std::size_t Consumed() const { return m_served - static_cast<std::size_t>(egptr() - gptr()); }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        if (m_served >= m_failAt) {
            throw std::ios_base::failure("read error", std::error_code(EIO, std::generic_category()));
        }
        if (m_served >= m_data.size()) {
            return traits_type::eof();
        }
        constexpr std::size_t kChunk = 4096;
        const std::size_t size = std::min({kChunk, m_data.size() - m_served, m_failAt - m_served});
        char* begin = m_data.data() + m_served;
        setg(begin, begin, begin + size);
        m_served += size;
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string m_data;
    std::size_t m_failAt;
    std::size_t m_served = 0;
};

} // namespace tarnel::batch

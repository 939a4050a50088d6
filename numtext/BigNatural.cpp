/*
 * Does exact whole-number arithmetic of any length by carrying 128-bit intermediate results from
 * one 64-bit limb to the next. Numbers are built from digits or powers, changed in place by
 * multiplying, adding, shifting and dividing, then read back as bits or decimal text. The top limb
 * is never zero and zero has no limbs; comparison, bit length and the zero test depend on that, so
 * operations that can leave high zero limbs end with Trim. Division by one limb also serves
 * decimal output and the short case of long division.
 */
#include "BigNatural.h"

#include <algorithm>
#include <bit>

namespace tarnel::detail {

namespace {

// The largest power of ten that fits in 64 bits, so one limb can carry 19 decimal digits at a
// time.
constexpr std::uint64_t kTenTo19 = 10'000'000'000'000'000'000u;

} // namespace

TBigNatural::TBigNatural(std::uint64_t value) {
    if (value != 0) {
        m_limbs.push_back(value);
    }
}

TBigNatural TBigNatural::FromDecimal(std::string_view digits) {
    TBigNatural n;
    std::size_t k = 0;
    while (k < digits.size()) {
        // At 19 digits both value and scale still fit in 64 bits. A text of 23 digits takes two
        // rounds: the first 19, then a multiply by 10^4 and an add of the last four. Leading zeros
        // leave no limbs behind.
        const std::size_t chunk = std::min<std::size_t>(19, digits.size() - k);
        std::uint64_t value = 0;
        std::uint64_t scale = 1;
        for (std::size_t i = 0; i < chunk; ++i) {
            value = value * 10 + static_cast<std::uint64_t>(digits[k + i] - '0');
            scale *= 10;
        }
        n.MultiplySmall(scale);
        n.AddSmall(value);
        k += chunk;
    }
    return n;
}

namespace {

// base^exponent, multiplied in by the largest power of base that one limb holds (`chunk` =
// base^chunkExponent), then the rest.
TBigNatural Power(std::uint64_t base, std::uint64_t chunk, std::uint64_t chunkExponent,
                  std::uint64_t exponent) {
    TBigNatural n(1);
    for (; exponent >= chunkExponent; exponent -= chunkExponent) {
        n.MultiplySmall(chunk);
    }
    // What is left is below chunkExponent, so rest stays below chunk and cannot overflow. 10^40 is
    // two multiplies by 10^19, then one by 10^2.
    std::uint64_t rest = 1;
    for (; exponent > 0; --exponent) {
        rest *= base;
    }
    n.MultiplySmall(rest);
    return n;
}

} // namespace

TBigNatural TBigNatural::PowerOfTen(std::uint64_t exponent) {
    return Power(10, kTenTo19, 19, exponent);
}

TBigNatural TBigNatural::PowerOfFive(std::uint64_t exponent) {
    return Power(5, 7'450'580'596'923'828'125u, 27, exponent); // 5^27
}

std::uint64_t TBigNatural::BitLength() const {
    if (m_limbs.empty()) {
        return 0;
    }
    // The zero bits above the top set bit are taken off: limbs {0, 1} give 128 - 63 = 65.
    return 64 * m_limbs.size() - static_cast<std::uint64_t>(std::countl_zero(m_limbs.back()));
}

TUint128 TBigNatural::Bits(std::uint64_t from) const {
    const auto limb = [this](std::size_t index) {
        return index < m_limbs.size() ? m_limbs[index] : std::uint64_t{0};
    };
    const auto index = static_cast<std::size_t>(from / 64);
    const int shift = static_cast<int>(from % 64);
    const std::uint64_t l0 = limb(index), l1 = limb(index + 1), l2 = limb(index + 2);
    // A shift by 64 is undefined, so a start on a limb boundary is answered apart. From bit 70,
    // index is 1 and shift is 6, and the result draws on limbs 1 to 3, those past the end counting
    // as zero.
    if (shift == 0) {
        return {l1, l0};
    }
    return {(l1 >> shift) | (l2 << (64 - shift)), (l0 >> shift) | (l1 << (64 - shift))};
}

bool TBigNatural::AnyBitBelow(std::uint64_t bit) const {
    // Capped at the limb count, so a bit above the number's length tests the whole number. For bit
    // 70, limb 0 is tested whole and then the low 6 bits of limb 1.
    const auto whole = static_cast<std::size_t>(std::min<std::uint64_t>(bit / 64, m_limbs.size()));
    for (std::size_t k = 0; k < whole; ++k) {
        if (m_limbs[k] != 0) {
            return true;
        }
    }
    const int rest = static_cast<int>(bit % 64);
    return whole < m_limbs.size() && rest != 0 && (m_limbs[whole] & ((std::uint64_t{1} << rest) - 1)) != 0;
}

void TBigNatural::MultiplySmall(std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : m_limbs) {
        // The largest product plus the largest carry is (2^64 - 1) x 2^64, so the sum cannot
        // overflow 128 bits.
        const TUint128 p = Multiply64(limb, factor) + TUint128{0, carry};
        limb = p.Lo;
        carry = p.Hi;
    }
    if (carry != 0) {
        m_limbs.push_back(carry);
    }
    Trim();
}

void TBigNatural::AddSmall(std::uint64_t addend) {
    for (std::uint64_t& limb : m_limbs) {
        limb += addend;
        // A sum below the addend has wrapped, and a carry of 1 goes on to the next limb. Otherwise
        // the addition is over.
        if (limb >= addend) {
            return;
        }
        addend = 1;
    }
    // Reached with a carry out of the top limb, or with the addend itself when the number was
    // zero.
    if (addend != 0) {
        m_limbs.push_back(addend);
    }
}

std::uint64_t TBigNatural::DivideSmall(std::uint64_t divisor) {
    // Each step divides by the divisor shifted to its top bit, through one reciprocal; the
    // remainder is kept shifted too.
    const int s = std::countl_zero(divisor);
    const std::uint64_t d = divisor << s;
    const std::uint64_t reciprocal = Reciprocal64(d);
    std::uint64_t remainder = 0;
    for (auto limb = m_limbs.rbegin(); limb != m_limbs.rend(); ++limb) {
        // The kept remainder is a multiple of 2^s, so its low s bits are free for the top bits of
        // this limb, and high stays below d, as a one-limb quotient needs. With s = 0 the shift
        // would be by 64, which is undefined.
        const std::uint64_t high = s == 0 ? remainder : remainder | (*limb >> (64 - s));
        const TQuotient64 q = DivideByReciprocal(high, *limb << s, d, reciprocal);
        *limb = q.Quotient;
        remainder = q.Remainder;
    }
    Trim();
    return remainder >> s;
}

void TBigNatural::Multiply(const TBigNatural& factor) {
    // The product is built apart because the limbs of both operands are read until the end; the
    // factor may even be this same number.
    std::vector<std::uint64_t> product(m_limbs.size() + factor.m_limbs.size(), 0);
    for (std::size_t i = 0; i < m_limbs.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < factor.m_limbs.size(); ++j) {
            const TUint128 p =
                Multiply64(m_limbs[i], factor.m_limbs[j]) + TUint128{0, product[i + j]} + TUint128{0, carry};
            product[i + j] = p.Lo;
            carry = p.Hi;
        }
        // Earlier rows reached only the limb below this one, so the carry is stored, not added.
        product[i + factor.m_limbs.size()] = carry;
    }
    m_limbs = std::move(product);
    Trim();
}

void TBigNatural::ShiftLeft(std::uint64_t bits) {
    // Zero must stay without limbs; the insertion below would give it zero ones.
    if (m_limbs.empty()) {
        return;
    }
    const int shift = static_cast<int>(bits % 64);
    if (shift != 0) {
        std::uint64_t carry = 0;
        for (std::uint64_t& limb : m_limbs) {
            const std::uint64_t next = limb >> (64 - shift);
            limb = (limb << shift) | carry;
            carry = next;
        }
        if (carry != 0) {
            m_limbs.push_back(carry);
        }
    }
    // Whole limbs go in last, so the carry loop has fewer to pass. A shift by 70 moves the bits by
    // 6, then puts one zero limb at the bottom.
    m_limbs.insert(m_limbs.begin(), static_cast<std::size_t>(bits / 64), 0);
}

void TBigNatural::Subtract(const TBigNatural& b) {
    std::uint64_t borrow = 0;
    for (std::size_t k = 0; k < m_limbs.size(); ++k) {
        const std::uint64_t sub = k < b.m_limbs.size() ? b.m_limbs[k] : 0;
        const std::uint64_t before = m_limbs[k];
        m_limbs[k] = before - sub - borrow;
        borrow = (before < sub || (before == sub && borrow != 0)) ? 1 : 0;
    }
    Trim();
}

TUint128 TBigNatural::DivideWithRemainder(const TBigNatural& divisor) {
    // The quotient is zero and this number is already the remainder.
    if (*this < divisor) {
        return {};
    }
    const std::size_t n = divisor.m_limbs.size();
    if (n == 1) {
        TBigNatural quotient = *this;
        *this = TBigNatural(quotient.DivideSmall(divisor.m_limbs[0]));
        return quotient.Bits(0);
    }
    // Knuth's algorithm D (TAOCP 4.3.1): a 64-bit quotient digit at a time, each estimated from the
    // top limbs and corrected at most twice. Both operands are first shifted so that the divisor's
    // top bit is set, which is what keeps the estimate within two of the digit.
    const int shift = std::countl_zero(divisor.m_limbs.back());
    TBigNatural normalised = divisor;
    normalised.ShiftLeft(static_cast<std::uint64_t>(shift));
    const std::vector<std::uint64_t>& v = normalised.m_limbs;
    ShiftLeft(static_cast<std::uint64_t>(shift));
    std::vector<std::uint64_t>& u = m_limbs;
    const std::size_t m = u.size() - n;
    // The extra top limb makes u[j + n] exist for the first digit, at j = m.
    u.push_back(0);
    // With the quotient below 2^128, m is at most 2, and the digit at j = 2 is then zero. The slot
    // is there for the loop, and the result leaves it out.
    std::uint64_t digits[3] = {}; // the quotient is below 2^128
    const std::uint64_t reciprocal = Reciprocal64(v[n - 1]);
    for (std::size_t j = m + 1; j-- > 0;) {
        std::uint64_t estimate = 0;
        std::uint64_t rest = 0;
        bool restOverflows = false;
        // The quotient of the top two limbs by v[n - 1] would not fit in 64 bits here, so the
        // largest digit is tried. The top limbs are then equal, and the rest comes to u[j + n - 1]
        // + v[n - 1].
        if (u[j + n] >= v[n - 1]) {
            estimate = ~std::uint64_t{0};
            rest = u[j + n - 1] + v[n - 1];
            restOverflows = rest < v[n - 1];
        } else {
            const TQuotient64 q = DivideByReciprocal(u[j + n], u[j + n - 1], v[n - 1], reciprocal);
            estimate = q.Quotient;
            rest = q.Remainder;
        }
        // The second limb of the divisor, present since n is at least 2, shows an estimate that is
        // too large. Once rest passes 2^64, no product of two limbs can exceed the right side, so
        // the test stops.
        while (!restOverflows && Multiply64(estimate, v[n - 2]) > TUint128{rest, u[j + n - 2]}) {
            --estimate;
            rest += v[n - 1];
            restOverflows = rest < v[n - 1];
        }
        // u[j .. j+n] -= estimate * v
        std::uint64_t carry = 0;
        std::uint64_t borrow = 0;
        // The pass at i = n has no divisor limb and takes the last carry and borrow from the top
        // limb.
        for (std::size_t i = 0; i <= n; ++i) {
            const TUint128 p = i < n ? Multiply64(estimate, v[i]) + TUint128{0, carry} : TUint128{0, carry};
            carry = p.Hi;
            const std::uint64_t before = u[i + j];
            u[i + j] = before - p.Lo - borrow;
            borrow = (before < p.Lo || before - p.Lo < borrow) ? 1 : 0;
        }
        if (borrow != 0) { // the estimate was one too large: add the divisor back
            --estimate;
            std::uint64_t sumCarry = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const TUint128 s = TUint128{0, u[i + j]} + TUint128{0, v[i]} + TUint128{0, sumCarry};
                u[i + j] = s.Lo;
                sumCarry = s.Hi;
            }
            // The subtraction wrapped this limb below zero; the carry wraps it back, and the
            // borrow is cancelled.
            u[j + n] += sumCarry;
        }
        if (j < 3) {
            digits[j] = estimate;
        }
    }
    Trim();
    // The remainder, shifted back.
    if (shift != 0) {
        // Going upward, each limb takes its high bits from the next one before that is shifted.
        for (std::size_t k = 0; k < u.size(); ++k) {
            const std::uint64_t high = k + 1 < u.size() ? u[k + 1] : 0;
            u[k] = (u[k] >> shift) | (high << (64 - shift));
        }
        Trim();
    }
    return {digits[1], digits[0]};
}

std::string TBigNatural::Decimal() const {
    if (m_limbs.empty()) {
        return "0";
    }
    TBigNatural rest = *this;
    std::vector<std::uint64_t> chunks; // base 10^19, least significant first
    while (!rest.IsZero()) {
        chunks.push_back(rest.DivideSmall(kTenTo19));
    }
    std::string text = std::to_string(chunks.back());
    for (auto chunk = chunks.rbegin() + 1; chunk != chunks.rend(); ++chunk) {
        const std::string digits = std::to_string(*chunk);
        // Chunks after the first need their leading zeros: 10^19 + 5 is held as 5 and 1, and
        // prints as "1", eighteen zeros and "5".
        text.append(19 - digits.size(), '0').append(digits);
    }
    return text;
}

std::strong_ordering operator<=>(const TBigNatural& a, const TBigNatural& b) {
    // More limbs means a larger number only because the top limb is never zero. At equal length
    // the highest limb that differs decides.
    if (a.m_limbs.size() != b.m_limbs.size()) {
        return a.m_limbs.size() <=> b.m_limbs.size();
    }
    for (std::size_t k = a.m_limbs.size(); k-- > 0;) {
        if (a.m_limbs[k] != b.m_limbs[k]) {
            return a.m_limbs[k] <=> b.m_limbs[k];
        }
    }
    return std::strong_ordering::equal;
}

void TBigNatural::Trim() {
    while (!m_limbs.empty() && m_limbs.back() == 0) {
        m_limbs.pop_back();
    }
}

} // namespace tarnel::detail

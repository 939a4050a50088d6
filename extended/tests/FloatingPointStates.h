#pragma once

// The states of the floating-point unit a host program may leave set when it calls in: each
// rounding mode, the x87 unit at 53- or 24-bit precision, SSE's flush-to-zero and
// denormals-are-zero, and the invalid, division-by-zero and overflow traps unmasked. The figures
// must be the same bits under every one of them.

#include <cfenv>
#include <functional>
#include <string>
#include <vector>

#if defined(__GLIBC__) && (defined(__i386__) || defined(__x86_64__))
#include <fpu_control.h>
#include <xmmintrin.h>
#define TARNEL_X86_GLIBC 1
#endif

namespace tarnel::test {

struct TFloatingPointState {
    std::string Name;
    std::function<void()> Set;
    std::function<void()> Restore;
};

inline std::vector<TFloatingPointState> FloatingPointStates() {
    std::vector<TFloatingPointState> states;
    for (const auto& rounding : {std::pair{FE_UPWARD, "upward"}, std::pair{FE_DOWNWARD, "downward"},
                                 std::pair{FE_TOWARDZERO, "toward zero"}}) {
        const int mode = rounding.first;
        states.push_back({rounding.second, [mode] { std::fesetround(mode); },
                          [] {
                              std::fesetround(FE_TONEAREST);
                          }});
    }
#ifdef TARNEL_X86_GLIBC
    for (const auto& control :
         {std::pair{_FPU_DOUBLE, "x87 53-bit precision"}, std::pair{_FPU_SINGLE, "x87 24-bit precision"}}) {
        const fpu_control_t precision = control.first;
        states.push_back({control.second,
                          [precision] {
                              fpu_control_t word = 0;
                              _FPU_GETCW(word);
                              word = (word & ~_FPU_EXTENDED) | precision;
                              _FPU_SETCW(word);
                          },
                          [] {
                              fpu_control_t word = 0;
                              _FPU_GETCW(word);
                              word = (word & ~_FPU_EXTENDED) | _FPU_EXTENDED;
                              _FPU_SETCW(word);
                          }});
    }
    states.push_back({"flush to zero, denormals are zero", [] { _mm_setcsr(_mm_getcsr() | 0x8040); },
                      [] {
                          _mm_setcsr(_mm_getcsr() & ~0x8040u);
                      }});
    states.push_back({"invalid, division by zero and overflow trapped",
                      [] {
                          std::feclearexcept(FE_ALL_EXCEPT);
                          feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
                      },
                      [] {
                          fedisableexcept(FE_ALL_EXCEPT);
                          std::feclearexcept(FE_ALL_EXCEPT);
                      }});
#endif
    return states;
}

} // namespace tarnel::test

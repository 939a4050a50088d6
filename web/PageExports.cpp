// The functions the page's script calls through the WebAssembly module. Texts come in as UTF-8 and
// go out as UTF-8 JSON, valid until the next call.
#include "numtext/Utf16Text.h"
#include "web/PageCalculator.h"

#include <emscripten/emscripten.h>

#include <string>

namespace {

tarnel::web::TPageCalculator& Calculator() {
    static tarnel::web::TPageCalculator calculator;
    return calculator;
}

const char* Answer(std::string text) {
    static std::string answer;
    answer = std::move(text);
    return answer.c_str();
}

char16_t Separator(int separator) {
    return separator == ',' ? u',' : u'.';
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tarnel_calculate(const char* length, const char* width, const char* height,
                                                  const char* netMass, int storageTerm, int stackCount,
                                                  const char* rejectedStackCount, int boardType,
                                                  int separator) {
    using tarnel::ToUtf16;
    const tarnel::web::TPageEntries entries{ToUtf16(length),
                                            ToUtf16(width),
                                            ToUtf16(height),
                                            ToUtf16(netMass),
                                            storageTerm,
                                            stackCount,
                                            ToUtf16(rejectedStackCount),
                                            boardType};
    return Answer(Calculator().Calculate(entries, Separator(separator)));
}

EMSCRIPTEN_KEEPALIVE const char* tarnel_shown_results(int separator) {
    return Answer(Calculator().ShownResults(Separator(separator)));
}

EMSCRIPTEN_KEEPALIVE const char* tarnel_describe(int inputsChangedSince, int separator, const char* date) {
    return Answer(
        Calculator().Describe(inputsChangedSince != 0, Separator(separator), tarnel::ToUtf16(date)));
}

EMSCRIPTEN_KEEPALIVE const char* tarnel_read_box(const char* text, int separator, int intoEntry) {
    return Answer(tarnel::web::ReadPastedBox(tarnel::ToUtf16(text), Separator(separator),
                                             intoEntry != 0 ? tarnel::web::TPasteTarget::Entry
                                                            : tarnel::web::TPasteTarget::Form));
}

EMSCRIPTEN_KEEPALIVE int tarnel_read_stack_count(const char* text) {
    return tarnel::web::ReadStackCount(tarnel::ToUtf16(text));
}

EMSCRIPTEN_KEEPALIVE const char* tarnel_form_texts() {
    return Answer(tarnel::web::FormTextsJson());
}

} // extern "C"

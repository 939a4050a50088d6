// The functions the page's script calls through the WebAssembly module. Texts come in as UTF-8
// bytes and their count (a C string would end at a NUL the user typed, and "4␀0␀0" would read as
// 4) and go out as UTF-8 JSON, valid until the next call.
#include "PageCalculator.h"
#include "Utf16Text.h"

#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

namespace {

// Made on the first call and kept for the life of the module, so the edits of separate calls add
// up in one session. It starts with the full stop until tarnel_set_separator changes it.
tarnel::web::TPageCalculator& Calculator() {
    static tarnel::web::TPageCalculator calculator(u'.');
    return calculator;
}

// A count of zero or less gives an empty text without reading the bytes.
std::u16string Text(const char* bytes, int count) {
    return tarnel::ToUtf16(std::string_view(bytes, count > 0 ? static_cast<std::size_t>(count) : 0));
}

// The static string owns the answer after the function returns; a pointer into the parameter would
// dangle at once. The next answer replaces it, so the caller has to copy the text out first.
const char* Answer(std::string text) {
    static std::string answer;
    answer = std::move(text);
    return answer.c_str();
}

} // namespace

extern "C" {

// C linkage keeps this plain name and EMSCRIPTEN_KEEPALIVE stops the linker from dropping a
// function that no C++ code calls; the same goes for those below.
EMSCRIPTEN_KEEPALIVE const char* tarnel_view() {
    return Answer(Calculator().View());
}

EMSCRIPTEN_KEEPALIVE const char* tarnel_set_entry(int entry, const char* text, int count) {
    return Answer(Calculator().SetEntry(entry, Text(text, count)));
}

EMSCRIPTEN_KEEPALIVE const char* tarnel_set_storage_term(int term) {
    return Answer(Calculator().SetStorageTerm(term));
}

EMSCRIPTEN_KEEPALIVE const char* tarnel_set_board_type(int type) {
    return Answer(Calculator().SetBoardType(type));
}

EMSCRIPTEN_KEEPALIVE const char* tarnel_set_stack_count_text(const char* text, int count) {
    return Answer(Calculator().SetStackCountText(Text(text, count)));
}

EMSCRIPTEN_KEEPALIVE const char* tarnel_finish_stack_count_edit() {
    return Answer(Calculator().FinishStackCountEdit());
}

EMSCRIPTEN_KEEPALIVE const char* tarnel_step_stack_count(int steps) {
    return Answer(Calculator().StepStackCount(steps));
}

EMSCRIPTEN_KEEPALIVE const char* tarnel_set_separator(int separator) {
    // Any code but the comma's, 0 included, sets the full stop.
    return Answer(Calculator().SetDecimalSeparator(separator == ',' ? u',' : u'.'));
}

EMSCRIPTEN_KEEPALIVE const char* tarnel_set_pallet_entry(int entry, const char* text, int count) {
    return Answer(Calculator().SetPalletEntry(entry, Text(text, count)));
}

EMSCRIPTEN_KEEPALIVE const char* tarnel_set_pallet_choice(int choice) {
    return Answer(Calculator().SetPalletChoice(choice));
}

EMSCRIPTEN_KEEPALIVE const char* tarnel_set_stack_from_pallet(int fromPallet) {
    return Answer(Calculator().SetStackFromPallet(fromPallet != 0));
}

EMSCRIPTEN_KEEPALIVE const char* tarnel_set_name(const char* text, int count) {
    return Answer(Calculator().SetName(Text(text, count)));
}

EMSCRIPTEN_KEEPALIVE const char* tarnel_calculate() {
    return Answer(Calculator().Calculate());
}

EMSCRIPTEN_KEEPALIVE const char* tarnel_paste(const char* text, int count, int intoEntry) {
    return Answer(Calculator().Paste(Text(text, count), intoEntry != 0));
}

EMSCRIPTEN_KEEPALIVE const char* tarnel_describe(const char* date) {
    // The date comes without a count, so it must end with a NUL. Its UTF-16 copy is a temporary
    // that lasts until Describe has returned.
    return Answer(Calculator().Describe(tarnel::ToUtf16(date)));
}

EMSCRIPTEN_KEEPALIVE const char* tarnel_link_number(const char* text, int count) {
    return Answer(Calculator().LinkNumber(Text(text, count)));
}

} // extern "C"

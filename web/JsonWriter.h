#pragma once

#include <string>
#include <string_view>

namespace tarnel::web {

// Just enough JSON for the page's answers: objects, arrays, strings (UTF-16 in, UTF-8 out),
// numbers and booleans, written in order. The page reads them with JSON.parse.
class TJsonWriter {
public:
    TJsonWriter& BeginObject();
    TJsonWriter& EndObject();
    TJsonWriter& BeginArray();
    TJsonWriter& EndArray();
    // The key of the next member of an object.
    TJsonWriter& Key(std::string_view key);
    TJsonWriter& String(std::u16string_view text);
    TJsonWriter& Utf8String(std::string_view text);
    TJsonWriter& Integer(long long value);
    TJsonWriter& Boolean(bool value);
    TJsonWriter& Null();
    // A value written as JSON already, such as another answer.
    TJsonWriter& Json(std::string_view json);

    const std::string& Text() const { return m_text; }

private:
    void Separate();

    std::string m_text;
    bool m_first = true; // no value yet in the innermost object or array
};

} // namespace tarnel::web

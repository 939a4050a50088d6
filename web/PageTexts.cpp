// Writes the form's texts as JSON for the page's build to put into the page, so that the form is
// labelled from its first paint, before the calculator's module has compiled.
#include "PageCalculator.h"

#include <cstdio>
#include <string>

int main() {
    // One line: its end is what writes it out under node.
    const std::string texts = tarnel::web::FormTextsJson() + '\n';
    return std::fwrite(texts.data(), 1, texts.size(), stdout) == texts.size() ? 0 : 1;
}

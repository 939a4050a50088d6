cmake_minimum_required(VERSION 3.25)
# Puts the style, the page's script, the form's texts (the JSON that TEXTS_TOOL writes) and the
# module's script into the page, so that one file holds everything and the browser requests nothing.
file(READ ${PAGE_DIR}/tarnel.html page)
file(READ ${PAGE_DIR}/page.css style)
file(READ ${PAGE_DIR}/page.js script)
file(READ ${MODULE} module)
execute_process(COMMAND ${TEXTS_TOOL} OUTPUT_VARIABLE texts OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
# The title the browser shows before any script runs, and the words without JavaScript: the form's.
string(JSON title GET "${texts}" title)
string(REPLACE "@TITLE@" "${title}" page "${page}")
# The sources' comments and indentation are for their readers, not for the browser: whole-line
# comments and the spaces that start a line go (no template or string in them spans lines).
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" script "${script}")
string(REGEX REPLACE "\n[ \t]+" "\n" script "${script}")
string(REGEX REPLACE "/\\*[^*]*\\*+([^/*][^*]*\\*+)*/" "" style "${style}")
string(REGEX REPLACE "\n[ \t]+" "\n" style "${style}")
# A closing tag inside a script or a style would end it early.
string(REPLACE "</style" "<\\/style" style "${style}")
string(REPLACE "</script" "<\\/script" script "${script}")
string(REPLACE "</script" "<\\/script" module "${module}")
string(REPLACE "</" "<\\/" texts "${texts}")
string(REPLACE "/*STYLE*/" "${style}" page "${page}")
string(REPLACE "/*TEXTS*/" "${texts}" page "${page}")
string(REPLACE "/*MODULE*/" "${module}" page "${page}")
string(REPLACE "/*SCRIPT*/" "${script}" page "${page}")
file(WRITE ${OUTPUT} "${page}")

#pragma once

#include <QLibrary>
#include <QString>

namespace tarnel::window {

// The function `symbol` of the program's module `name` (beside the program, as in the build tree and
// each test's folder, or where it is installed), once the module's `versionSymbol` says it speaks
// `version`; the module is loaded on first use and kept. Null, with `failure` saying why, when it
// cannot be loaded or is of another version, so that a stale module is never called.
QFunctionPointer ModuleFunction(const QString& name, const char* versionSymbol, int version,
                                const char* symbol, QString& failure);

} // namespace tarnel::window

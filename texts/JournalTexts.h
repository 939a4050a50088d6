#pragma once

#include "Concat.h"

#include <string>
#include <string_view>

// What the journal says of itself and why it could not do what was asked, in the window's words.
// A cause is a clause naming the file or its folder, put after what was not done ("Расчёт не
// записан в журнал: нет места на диске с папкой …").
namespace tarnel::texts {

inline std::u16string JournalNewer(std::u16string_view file, std::u16string_view format,
                                   std::u16string_view known) {
    return Concat({u"журнал ", file, u" записан более новой версией tarnel (формат ", format,
                   u", эта версия читает форматы до ", known, u")"});
}
inline std::u16string JournalLink(std::u16string_view file) {
    return Concat({u"файл журнала ", file, u" — символическая ссылка, по ней журнал не пишется"});
}
inline std::u16string JournalDamaged(std::u16string_view file) {
    return Concat({u"файл ", file, u" повреждён или не является журналом"});
}
// Of a journal and of any file written (an export, a sheet).
inline std::u16string DiskFullIn(std::u16string_view folder) {
    return Concat({u"нет места на диске с папкой ", folder});
}
inline std::u16string JournalQuota(std::u16string_view folder) {
    return Concat({u"исчерпана дисковая квота для папки ", folder});
}
inline std::u16string JournalReadOnlyDisk(std::u16string_view folder) {
    return Concat({u"папка ", folder, u" на диске только для чтения"});
}
inline std::u16string JournalNoPermission(std::u16string_view folder) {
    return Concat({u"нет прав на запись в папку ", folder});
}
inline std::u16string JournalDiskError(std::u16string_view folder) {
    return Concat({u"ошибка ввода-вывода диска с папкой ", folder});
}
inline std::u16string JournalBusy(std::u16string_view file) {
    return Concat({u"журнал ", file, u" долго занят другим окном или программой"});
}
inline constexpr std::u16string_view JournalNoMemory = u"не хватило памяти";
// A cause none of these: what failed, then the system's or SQLite's own words.
inline std::u16string JournalNotOpened(std::u16string_view file, std::u16string_view detail) {
    return Concat({u"журнал ", file, u" не открывается (", detail, u")"});
}
inline std::u16string JournalNotRead(std::u16string_view file, std::u16string_view detail) {
    return Concat({u"журнал ", file, u" не читается (", detail, u")"});
}
inline std::u16string JournalNotWritten(std::u16string_view file, std::u16string_view detail) {
    return Concat({u"журнал ", file, u" не записывается (", detail, u")"});
}
inline std::u16string JournalReplacedSinceShown(std::u16string_view file) {
    return Concat({u"журнал ", file, u" заменён другим файлом, пока записи были показаны"});
}
inline std::u16string JournalReplacedSinceMade(std::u16string_view file) {
    return Concat({u"журнал ", file, u" заменён другим файлом после расчёта"});
}
inline constexpr std::u16string_view JournalEntryDeleted = u"запись расчёта удалена из журнала";
inline constexpr std::u16string_view JournalInputsNotNumbers = u"исходные данные записи — не числа";
inline std::u16string JournalNotSetAside(std::u16string_view file, std::u16string_view cause) {
    return Concat({u"повреждённый журнал ", file, u" не удалось заменить новым: ", cause});
}
inline constexpr std::u16string_view JournalNewNotWritten = u"новый журнал не записан";
// A sentence of its own: what the journal did when it found itself damaged.
inline std::u16string JournalSetAside(std::u16string_view file, long long kept, std::u16string_view aside) {
    return Concat({u"Журнал ", file, u" был повреждён: прочитано записей — ", Integer(kept),
                   u", они перенесены в новый журнал на его месте; повреждённый файл сохранён как ", aside,
                   u"."});
}
inline std::u16string JournalFileNotRead(std::u16string_view file, std::u16string_view detail) {
    return Concat({u"файл ", file, u" не читается (", detail, u")"});
}
inline std::u16string JournalFileNotRenamed(std::u16string_view file, std::u16string_view detail) {
    return Concat({u"файл ", file, u" не переименован (", detail, u")"});
}
inline std::u16string JournalFolderNotMade(std::u16string_view folder) {
    return Concat({u"не удалось создать папку ", folder});
}
// A damaged page ended the list: the cause, and how many entries came before it.
inline std::u16string JournalReadUpTo(std::u16string_view cause, long long read) {
    return Concat({cause, u"; прочитано записей: ", Integer(read)});
}

// What was not done, before its cause; each a sentence with its full stop.
inline std::u16string NameNotKeptNotice(std::u16string_view cause) {
    return Concat({u"Изделие не записано в журнал: ", cause, u"."});
}
inline std::u16string JournalNotOpenedMessage(std::u16string_view cause) {
    return Concat({u"Журнал не открыт: ", cause, u"."});
}
inline std::u16string JournalNotShownMessage(std::u16string_view cause) {
    return Concat({u"Журнал не прочитан: ", cause, u"."});
}
inline std::u16string EntriesNotRemovedMessage(std::u16string_view cause) {
    return Concat({u"Записи не удалены из журнала: ", cause, u"."});
}
inline std::u16string OldJournalNotImported(std::u16string_view cause) {
    return Concat({u"Журнал прежней версии не перенесён: ", cause, u"."});
}
inline std::u16string OldJournalImported(long long imported, long long skipped) {
    return Concat({u"Журнал прежней версии перенесён: записей ", Integer(imported),
                   u", пропущено повреждённых строк ", Integer(skipped), u"."});
}
// The journal's dialog: its title (the Журнал расчётов… command's name), buttons, search, export
// and the question before a delete.
inline constexpr std::u16string_view JournalTitle = u"Журнал расчётов";
inline constexpr std::u16string_view JournalSubstitute = u"Подставить";
inline constexpr std::u16string_view JournalRemove = u"Удалить";
inline constexpr std::u16string_view JournalSearchLabel = u"&Найти:";
inline constexpr std::u16string_view JournalSearchHint = u"Поиск по любому тексту записи";
inline constexpr std::u16string_view JournalExport = u"Экспорт…";
inline constexpr std::u16string_view JournalExportShown = u"Все показанные записи…";
inline constexpr std::u16string_view JournalExportSelected = u"Выбранные записи…";
inline constexpr std::u16string_view JournalExportTitle = u"Экспорт журнала";
inline constexpr std::u16string_view JournalExportProgress = u"Экспорт журнала…";
inline constexpr std::u16string_view JournalExportCancel = u"Отмена";
inline constexpr std::u16string_view JournalExportFileName = u"журнал.csv";
inline constexpr std::u16string_view CsvForPeopleFilter = u"CSV для Excel и LibreOffice (*.csv)";
inline constexpr std::u16string_view CsvForBatchFilter = u"CSV для tarnel-batch (*.csv)";
inline constexpr std::u16string_view WorkbookFilter = u"Книга Excel (*.xlsx)";
inline constexpr std::u16string_view NothingFound = u"Ничего не найдено.";
// Beside the search while its first entries are looked for, and while those found are counted.
inline constexpr std::u16string_view Searching = u"Поиск…";
inline constexpr std::u16string_view Counting = u"Подсчёт…";
// A count of entries: "Найдено 3 записи.", "Удалить из журнала 3 записи?", the word by the count.
inline constexpr std::u16string_view EntryOne = u"запись";
inline constexpr std::u16string_view EntryFew = u"записи";
inline constexpr std::u16string_view EntryMany = u"записей";
inline std::u16string FoundWords(long long count, std::u16string_view entries) {
    return Concat({u"Найдено ", Integer(count), u" ", entries, u"."});
}
inline std::u16string RemoveQuestion(long long count, std::u16string_view entries) {
    return Concat({u"Удалить из журнала ", Integer(count), u" ", entries, u"?"});
}

} // namespace tarnel::texts

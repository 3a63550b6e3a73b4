#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace reader {

class MainWindow;

// The reader's small settings files: search options, start module, option flag and search history.
class SettingsFiles {
public:
    explicit SettingsFiles(MainWindow& w) : w_(w) {}

    static constexpr const char* searchOptionsFile = "\\rcontrolmt.ini";
    static constexpr const char* startModuleFile = "\\loginsys.ini";

    // The search options file: range, location, fields and the index suggestions, one line each.
    static constexpr int optionLines = 4;

    // Reads the search options file and applies its lines.
    void datalistviewhow();
    // Rewrites one of the lines (0 to 3) with a value.
    void setdatalistviewhow(int line, int value);
    // The option flag file: the check box's state as one digit.
    void writeOptionFlag();
    // Reads the option flag file into the check box; throws when it cannot be read.
    void readOptionFlag();
    // The start-module file's index, when it holds a whole number from 1 to 7; throws when it cannot be read.
    std::optional<int> readStartModule() const;
    // The search box's list, written at exit.
    void writeSearchHistory();
    // Puts the saved searches back into the search box's list.
    void readSearchHistory();

    // Pure parts, tested directly.
    static QString applyRange(const QString& line) { return line == "1" ? "a" : "s"; }
    static QString applyLocation(const QString& line) { return line == "0" ? "v" : "n"; }
    static QString applyFields(const QString& line) { return line == "0" ? "m" : "a"; }
    static bool applySuggestions(const QString& line) { return line.trimmed() != "0"; }
    // The first value of a file as a whole number, the way a numeric read takes it.
    static std::optional<int> firstNumber(const QString& text);
    static QByteArray historyBytes(const QStringList& items);

    // Deletes what a kill between writing and renaming left of the files the reader rewrites (the
    // reader runs alone, so none of them is being written).
    static void removeStaleTemporaries();

private:
    MainWindow& w_;
};

} // namespace reader

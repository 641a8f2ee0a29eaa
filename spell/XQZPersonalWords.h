#pragma once
// The user's personal word list: words the user taught the checker, kept in a
// plain UTF-8 file with one word per line (the personal dictionary format of
// the hunspell command line, `hunspell -p FILE`).
//
// A line is a word ("Zanzibar"), a word that takes the affixes of a
// dictionary word ("Zanzibar/Tanzania"), or a forbidden word ("*teh"). Empty
// lines are ignored; CR LF line ends and a leading byte-order mark are read.
// Forbidden words are kept in the file but not applied: the engine offers no
// way to take a word out of a dictionary.
//
// The file is never written with less than it holds: an addition reads the
// file as it is on disk now (another program may have added to it), appends
// the new word, and writes the whole beside the old one before it replaces
// it, holding a lock file (FILE.lock) meanwhile against other programs that
// share the list. A file that cannot be read, or is not UTF-8 text, is left
// untouched.

#include "framework/XQZExport.h"
#include "framework/XQZExceptions.h"

#include <QString>
#include <QStringList>

// Failures of reading or writing the personal word list; the message names
// the file.
class XQZ_EXPORT EXQZPersonalWords : public Exception
{
public:
    using Exception::Exception;
};

// One entry of the list as the engine takes it.
struct XQZ_EXPORT TXQZPersonalEntry
{
    QString Word;
    QString Example;       // the dictionary word whose affixes it takes; empty for none
    bool Forbidden = false;
};

class XQZ_EXPORT TXQZPersonalWords
{
public:
    // The default file: XQZ/personal.dic in the user's configuration folder.
    static QString DefaultFileName();

    TXQZPersonalWords();
    ~TXQZPersonalWords();

    QString FileName() const { return FFileName; }
    // Takes the list from AFileName. A missing file is an empty list (it is
    // created by the first addition); an empty name keeps words in memory
    // only. A file that cannot be read or is not UTF-8 leaves the list empty,
    // is remembered as unusable (Error) and raises EXQZPersonalWords.
    void Load(const QString &AFileName);

    // The entries in file order.
    const QList<TXQZPersonalEntry> &Entries() const { return FEntries; }
    bool Contains(const QString &AWord) const;
    // Why the file could not be read; empty when it was.
    QString Error() const { return FError; }

    // Appends AWord to the list and to the file. A word that is empty, holds
    // white space or a line break, or starts with the marker of a forbidden
    // word raises EXQZPersonalWords before anything changes. When the file
    // cannot be read or written the word stays in the list (for this
    // session), the file stays as it was, and EXQZPersonalWords is raised.
    void Add(const QString &AWord);

    // The checks and the file format on their own.
    static void CheckWord(const QString &AWord);
    // Raises EXQZPersonalWords naming the file when it exists but cannot be
    // read or is not UTF-8 text; a missing file yields no lines.
    static QStringList ReadLines(const QString &AFileName);
    static TXQZPersonalEntry ParseLine(const QString &ALine);
    // Writes the lines, one per line ending in LF, replacing the file only
    // when the whole was written; creates the folder when missing.
    static void WriteLines(const QString &AFileName, const QStringList &ALines);

private:
    QString FFileName;
    QString FError;
    QList<TXQZPersonalEntry> FEntries;
};

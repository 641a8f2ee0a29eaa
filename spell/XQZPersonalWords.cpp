/*
 * Keeps the user's personal word list in memory and in its file. The static helpers check a word,
 * read a file into its non-blank lines, split one line into an entry, and write lines back through
 * QSaveFile so the old file is replaced only when the new one is complete. Load clears the object,
 * reads and parses every line, and stores the error text when reading fails. Add checks the word,
 * updates the in-memory entries, and then, holding a lock file, reads the file again from disk and
 * appends the word only when no non-forbidden line already holds it.
 */
#include "spell/XQZPersonalWords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

namespace {

// How long an addition waits for another program that saves the same list.
constexpr int LOCK_WAIT_MS = 3000;

// A leading '*' marks a forbidden entry and '/' separates a word from its example, so CheckWord
// refuses any word that would be read back as either.
constexpr QChar FORBIDDEN_MARK = u'*';
constexpr QChar EXAMPLE_MARK = u'/';

// Message builders shared by every read and write failure: the quoted file name first, then the
// reason.
QString CannotRead(const QString &AFileName, const QString &AReason)
{
    return QStringLiteral("Cannot read the personal word list \"%1\": %2").arg(AFileName, AReason);
}

QString CannotWrite(const QString &AFileName, const QString &AReason)
{
    return QStringLiteral("Cannot save the personal word list \"%1\": %2").arg(AFileName, AReason);
}

} // namespace

// ===========================================================================
// The file format

QString TXQZPersonalWords::DefaultFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/XQZ/personal.dic");
}

// Every condition feeds one flag, so one message covers them all: "*teh" fails on the forbidden
// mark, "a/b" on the example mark, "two words" on the space, and a U+0000 or control character on
// the per-character test. Add calls this first, so a refused word changes nothing.
void TXQZPersonalWords::CheckWord(const QString &AWord)
{
    bool bad = AWord.isEmpty() || AWord.startsWith(FORBIDDEN_MARK) || AWord.contains(EXAMPLE_MARK);
    for (const QChar c : AWord)
        bad = bad || c.isSpace() || c.isNull() || c.category() == QChar::Other_Control;
    if (bad)
        throw EXQZPersonalWords(QStringLiteral("\"%1\" cannot be added to the personal word list").arg(AWord));
}

QStringList TXQZPersonalWords::ReadLines(const QString &AFileName)
{
    // No name or no file gives an empty list rather than an error, so a list that was never saved
    // loads empty.
    if (AFileName.isEmpty() || !QFileInfo::exists(AFileName))
        return {};
    QFile file(AFileName);
    if (QFileInfo(AFileName).isDir() || !file.open(QIODevice::ReadOnly))
        throw EXQZPersonalWords(CannotRead(AFileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll can stop partway and still return data; checking the device error catches a read
    // that did not finish.
    if (file.error() != QFileDevice::NoError)
        throw EXQZPersonalWords(CannotRead(AFileName, file.errorString()));
    // A stray code page or a binary file is not taken for words: saving it
    // back as UTF-8 would change what the user keeps there.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // A NUL byte is valid UTF-8, so it is tested separately to keep binary files from being read
    // as words.
    if (decoder.hasError() || bytes.contains('\0'))
        throw EXQZPersonalWords(CannotRead(AFileName, QStringLiteral("it is not UTF-8 text")));
    QStringList lines;
    // Splitting at LF and then dropping one trailing CR reads both LF and CR LF endings. Lines
    // that are blank after trimming are dropped, but kept lines are stored untrimmed; ParseLine
    // trims them.
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    return lines;
}

TXQZPersonalEntry TXQZPersonalWords::ParseLine(const QString &ALine)
{
    TXQZPersonalEntry entry;
    QString line = ALine.trimmed();
    // The mark is tested after trimming, so "  *teh" is forbidden. "*teh/the" gives Word "teh",
    // Example "the" and Forbidden true.
    if (line.startsWith(FORBIDDEN_MARK)) {
        entry.Forbidden = true;
        line.remove(0, 1);
    }
    // Only the first slash splits: "a/b/c" gives Word "a" and Example "b/c".
    const qsizetype slash = line.indexOf(EXAMPLE_MARK);
    entry.Word = slash < 0 ? line : line.left(slash);
    if (slash >= 0)
        entry.Example = line.mid(slash + 1);
    return entry;
}

void TXQZPersonalWords::WriteLines(const QString &AFileName, const QStringList &ALines)
{
    const QFileInfo info(AFileName);
    if (!QDir().mkpath(info.absolutePath()))
        throw EXQZPersonalWords(CannotWrite(AFileName, QStringLiteral("the folder cannot be created")));
    // Every line, the last one included, ends in LF.
    QByteArray bytes;
    for (const QString &line : ALines)
        bytes += line.toUtf8() + '\n';
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EXQZPersonalWords(CannotWrite(AFileName, file.errorString()));
    // When the write is short, commit is never called and the QSaveFile is discarded, so the
    // existing file stays as it was.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw EXQZPersonalWords(CannotWrite(AFileName, file.errorString()));
}

// ===========================================================================
// TXQZPersonalWords

TXQZPersonalWords::TXQZPersonalWords() = default;

TXQZPersonalWords::~TXQZPersonalWords() = default;

void TXQZPersonalWords::Load(const QString &AFileName)
{
    // Everything is reset before reading, so after a failure FEntries is empty while FFileName
    // stays set. A later Add reads the file again, throws again, and so never overwrites a file it
    // could not read.
    FFileName = AFileName;
    FError.clear();
    FEntries.clear();
    QStringList lines;
    try {
        lines = ReadLines(AFileName);
    } catch (const EXQZPersonalWords &e) {
        FError = e.Message();
        throw;
    }
    for (const QString &line : std::as_const(lines))
        FEntries.append(ParseLine(line));
}

bool TXQZPersonalWords::Contains(const QString &AWord) const
{
    // Forbidden entries never count, so a word listed only as "*teh" is not contained.
    // "Zanzibar/Tanzania" does count as containing "Zanzibar".
    for (const TXQZPersonalEntry &e : FEntries)
        if (!e.Forbidden && e.Word == AWord)
            return true;
    return false;
}

void TXQZPersonalWords::Add(const QString &AWord)
{
    CheckWord(AWord);
    // The word goes into memory before any file work and is not added twice. It stays for the
    // session even when saving below fails.
    if (!Contains(AWord))
        FEntries.append(TXQZPersonalEntry{AWord, QString(), false});
    if (FFileName.isEmpty())
        return;
    // Reading and writing are one step for every program that shares the
    // list, so that two additions at once cannot drop one another's word.
    if (!QDir().mkpath(QFileInfo(FFileName).absolutePath()))
        throw EXQZPersonalWords(CannotWrite(FFileName, QStringLiteral("the folder cannot be created")));
    // The lock is released when this object leaves scope: on return, on an early return for a
    // duplicate, and on throw.
    QLockFile lock(FFileName + QStringLiteral(".lock"));
    // LockFailedError means another holder kept the lock for the whole wait; any other error means
    // the lock file itself could not be made.
    if (!lock.tryLock(LOCK_WAIT_MS))
        throw EXQZPersonalWords(CannotWrite(FFileName, lock.error() == QLockFile::LockFailedError
                                                           ? QStringLiteral("another program is saving it")
                                                           : QStringLiteral("its lock file cannot be made")));
    // The file as it is now, so that words another program (or the user in
    // an editor) put there since it was loaded are kept.
    QStringList lines = ReadLines(FFileName);
    // A word already on disk is not written again. Only non-forbidden lines count, so a line
    // "*teh" does not prevent "teh" from being appended.
    for (const QString &line : std::as_const(lines)) {
        const TXQZPersonalEntry e = ParseLine(line);
        if (!e.Forbidden && e.Word == AWord)
            return;
    }
    // The new word is written as a plain line, with no example.
    lines.append(AWord);
    WriteLines(FFileName, lines);
    // A successful save shows the file is usable, so any error left over from Load is cleared.
    FError.clear();
}

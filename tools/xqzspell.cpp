// xqzspell: a command-line spell checker over the component set. It opens
// dictionary packages (.oxt) in a TXQZSpellChecker, switches dictionaries on,
// and lists them, checks text with the word scanning of live spelling, or
// prints suggestions, analyses, stems and hyphenations of a word, and keeps
// a personal word list.

#include "spell/XQZHunspell.h"
#include "spell/XQZSpellChecker.h"
#include "spell/XQZWordScanner.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const char USAGE[] = R"(Usage: xqzspell [--oxt FILE]... [--config FILE] [--dict FULLID]... [--personal FILE] COMMAND [ARG]

Checks spelling with the dictionaries of .oxt dictionary packages.

Options (also accepted after the command):
  --oxt FILE       Add the dictionary package FILE and open it. Repeatable.
  --config FILE    Load the configuration FILE (as saved by save-config) with
                   its package files first; packages given with --oxt are
                   added to it.
  --dict FULLID    Switch on exactly the named dictionaries, all others off.
                   Repeatable. FULLID is the package identifier, "::" and the
                   dictionary name, as `list` prints it. Without --dict the
                   dictionaries of the --oxt packages that the command uses
                   are switched on (check, suggest, analyze and stem: the
                   spelling ones; hyphenate: the hyphenation ones; list,
                   save-config and add: all), in addition to those the
                   configuration switched on.
  --personal FILE  The personal word list FILE: UTF-8, one word per line,
                   as `hunspell -p` reads it. Its words are correct for every
                   dictionary (and offered as suggestions). Without it no
                   personal word list is used.
  --no-suggest     check: leave the suggestions column out.
  -h, --help       Show this text.

Commands:
  list             One line per dictionary, in the checker's order: FULLID,
                   TAB, "spell" or "hyph", TAB, "1" when switched on or "0",
                   TAB, the names of its locales joined by ", ".
  check [FILE]     Check the UTF-8 text of FILE (standard input when FILE is
                   absent or "-"). Every line is split into words as live
                   spelling does it: at spaces, control characters, symbols
                   and emoji, and the punctuation of every script (ASCII
                   [ ] ( ) < > { } ; . , ' " # @ & * ! ^ : - + = / \ ~ ` % | ? $ _,
                   quotes, dashes, no-break spaces, dandas, fullwidth forms
                   ...), except the characters the switched-on dictionaries
                   declare part of words. Words joined by ' - . or their
                   typographic forms that a dictionary knows together
                   ("can't", "O'Neill", "e.g.") are correct; such a run is
                   reported whole. Stretches without a letter are never
                   reported.
                   One line per misspelled word: LINE:COLUMN, TAB, WORD, TAB,
                   its suggestions joined by ", ". LINE and COLUMN count from
                   1; COLUMN counts UTF-16 code units.
  suggest WORD     The suggestions for WORD, one per line.
  analyze WORD     The morphological analyses of WORD, one per line.
  stem WORD        The stems of WORD, one per line.
  hyphenate WORD   The hyphenated forms of WORD, one per line.
  save-config FILE Save the configuration with its package files to FILE.
  add WORD         Append WORD to the --personal FILE (created when missing;
                   a word it holds already is not repeated). Needs no
                   dictionary.

Results merge all switched-on dictionaries of the kind, in the order `list`
shows; a result two dictionaries give appears once.

Exit status: 0 on success (check: no misspelled word), 1 when check found
misspelled words, 2 on an error (a missing or broken package, an unknown
dictionary id, unreadable input, a wrong command line). Errors are reported
as one line on standard error.
)";

// An error to report as one line on standard error; exit status 2.
struct TToolError
{
    QString Message;
};

[[noreturn]] void Fail(const QString &AWhat, const QString &ACause)
{
    throw TToolError{AWhat.isEmpty() ? ACause : AWhat + QStringLiteral(": ") + ACause};
}

// Fail with the message of a failure of the component set, naming AWhat
// unless the message names it already.
[[noreturn]] void FailAbout(const QString &AWhat, const QString &AMessage)
{
    Fail(AMessage.contains(AWhat) ? QString() : AWhat, AMessage);
}

// Standard output, buffered in large blocks. The block is kept between
// flushes: a long report reuses the same memory instead of growing and
// freeing a new one every 64 KB.
class TOutput
{
public:
    static constexpr qsizetype BLOCK = qsizetype(1) << 16;

    TOutput() { FBuffer.reserve(BLOCK + 4096); }
    ~TOutput() { Flush(); }
    void Line(const QString &S)
    {
        FBuffer += S.toUtf8();
        FBuffer += '\n';
        if (FBuffer.size() >= BLOCK)
            Flush();
    }
    void Flush()
    {
        if (!FBuffer.isEmpty())
            std::fwrite(FBuffer.constData(), 1, std::size_t(FBuffer.size()), stdout);
        FBuffer.resize(0); // keeps the capacity
        std::fflush(stdout);
    }

private:
    QByteArray FBuffer;
};

struct TOptions
{
    QStringList Oxts;
    QString Config;
    QStringList Dicts;
    QString Personal;
    bool NoSuggest = false;
    bool Help = false;
    QStringList Positional; // the command and its argument
};

TOptions ParseArguments(const QStringList &AArgs)
{
    TOptions o;
    bool optionsEnded = false;
    for (int i = 1; i < AArgs.size(); ++i) {
        const QString a = AArgs.at(i);
        if (optionsEnded || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            o.Positional.append(a);
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString name = a;
        QString value;
        bool hasValue = false;
        const int eq = a.indexOf(QLatin1Char('='));
        if (a.startsWith(QLatin1String("--")) && eq > 0) {
            name = a.left(eq);
            value = a.mid(eq + 1);
            hasValue = true;
        }
        auto takeValue = [&]() {
            if (hasValue)
                return value;
            if (i + 1 >= AArgs.size())
                Fail(QString(), QStringLiteral("option %1 needs a value (see --help)").arg(name));
            return AArgs.at(++i);
        };
        if (name == QLatin1String("--oxt"))
            o.Oxts.append(takeValue());
        else if (name == QLatin1String("--config")) {
            if (!o.Config.isEmpty())
                Fail(QString(), QStringLiteral("--config may be given once only"));
            o.Config = takeValue();
            if (o.Config.isEmpty())
                Fail(QString(), QStringLiteral("--config needs a file name"));
        } else if (name == QLatin1String("--dict"))
            o.Dicts.append(takeValue());
        else if (name == QLatin1String("--personal")) {
            if (!o.Personal.isEmpty())
                Fail(QString(), QStringLiteral("--personal may be given once only"));
            o.Personal = takeValue();
            if (o.Personal.isEmpty())
                Fail(QString(), QStringLiteral("--personal needs a file name"));
        }
        else if (name == QLatin1String("--no-suggest") && !hasValue)
            o.NoSuggest = true;
        else if ((name == QLatin1String("--help") || name == QLatin1String("-h")) && !hasValue)
            o.Help = true;
        else
            Fail(QString(), QStringLiteral("unknown option %1 (see --help)").arg(a));
    }
    return o;
}

// The message of an exception raised by the component set.
QString MessageOf(const std::exception &E)
{
    if (auto *e = dynamic_cast<const Exception *>(&E))
        return e->Message();
    return QString::fromUtf8(E.what());
}

// Reads UTF-8 text in blocks of whole lines, so that large inputs are never
// held twice in memory. Bytes that are not UTF-8 are refused, naming the
// first line that holds them; a byte-order mark at the start is skipped.
// The raw bytes and the decoded block live in buffers that are reused from
// block to block: reading a large text allocates nothing once the first
// blocks are in.
class TTextReader
{
public:
    explicit TTextReader(const QString &AFileName)
    {
        const bool stdIn = AFileName.isEmpty() || AFileName == QLatin1String("-");
        FWhat = stdIn ? QStringLiteral("standard input") : AFileName;
        bool opened = false;
        if (stdIn) {
            opened = FFile.open(stdin, QIODevice::ReadOnly);
        } else {
            if (QFileInfo(AFileName).isDir())
                Fail(FWhat, QStringLiteral("is a folder, not a text file"));
            FFile.setFileName(AFileName);
            opened = FFile.open(QIODevice::ReadOnly);
        }
        if (!opened)
            Fail(FWhat, QStringLiteral("cannot open: %1").arg(FFile.errorString()));
        FCarry.reserve(2 * CHUNK);
    }

    const QString &What() const { return FWhat; }

    // The next block of whole lines (the last one possibly without its line
    // break); false at the end of the input. ABlock's memory is reused.
    bool NextBlock(QString &ABlock)
    {
        while (!FEnd) {
            const qsizetype had = FCarry.size();
            FCarry.resize(had + CHUNK);
            const qint64 got = FFile.read(FCarry.data() + had, CHUNK);
            if (got < 0)
                Fail(FWhat, QStringLiteral("cannot read: %1").arg(FFile.errorString()));
            FCarry.resize(had + got);
            if (got == 0)
                FEnd = true;
            // A line break never lies inside a UTF-8 sequence, so a block up
            // to the last one decodes on its own.
            const qsizetype cut = FEnd ? FCarry.size() : FCarry.lastIndexOf('\n') + 1;
            if (cut <= 0)
                continue;
            qsizetype from = 0;
            if (FFirst && FCarry.startsWith("\xEF\xBB\xBF"))
                from = 3;
            FFirst = false;
            Decode(QByteArrayView(FCarry.constData() + from, cut - from), ABlock);
            // The rest moves to the front of the same buffer (removing from
            // the front would leave room there that the next read cannot use).
            const qsizetype rest = FCarry.size() - cut;
            std::memmove(FCarry.data(), FCarry.constData() + cut, std::size_t(rest));
            FCarry.resize(rest);
            FLines += int(ABlock.count(QLatin1Char('\n')));
            if (!ABlock.isEmpty())
                return true;
        }
        return false;
    }

private:
    static constexpr qint64 CHUNK = qint64(1) << 16;

    // Decodes ABytes into ABlock, in place of what it held.
    void Decode(QByteArrayView ABytes, QString &ABlock)
    {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        ABlock.resize(decoder.requiredSpace(ABytes.size()));
        const QChar *end = decoder.appendToBuffer(ABlock.data(), ABytes);
        ABlock.resize(end - ABlock.constData());
        if (decoder.hasError()) {
            const qsizetype bad = ABlock.indexOf(QChar::ReplacementCharacter);
            const int line = FLines + int(ABlock.left(bad < 0 ? 0 : bad).count(QLatin1Char('\n'))) + 1;
            Fail(FWhat, QStringLiteral("not UTF-8 text (line %1)").arg(line));
        }
    }

    QFile FFile;
    QString FWhat;
    QByteArray FCarry;
    bool FEnd = false;
    bool FFirst = true;
    int FLines = 0;
};

class TTool
{
public:
    // The checker starts without a personal word list: the user's own is
    // never read (Configure sets the one the command line names).
    explicit TTool(const TOptions &AOptions) : FOptions(AOptions), FChecker(nullptr, QString()) {}

    int Run();

private:
    void Configure();
    TXQZDictFile *OpenPackage(const QString &APath);
    void Activate(TXQZDictionary *ADict);
    void RequireLoaded(TXQZDictKind AKind);
    void RequireArgs(int ACount, const QString &AUsage);

    int List();
    int Check();
    int WordCommand(const QString &ACommand, const QString &AWord);
    int SaveConfig(const QString &AFileName);
    int Add(const QString &AWord);

    const TOptions &FOptions;
    // The kinds of dictionary the command works with: the packages' other
    // dictionaries are not loaded (a hyphenation dictionary costs about as
    // much memory as a third of a spelling one and is no use to check).
    TXQZDictKinds FNeeded{dkSpell, dkHyph};
    TXQZSpellChecker FChecker;
    TOutput FOut;
};

TXQZDictFile *TTool::OpenPackage(const QString &APath)
{
    const QFileInfo info(APath);
    if (!info.exists())
        Fail(APath, QStringLiteral("no such file"));
    if (info.isDir())
        Fail(APath, QStringLiteral("is a folder, not a dictionary package"));
    // A package the configuration lists already is opened, not added twice.
    TXQZDictFile *file = nullptr;
    for (int i = 0; i < FChecker.Files()->Count() && !file; ++i)
        if (QFileInfo(FChecker.Files()->Items(i)->FileName()).canonicalFilePath() == info.canonicalFilePath())
            file = FChecker.Files()->Items(i);
    if (!file) {
        file = FChecker.Files()->Add();
        file->SetFileName(APath);
    }
    try {
        file->SetActive(true);
    } catch (const std::exception &e) {
        FailAbout(APath, MessageOf(e));
    }
    return file;
}

void TTool::Configure()
{
    // First, so that every dictionary switched on below takes the words. The
    // user's own list is not read: the tool answers the same everywhere.
    try {
        FChecker.SetPersonalFileName(FOptions.Personal);
    } catch (const std::exception &e) {
        FailAbout(FOptions.Personal, MessageOf(e));
    }
    if (!FOptions.Config.isEmpty()) {
        const QFileInfo info(FOptions.Config);
        if (!info.exists())
            Fail(FOptions.Config, QStringLiteral("no such file"));
        try {
            FChecker.LoadConfig(FOptions.Config, true);
        } catch (const std::exception &e) {
            FailAbout(FOptions.Config, MessageOf(e));
        }
    }

    QList<TXQZDictFile *> fromOxt;
    for (const QString &path : FOptions.Oxts)
        fromOxt.append(OpenPackage(path));

    if (!FOptions.Dicts.isEmpty()) {
        for (const QString &id : FOptions.Dicts) {
            bool known = false;
            for (TXQZDictionary *d : FChecker.Dictionaries())
                known = known || d->FullId() == id;
            if (!known)
                Fail(QStringLiteral("\"%1\"").arg(id),
                     QStringLiteral("no such dictionary in the open packages (see the list command)"));
        }
        // Exactly the named ones: switched off first, so that a dictionary
        // that fails to load is reported with nothing else changed after it.
        for (TXQZDictionary *d : FChecker.Dictionaries())
            if (!FOptions.Dicts.contains(d->FullId()))
                d->SetActive(false);
        for (TXQZDictionary *d : FChecker.Dictionaries())
            if (FOptions.Dicts.contains(d->FullId()))
                Activate(d);
        return;
    }
    for (TXQZDictionary *d : FChecker.Dictionaries())
        if (fromOxt.contains(d->Source()) && FNeeded.Contains(d->Kind()))
            Activate(d);
}

void TTool::Activate(TXQZDictionary *ADict)
{
    try {
        ADict->SetActive(true);
    } catch (const std::exception &e) {
        Fail(QStringLiteral("\"%1\"").arg(ADict->FullId()), MessageOf(e));
    }
}

void TTool::RequireLoaded(TXQZDictKind AKind)
{
    if (FChecker.Dictionaries(TXQZDictKinds{AKind}, true).isEmpty())
        Fail(QString(), AKind == dkSpell ? QStringLiteral("no spelling dictionary is switched on")
                                         : QStringLiteral("no hyphenation dictionary is switched on"));
}

void TTool::RequireArgs(int ACount, const QString &AUsage)
{
    if (FOptions.Positional.size() - 1 != ACount)
        Fail(QString(), QStringLiteral("usage: xqzspell [OPTIONS] %1 (see --help)").arg(AUsage));
}

int TTool::List()
{
    for (TXQZDictionary *d : FChecker.Dictionaries()) {
        QStringList names;
        for (const TXQZDictLocale &l : d->Locales())
            names.append(l.DisplayName.isEmpty() ? l.Tag : l.DisplayName);
        FOut.Line(QStringLiteral("%1\t%2\t%3\t%4")
                      .arg(d->FullId(), d->Kind() == dkSpell ? QStringLiteral("spell") : QStringLiteral("hyph"),
                           d->Active() ? QStringLiteral("1") : QStringLiteral("0"),
                           names.join(QStringLiteral(", "))));
    }
    return 0;
}

int TTool::Check()
{
    RequireLoaded(dkSpell);
    TTextReader input(FOptions.Positional.value(1));

    // Words are split and checked exactly as live spelling does it.
    const TXQZWordScanner scanner(FChecker.GetWordSeparators(), FChecker.GetWordChars());
    bool found = false;
    int lineNo = 0;
    QString block;
    while (input.NextBlock(block)) {
        int pos = 0;
        const int n = int(block.size());
        while (pos < n) {
            int end = int(block.indexOf(QLatin1Char('\n'), pos));
            if (end < 0)
                end = n;
            int len = end - pos;
            if (len > 0 && block.at(pos + len - 1) == QLatin1Char('\r'))
                --len;
            ++lineNo;
            const QChar *const line = block.constData() + pos;
            scanner.ForEachError(
                line, len,
                [&](const QChar *AWord, int ACount) { return FChecker.Spell(QString::fromRawData(AWord, ACount)); },
                [&](int AStart, int ACount) {
                    found = true;
                    const QString word(line + AStart, ACount);
                    QString out = QStringLiteral("%1:%2\t%3").arg(lineNo).arg(AStart + 1).arg(word);
                    if (!FOptions.NoSuggest)
                        out += QLatin1Char('\t') + FChecker.Suggest(word).join(QStringLiteral(", "));
                    FOut.Line(out);
                });
            pos = end + 1;
        }
    }
    return found ? 1 : 0;
}

int TTool::WordCommand(const QString &ACommand, const QString &AWord)
{
    QStringList result;
    if (ACommand == QLatin1String("hyphenate")) {
        RequireLoaded(dkHyph);
        result = FChecker.Hyphenate(AWord);
    } else {
        RequireLoaded(dkSpell);
        if (ACommand == QLatin1String("suggest"))
            result = FChecker.Suggest(AWord);
        else if (ACommand == QLatin1String("analyze"))
            result = FChecker.Analyze(AWord);
        else
            result = FChecker.Stem(AWord);
    }
    for (const QString &s : result)
        FOut.Line(s);
    return 0;
}

int TTool::SaveConfig(const QString &AFileName)
{
    try {
        FChecker.SaveConfig(AFileName, true);
    } catch (const std::exception &e) {
        FailAbout(AFileName, MessageOf(e));
    }
    return 0;
}

int TTool::Add(const QString &AWord)
{
    try {
        FChecker.AddToDictionary(AWord);
    } catch (const std::exception &e) {
        FailAbout(FOptions.Personal, MessageOf(e));
    }
    return 0;
}

int TTool::Run()
{
    if (FOptions.Positional.isEmpty())
        Fail(QString(), QStringLiteral("no command given (see --help)"));
    const QString command = FOptions.Positional.first();
    static const QStringList COMMANDS{QStringLiteral("list"),    QStringLiteral("check"),
                                      QStringLiteral("suggest"), QStringLiteral("analyze"),
                                      QStringLiteral("stem"),    QStringLiteral("hyphenate"),
                                      QStringLiteral("save-config"), QStringLiteral("add")};
    if (!COMMANDS.contains(command))
        Fail(QString(), QStringLiteral("unknown command \"%1\" (see --help)").arg(command));
    if (command == QLatin1String("check")) {
        if (FOptions.Positional.size() > 2)
            Fail(QString(), QStringLiteral("usage: xqzspell [OPTIONS] check [FILE] (see --help)"));
    } else if (command == QLatin1String("list")) {
        RequireArgs(0, command);
    } else if (command == QLatin1String("save-config")) {
        RequireArgs(1, QStringLiteral("save-config FILE"));
    } else {
        RequireArgs(1, command + QStringLiteral(" WORD"));
        if (FOptions.Positional.at(1).isEmpty())
            Fail(QString(), QStringLiteral("%1 needs a word").arg(command));
    }
    if (command == QLatin1String("add") && FOptions.Personal.isEmpty())
        Fail(QString(), QStringLiteral("add needs the personal word list (--personal FILE)"));
    if (FOptions.NoSuggest && command != QLatin1String("check"))
        Fail(QString(), QStringLiteral("--no-suggest belongs to the check command"));

    if (command == QLatin1String("hyphenate"))
        FNeeded = TXQZDictKinds{dkHyph};
    else if (command != QLatin1String("list") && command != QLatin1String("save-config")
             && command != QLatin1String("add"))
        FNeeded = TXQZDictKinds{dkSpell};
    Configure();
    try {
        if (command == QLatin1String("list"))
            return List();
        if (command == QLatin1String("check"))
            return Check();
        if (command == QLatin1String("save-config"))
            return SaveConfig(FOptions.Positional.at(1));
        if (command == QLatin1String("add"))
            return Add(FOptions.Positional.at(1));
        return WordCommand(command, FOptions.Positional.at(1));
    } catch (const TToolError &) {
        throw;
    } catch (const std::exception &e) {
        Fail(QString(), MessageOf(e));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // No application object: the tool runs no event loop, and the object
    // would cost a megabyte of the tool's memory (its start-up touches much of
    // Qt's and ICU's data). The arguments decode as Qt would decode them.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    try {
        const TOptions options = ParseArguments(arguments);
        if (options.Help) {
            std::fputs(USAGE, stdout);
            return 0;
        }
        TTool tool(options);
        return tool.Run();
    } catch (const TToolError &e) {
        std::fflush(stdout);
        std::fprintf(stderr, "xqzspell: %s\n", e.Message.toUtf8().constData());
        return 2;
    } catch (const std::exception &e) {
        std::fflush(stdout);
        std::fprintf(stderr, "xqzspell: %s\n", MessageOf(e).toUtf8().constData());
        return 2;
    }
}

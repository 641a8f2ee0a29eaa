#pragma once
// The demonstration program's configuration file: the spell checker's
// package files and switched-on dictionaries, loaded at start and written
// when the window closes.
//
// Nothing the file held is lost on the way through a run:
//  - every package that can be opened is opened, also after one that cannot;
//    each failure is collected with the file named, and the entry of a
//    package that failed keeps its place and value in the file;
//  - the "Dictionaries" section is applied whatever happened to the files;
//  - when the configuration was not changed during the run, an existing file
//    is left exactly as it was (also one that could not be read); otherwise
//    the new content is written beside it and replaces it only when whole.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TXQZSpellChecker;

class TXQZDemoConfig
{
public:
    explicit TXQZDemoConfig(TXQZSpellChecker *AChecker);

    // "config.ini" in AAppDir when that folder is writable, else in the
    // user's configuration folder ($XDG_CONFIG_HOME/xqzspell-demo).
    static QString DefaultFileName(const QString &AAppDir);

    // Loads AFileName into the checker when it exists. Never raises: the
    // failures (unreadable file, package or dictionary that cannot be
    // loaded) are in Errors() afterwards.
    void Load(const QString &AFileName);
    const QStringList &Errors() const { return FErrors; }
    QString FileName() const { return FFileName; }

    // The checker's configuration differs from what Load left.
    bool Changed() const;
    // Writes the file unless it exists and nothing changed; raises with the
    // file named when the write fails (the old file then stays as it was).
    void Save();
    // The content Save would write.
    QByteArray Content() const;

private:
    struct TState
    {
        QStringList Files;
        QList<bool> Open;
        QStringList ActiveDicts;
        bool operator==(const TState &A) const
        {
            return Files == A.Files && Open == A.Open && ActiveDicts == A.ActiveDicts;
        }
    };
    // An entry of the file whose package could not be opened.
    struct TKeptFile
    {
        QString Key;   // as written in the file
        QString Value; // as written in the file
    };

    TState State() const;
    void LoadFiles(const class TXQZMemIniFile &AIni);
    void LoadDictionaries(const QStringList &AIds);

    TXQZSpellChecker *FChecker;
    QString FFileName;
    bool FExisted = false;
    TState FLoaded;
    QList<TKeptFile> FKeptFiles;
    QStringList FWantedDicts; // full ids the file switched on
    QStringList FErrors;
};

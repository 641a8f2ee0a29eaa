#pragma once
// The spell checker as a QML type (SpellChecker): the engine's checker with
// its dictionary packages, configuration file and personal word list, in
// properties and invokable functions a QML program sets and calls.
//
// One checker (Default()) is shared by the program: every highlighter that
// names no checker of its own spells with it. A form that wants other
// dictionaries declares its own SpellChecker and gives it to its
// highlighters.

#include "framework/XQZExport.h"

#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

class TXQZSpellChecker;
class TXQZSpellLink;

class XQZ_EXPORT TXQZQuickSpellChecker : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    // A configuration file (the INI form the widgets' programs save): its
    // packages are opened and its dictionaries switched on.
    Q_PROPERTY(QString configFile READ ConfigFile WRITE SetConfigFile NOTIFY configFileChanged)
    // Dictionary packages (.oxt, paths or file: URLs): each is opened and its
    // spelling dictionaries switched on.
    Q_PROPERTY(QStringList packages READ Packages WRITE SetPackages NOTIFY packagesChanged)
    // The personal word list (one word per line); empty: the user's default
    // list. Set before the packages are opened (QML sets it first).
    Q_PROPERTY(QString personalFile READ PersonalFile WRITE SetPersonalFile NOTIFY personalFileChanged)
    Q_PROPERTY(QColor liveSpellColor READ LiveSpellColor WRITE SetLiveSpellColor NOTIFY liveSpellColorChanged)
    // Some spelling dictionary is switched on: the checker can spell.
    Q_PROPERTY(bool active READ Active NOTIFY dictionariesChanged)
    // Every dictionary of the open packages: maps with "id" (the full id
    // setDictionaryActive takes), "name", "kind" ("spell" or "hyph") and
    // "active".
    Q_PROPERTY(QVariantList dictionaries READ Dictionaries NOTIFY dictionariesChanged)
    // What went wrong last (a package that cannot be opened, a file that
    // cannot be read); empty after a success.
    Q_PROPERTY(QString errorString READ ErrorString NOTIFY errorStringChanged)

public:
    explicit TXQZQuickSpellChecker(QObject *AParent = nullptr);
    ~TXQZQuickSpellChecker() override;

    // The checker of the program, made at first use; it lives until the
    // application object goes (nullptr without one, or while it goes).
    static TXQZQuickSpellChecker *Default();

    // The engine's checker.
    TXQZSpellChecker *Checker() const { return FChecker.get(); }

    QString ConfigFile() const { return FConfigFile; }
    void SetConfigFile(const QString &AValue);
    QStringList Packages() const { return FPackages; }
    void SetPackages(const QStringList &AValue);
    QString PersonalFile() const { return FPersonalFile; }
    void SetPersonalFile(const QString &AValue);
    QColor LiveSpellColor() const;
    void SetLiveSpellColor(const QColor &AValue);
    bool Active() const;
    QVariantList Dictionaries() const;
    QString ErrorString() const { return FErrorString; }

    // Opens a package and switches its spelling dictionaries on; false (and
    // errorString says why) when it cannot be opened or holds none.
    Q_INVOKABLE bool openPackage(const QString &AFile);
    // Reads a configuration file; false (errorString says why) on failure.
    Q_INVOKABLE bool loadConfig(const QString &AFile);
    // Writes the configuration (the files and switched-on dictionaries).
    Q_INVOKABLE bool saveConfig(const QString &AFile);
    // Switches a dictionary (its full id, as in dictionaries) on or off.
    Q_INVOKABLE bool setDictionaryActive(const QString &AId, bool AActive);
    Q_INVOKABLE bool spell(const QString &AWord);
    Q_INVOKABLE QStringList suggest(const QString &AWord);
    // The word is correct from now on, and joins the personal word list.
    Q_INVOKABLE bool addToDictionary(const QString &AWord);
    // The word is correct until the checker goes.
    Q_INVOKABLE bool ignoreAll(const QString &AWord);

    // A path as QML hands it: a plain path or a file: URL.
    static QString LocalPath(const QString &APathOrUrl);

    void classBegin() override;
    void componentComplete() override;

signals:
    void configFileChanged();
    void packagesChanged();
    void personalFileChanged();
    void liveSpellColorChanged();
    void dictionariesChanged();
    void errorStringChanged();
    // A failure, as it happened (errorString holds the last one).
    void error(const QString &message);

private:
    class TWatchHost;

    void Apply();
    bool Attempt(const std::function<void()> &AAction);
    void SetError(const QString &AMessage);

    std::unique_ptr<TXQZSpellChecker> FChecker;
    // A link without text that tells this object when the checker changed.
    std::unique_ptr<TXQZSpellLink> FWatch;
    QString FConfigFile;
    QStringList FPackages;
    QString FPersonalFile;
    QString FErrorString;
    bool FConstructing = false;
};

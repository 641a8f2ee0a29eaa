#pragma once
// A hierarchical key store: keys named by paths ("Software\XQZ\Demo", '\' or
// '/' between the parts), each holding named values and subkeys. Value names
// are matched without regard to letter case and listed in the order they were
// first written.
//
// TXQZSettingsKeyStore keeps such a store in an INI file through QSettings;
// CurrentUser() is the per-user store in the user's configuration folder.
// TXQZKeyIniFile presents one key of a store as an INI store: each section is a
// subkey, each entry a string value.

#include "framework/XQZExport.h"
#include "framework/XQZIniStore.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSettings;

class XQZ_EXPORT TXQZKeyStore
{
public:
    virtual ~TXQZKeyStore();

    // True when the key holds values or subkeys.
    virtual bool KeyExists(const QString &AKey) const = 0;
    // Subkey names of the key, sorted.
    virtual QStringList SubKeys(const QString &AKey) const = 0;
    // Value names of the key, in the order they were first written.
    virtual QStringList ValueNames(const QString &AKey) const = 0;
    virtual bool ValueExists(const QString &AKey, const QString &AName) const = 0;
    // The value (a string or a number), or an invalid QVariant when missing.
    virtual QVariant ReadValue(const QString &AKey, const QString &AName) const = 0;
    virtual void WriteValue(const QString &AKey, const QString &AName, const QVariant &AValue) = 0;
    virtual void DeleteValue(const QString &AKey, const QString &AName) = 0;
    // Removes the key with all its values and subkeys.
    virtual void DeleteKey(const QString &AKey) = 0;
    // Writes pending changes to the backing medium; raises when that fails.
    virtual void Flush() = 0;
};

class XQZ_EXPORT TXQZSettingsKeyStore : public TXQZKeyStore
{
public:
    // A store kept in the INI file AFileName (created when first written).
    // Raises when the file exists but cannot be read.
    explicit TXQZSettingsKeyStore(const QString &AFileName);
    ~TXQZSettingsKeyStore() override;

    // The current user's store: XQZ/KeyStore.ini in the user's configuration
    // folder ($XDG_CONFIG_HOME, usually ~/.config).
    static std::unique_ptr<TXQZSettingsKeyStore> CurrentUser();
    static QString CurrentUserFileName();

    QString FileName() const;

    bool KeyExists(const QString &AKey) const override;
    QStringList SubKeys(const QString &AKey) const override;
    QStringList ValueNames(const QString &AKey) const override;
    bool ValueExists(const QString &AKey, const QString &AName) const override;
    QVariant ReadValue(const QString &AKey, const QString &AName) const override;
    void WriteValue(const QString &AKey, const QString &AName, const QVariant &AValue) override;
    void DeleteValue(const QString &AKey, const QString &AName) override;
    void DeleteKey(const QString &AKey) override;
    void Flush() override;

private:
    // Stored name of an existing value matching AName in any letter case, or
    // an empty string.
    QString FindStoredName(const QString &AGroup, const QString &AName) const;
    QStringList StoredOrder(const QString &AGroup) const;

    std::unique_ptr<QSettings> FSettings;
};

// One key of a key store as an INI store. Entries written go to the store at
// once; UpdateFile flushes the store.
class XQZ_EXPORT TXQZKeyIniFile : public TXQZCustomIniFile
{
public:
    TXQZKeyIniFile(TXQZKeyStore &AStore, const QString &AKey);
    ~TXQZKeyIniFile() override;

    QString ReadString(const QString &ASection, const QString &AKey,
                       const QString &ADefault) const override;
    void WriteString(const QString &ASection, const QString &AKey, const QString &AValue) override;
    // A value stored as a number is taken as that number.
    int ReadInteger(const QString &ASection, const QString &AKey, int ADefault) const override;
    QStringList ReadSection(const QString &ASection) const override;
    QStringList ReadSections() const override;
    bool ValueExists(const QString &ASection, const QString &AKey) const override;
    void EraseSection(const QString &ASection) override;
    void DeleteKey(const QString &ASection, const QString &AKey) override;
    void UpdateFile() override;

private:
    QString SubKey(const QString &ASection) const;

    TXQZKeyStore &FStore;
    QString FKey;
};

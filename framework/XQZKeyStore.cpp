/*
 * Keeps a hierarchical key store in an INI file through QSettings and presents one of its keys as
 * an INI store. Key paths become QSettings group paths through GroupOf, and value names are
 * percent-encoded so each stays one name inside its group. Every group also holds a hidden list of
 * encoded names in first-written order, which WriteValue and DeleteValue keep up to date and
 * ValueNames reads. TXQZKeyIniFile turns each section into the subkey FKey\Section and forwards
 * each call to the store at once, so its UpdateFile only flushes.
 */
#include "framework/XQZKeyStore.h"

#include "framework/XQZExceptions.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// QSettings takes '/' and '\' in a name as group separators, so value names
// carry those two and '%' percent-encoded. An empty name is stored as "%",
// which no encoded name can be; neither can ORDER_NAME, the value that keeps
// the order in which the key's values were first written.
const QString ORDER_NAME = QStringLiteral("%order");

// Example: "a/b%" becomes "a%2Fb%25". Because '%' is encoded too, a non-empty name can never
// encode to "%" or to "%order".
QString EncodeName(const QString &AName)
{
    if (AName.isEmpty())
        return QStringLiteral("%");
    QString r;
    r.reserve(AName.size());
    for (QChar c : AName) {
        switch (c.unicode()) {
        case '%': r += QLatin1String("%25"); break;
        case '/': r += QLatin1String("%2F"); break;
        case '\\': r += QLatin1String("%5C"); break;
        default: r += c;
        }
    }
    return r;
}

// Accepts the codes in either letter case ("%2f" gives '/'); any other '%' sequence is kept as it
// stands.
QString DecodeName(const QString &AStored)
{
    if (AStored == QLatin1String("%"))
        return QString();
    QString r;
    r.reserve(AStored.size());
    for (int i = 0; i < AStored.size(); ++i) {
        if (AStored.at(i) == QLatin1Char('%') && i + 2 < AStored.size()) {
            const QString code = AStored.mid(i + 1, 2).toUpper();
            if (code == QLatin1String("25")) { r += QLatin1Char('%'); i += 2; continue; }
            if (code == QLatin1String("2F")) { r += QLatin1Char('/'); i += 2; continue; }
            if (code == QLatin1String("5C")) { r += QLatin1Char('\\'); i += 2; continue; }
        }
        r += AStored.at(i);
    }
    return r;
}

// The group path of a key path: its non-empty parts joined by '/'.
QString GroupOf(const QString &AKey)
{
    // Example: "Software\XQZ//Demo\" gives "Software/XQZ/Demo"; an empty path or one of separators
    // alone gives "", the root group.
    QStringList parts;
    QString part;
    for (QChar c : AKey) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\')) {
            if (!part.isEmpty())
                parts.append(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.isEmpty())
        parts.append(part);
    return parts.join(QLatin1Char('/'));
}

QString Join(const QString &AGroup, const QString &AStoredName)
{
    // In the root group the stored name alone is the full QSettings key.
    return AGroup.isEmpty() ? AStoredName : AGroup + QLatin1Char('/') + AStoredName;
}

// Runs AFn with the settings inside AGroup.
template <typename TFn>
auto InGroup(QSettings &ASettings, const QString &AGroup, TFn AFn)
{
    // The guard object ends the group when AFn returns or throws, so later calls see the settings
    // back in the group they were in.
    ASettings.beginGroup(AGroup);
    struct TEnd
    {
        QSettings &S;
        ~TEnd() { S.endGroup(); }
    } end{ASettings};
    return AFn();
}

} // namespace

TXQZKeyStore::~TXQZKeyStore() = default;

// ---------------------------------------------------------------------------

TXQZSettingsKeyStore::TXQZSettingsKeyStore(const QString &AFileName)
{
    // A store that exists but cannot be read is refused rather than taken as
    // empty (and later overwritten). Lines QSettings cannot parse are skipped
    // by its reader; the rest of such a file is used.
    const QFileInfo info(AFileName);
    if (info.exists() && (info.isDir() || !info.isReadable()))
        throw Exception(QStringLiteral("Cannot read the key store \"%1\"").arg(AFileName));
    FSettings = std::make_unique<QSettings>(AFileName, QSettings::IniFormat);
    // The result is not used: the call makes QSettings read the file, so that status() below can
    // report an access error before anything is written.
    FSettings->allKeys();
    if (FSettings->status() == QSettings::AccessError)
        throw Exception(QStringLiteral("Cannot read the key store \"%1\"").arg(AFileName));
}

TXQZSettingsKeyStore::~TXQZSettingsKeyStore() = default;

QString TXQZSettingsKeyStore::CurrentUserFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/XQZ/KeyStore.ini");
}

std::unique_ptr<TXQZSettingsKeyStore> TXQZSettingsKeyStore::CurrentUser()
{
    return std::make_unique<TXQZSettingsKeyStore>(CurrentUserFileName());
}

QString TXQZSettingsKeyStore::FileName() const
{
    return FSettings->fileName();
}

bool TXQZSettingsKeyStore::KeyExists(const QString &AKey) const
{
    const QString group = GroupOf(AKey);
    // allKeys inside the group also lists the keys of nested groups, so a key that holds only
    // subkeys counts as existing.
    return InGroup(*FSettings, group, [&] { return !FSettings->allKeys().isEmpty(); });
}

QStringList TXQZSettingsKeyStore::SubKeys(const QString &AKey) const
{
    // Sorted here because the interface promises sorted subkey names; they are returned as
    // QSettings reports them, not decoded.
    QStringList r = InGroup(*FSettings, GroupOf(AKey), [&] { return FSettings->childGroups(); });
    r.sort();
    return r;
}

QStringList TXQZSettingsKeyStore::StoredOrder(const QString &AGroup) const
{
    // The order list holds encoded names; a group without one gives an empty list.
    return FSettings->value(Join(AGroup, ORDER_NAME)).toStringList();
}

QStringList TXQZSettingsKeyStore::ValueNames(const QString &AKey) const
{
    const QString group = GroupOf(AKey);
    QStringList stored = InGroup(*FSettings, group, [&] { return FSettings->childKeys(); });
    // The order list is bookkeeping, not a value, so it is never listed.
    stored.removeAll(ORDER_NAME);
    stored.sort();
    // First the names in the order they were written, then any added to the
    // file by other means, sorted.
    QStringList r;
    // Example: order ["b","a","x"] with stored values "a","b","c" gives b, a, c; "x" is skipped
    // because no value has that name any more.
    for (const QString &name : StoredOrder(group))
        if (stored.removeOne(name))
            r.append(DecodeName(name));
    for (const QString &name : stored)
        r.append(DecodeName(name));
    return r;
}

QString TXQZSettingsKeyStore::FindStoredName(const QString &AGroup, const QString &AName) const
{
    const QString encoded = EncodeName(AName);
    // Fast path for the exact spelling; otherwise each stored name is decoded and compared without
    // letter case, and its stored form is returned so the caller can join it to the group.
    if (FSettings->contains(Join(AGroup, encoded)))
        return encoded;
    const QStringList stored = InGroup(*FSettings, AGroup, [&] { return FSettings->childKeys(); });
    for (const QString &s : stored)
        if (s != ORDER_NAME && DecodeName(s).compare(AName, Qt::CaseInsensitive) == 0)
            return s;
    // An empty result can only mean "missing", since an empty value name is stored as "%".
    return QString();
}

bool TXQZSettingsKeyStore::ValueExists(const QString &AKey, const QString &AName) const
{
    return !FindStoredName(GroupOf(AKey), AName).isEmpty();
}

QVariant TXQZSettingsKeyStore::ReadValue(const QString &AKey, const QString &AName) const
{
    const QString group = GroupOf(AKey);
    const QString stored = FindStoredName(group, AName);
    if (stored.isEmpty())
        return QVariant();
    return FSettings->value(Join(group, stored));
}

void TXQZSettingsKeyStore::WriteValue(const QString &AKey, const QString &AName, const QVariant &AValue)
{
    const QString group = GroupOf(AKey);
    QString stored = FindStoredName(group, AName);
    // A value that exists in another letter case keeps its stored spelling: writing "Foo" over
    // "foo" replaces the value of "foo" and leaves the order alone.
    if (stored.isEmpty()) {
        stored = EncodeName(AName);
        QStringList order = StoredOrder(group);
        // The contains check keeps a name from entering the list twice.
        if (!order.contains(stored)) {
            order.append(stored);
            FSettings->setValue(Join(group, ORDER_NAME), order);
        }
    }
    FSettings->setValue(Join(group, stored), AValue);
}

void TXQZSettingsKeyStore::DeleteValue(const QString &AKey, const QString &AName)
{
    const QString group = GroupOf(AKey);
    const QString stored = FindStoredName(group, AName);
    if (stored.isEmpty())
        return;
    FSettings->remove(Join(group, stored));
    QStringList order = StoredOrder(group);
    // An emptied order list is removed entirely, so a key whose values are all deleted leaves
    // nothing behind in its group.
    if (order.removeAll(stored) > 0) {
        if (order.isEmpty())
            FSettings->remove(Join(group, ORDER_NAME));
        else
            FSettings->setValue(Join(group, ORDER_NAME), order);
    }
}

void TXQZSettingsKeyStore::DeleteKey(const QString &AKey)
{
    const QString group = GroupOf(AKey);
    // The root path names the whole store, so everything is cleared.
    if (group.isEmpty())
        FSettings->clear();
    else
        FSettings->remove(group);
}

void TXQZSettingsKeyStore::Flush()
{
    FSettings->sync();
    // sync() writes pending changes; any status other than NoError afterwards is raised as a
    // failed write.
    if (FSettings->status() != QSettings::NoError)
        throw Exception(QStringLiteral("Cannot write the key store \"%1\"").arg(FSettings->fileName()));
}

// ---------------------------------------------------------------------------

TXQZKeyIniFile::TXQZKeyIniFile(TXQZKeyStore &AStore, const QString &AKey)
    : FStore(AStore), FKey(AKey)
{
}

TXQZKeyIniFile::~TXQZKeyIniFile() = default;

QString TXQZKeyIniFile::SubKey(const QString &ASection) const
{
    // GroupOf later drops empty parts, so an empty section names FKey itself. Example: FKey
    // "Software\XQZ" and section "Main" give the group "Software/XQZ/Main".
    return FKey + QLatin1Char('\\') + ASection;
}

QString TXQZKeyIniFile::ReadString(const QString &ASection, const QString &AKey,
                                   const QString &ADefault) const
{
    const QVariant v = FStore.ReadValue(SubKey(ASection), AKey);
    // An invalid QVariant means the value is missing; any stored value, a number too, is returned
    // as its text.
    return v.isValid() ? v.toString() : ADefault;
}

void TXQZKeyIniFile::WriteString(const QString &ASection, const QString &AKey, const QString &AValue)
{
    FStore.WriteValue(SubKey(ASection), AKey, AValue);
}

int TXQZKeyIniFile::ReadInteger(const QString &ASection, const QString &AKey, int ADefault) const
{
    const QVariant v = FStore.ReadValue(SubKey(ASection), AKey);
    // Values written as numbers through the store are taken with toInt, where true gives 1. Values
    // read back from the file as text are parsed like INI text, so "0x1F" and "$1F" work; any
    // other type gives ADefault.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return v.toInt();
    case QMetaType::QString:
        return XQZIniStrToInt(v.toString(), ADefault);
    default:
        return ADefault;
    }
}

QStringList TXQZKeyIniFile::ReadSection(const QString &ASection) const
{
    return FStore.ValueNames(SubKey(ASection));
}

QStringList TXQZKeyIniFile::ReadSections() const
{
    // The sections are the subkeys of FKey, so they come back sorted and not in the order they
    // were written.
    return FStore.SubKeys(FKey);
}

bool TXQZKeyIniFile::ValueExists(const QString &ASection, const QString &AKey) const
{
    return FStore.ValueExists(SubKey(ASection), AKey);
}

void TXQZKeyIniFile::EraseSection(const QString &ASection)
{
    // Removes the subkey with its values and any deeper subkeys.
    FStore.DeleteKey(SubKey(ASection));
}

void TXQZKeyIniFile::DeleteKey(const QString &ASection, const QString &AKey)
{
    FStore.DeleteValue(SubKey(ASection), AKey);
}

void TXQZKeyIniFile::UpdateFile()
{
    FStore.Flush();
}

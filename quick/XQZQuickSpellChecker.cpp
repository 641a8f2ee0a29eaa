/*
 * Wraps the engine's spell checker as a QML object whose properties drive it. While QML builds the
 * object, FConstructing holds every change back; componentComplete then runs Apply, which brings
 * the checker in line with personalFile, configFile and packages in that order, and after that
 * each setter applies its own change at once. The calls that change the checker go through
 * Attempt, which turns an exception into errorString and the error signal and then emits
 * dictionariesChanged; spell and suggest catch on their own. A link without text re-emits the
 * checker's settings changes as dictionariesChanged.
 */
#include "quick/XQZQuickSpellChecker.h"

#include "framework/XQZColorConvert.h"
#include "spell/XQZSpellChecker.h"
#include "spell/XQZSpellHost.h"
#include "spell/XQZSpellLink.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>

#include <exception>

// ===========================================================================
// The watch link's host: no text, it only hears the checker's changes.

class TXQZQuickSpellChecker::TWatchHost final : public TXQZSpellHost
{
public:
    explicit TWatchHost(TXQZQuickSpellChecker *AOwner) : FOwner(AOwner) {}

    void Changed(TXQZSpellChange AChange) override
    {
        // Only settings changes are passed on; other kinds of change are dropped here.
        if (AChange == lcSettings)
            emit FOwner->dictionariesChanged();
    }
    bool GetFragment(const int *, int &) override { return false; }
    void GetCaret(int &AFragmentId, int &ACaret) override
    {
        // -1 for both: this host has no fragment and no caret to report.
        AFragmentId = -1;
        ACaret = -1;
    }
    void GetText(int, const QChar *&AText, int &ALength, int &APosOffset) override
    {
        AText = nullptr;
        ALength = 0;
        APosOffset = 0;
    }
    void ReplaceText(int, int, int, const QString &) override {}
    void GetLayout(int, int, TXQZAreaAdder *) override {}
    void SelectError(int, int, int) override {}

private:
    TXQZQuickSpellChecker *FOwner;
};

// ===========================================================================
// TXQZQuickSpellChecker

namespace {
// A QPointer, so it turns null when the application object frees its child, and Default can tell
// that the instance is gone.
QPointer<TXQZQuickSpellChecker> GDefault;
}

TXQZQuickSpellChecker::TXQZQuickSpellChecker(QObject *AParent)
    : QObject(AParent), FChecker(std::make_unique<TXQZSpellChecker>())
{
    // The watch link gets no text of its own; its host only forwards the checker's notifications
    // to this object.
    FWatch = std::make_unique<TXQZSpellLink>(nullptr, new TWatchHost(this));
    FWatch->SetSpellChecker(FChecker.get());
}

TXQZQuickSpellChecker::~TXQZQuickSpellChecker()
{
    // The link is freed while the checker it was given still exists.
    FWatch.reset();
    FChecker.reset();
}

TXQZQuickSpellChecker *TXQZQuickSpellChecker::Default()
{
    // None is made while the application goes (its children are freed).
    if (!GDefault && QCoreApplication::instance() && !QCoreApplication::closingDown()) {
        GDefault = new TXQZQuickSpellChecker(QCoreApplication::instance());
        GDefault->setObjectName(QStringLiteral("DefaultSpellChecker"));
    }
    return GDefault.data();
}

QString TXQZQuickSpellChecker::LocalPath(const QString &APathOrUrl)
{
    if (APathOrUrl.startsWith(QLatin1String("file:")))
        return QUrl(APathOrUrl).toLocalFile();
    return APathOrUrl;
}

void TXQZQuickSpellChecker::SetError(const QString &AMessage)
{
    // errorStringChanged fires only on a real change, but a repeated failure still warns and emits
    // error each time.
    if (AMessage != FErrorString) {
        FErrorString = AMessage;
        emit errorStringChanged();
    }
    if (!AMessage.isEmpty()) {
        qWarning("SpellChecker: %s", qUtf8Printable(AMessage));
        emit error(AMessage);
    }
}

bool TXQZQuickSpellChecker::Attempt(const std::function<void()> &AAction)
{
    try {
        AAction();
        SetError(QString());
        // Emitted on success and on failure alike, so the bound dictionaries and active properties
        // are read again after any attempt.
        emit dictionariesChanged();
        return true;
    } catch (const std::exception &e) {
        SetError(QString::fromUtf8(e.what()));
    } catch (...) {
        SetError(QStringLiteral("Unknown failure"));
    }
    emit dictionariesChanged();
    return false;
}

void TXQZQuickSpellChecker::classBegin()
{
    FConstructing = true;
}

void TXQZQuickSpellChecker::componentComplete()
{
    FConstructing = false;
    // Runs the loads that the setters held back while QML set the properties.
    Apply();
}

void TXQZQuickSpellChecker::Apply()
{
    if (FConstructing)
        return;
    // The personal list first, so its words reach every dictionary as it loads.
    if (!FPersonalFile.isEmpty() && FChecker->PersonalFileName() != LocalPath(FPersonalFile))
        Attempt([this] { FChecker->SetPersonalFileName(LocalPath(FPersonalFile)); });
    if (!FConfigFile.isEmpty())
        loadConfig(FConfigFile);
    // Packages no longer listed go; listed ones not open yet are opened.
    TXQZDictFiles *files = FChecker->Files();
    QStringList wanted;
    for (const QString &p : FPackages)
        wanted << LocalPath(p);
    // Walks from the end, so deleting entry i leaves the indices still to be visited unchanged.
    // Only files marked by openPackage are removed; files opened by a configuration file are left
    // alone.
    for (int i = files->Count() - 1; i >= 0; --i)
        if (files->Items(i)->property("xqzQuickPackage").toBool() && !wanted.contains(files->Items(i)->FileName()))
            Attempt([files, i] { files->Delete(i); });
    for (const QString &p : wanted) {
        bool present = false;
        for (int i = 0; i < files->Count(); ++i)
            present = present || files->Items(i)->FileName() == p;
        if (!present)
            openPackage(p);
    }
}

void TXQZQuickSpellChecker::SetConfigFile(const QString &AValue)
{
    if (AValue == FConfigFile)
        return;
    FConfigFile = AValue;
    emit configFileChanged();
    // While QML is still building, Apply loads the file at componentComplete instead.
    if (!FConstructing && !AValue.isEmpty())
        loadConfig(AValue);
}

void TXQZQuickSpellChecker::SetPackages(const QStringList &AValue)
{
    if (AValue == FPackages)
        return;
    FPackages = AValue;
    emit packagesChanged();
    // Apply returns at once while QML is still building, so the packages are opened only after
    // componentComplete.
    Apply();
}

void TXQZQuickSpellChecker::SetPersonalFile(const QString &AValue)
{
    if (AValue == FPersonalFile)
        return;
    FPersonalFile = AValue;
    emit personalFileChanged();
    if (!FConstructing)
        Attempt([this] { FChecker->SetPersonalFileName(LocalPath(FPersonalFile)); });
}

QColor TXQZQuickSpellChecker::LiveSpellColor() const
{
    return TColorToQColor(FChecker->LiveSpellColor());
}

void TXQZQuickSpellChecker::SetLiveSpellColor(const QColor &AValue)
{
    const TColor c = QColorToTColor(AValue);
    // Compared after conversion, so two QColors that convert to the same TColor emit nothing.
    if (c == FChecker->LiveSpellColor())
        return;
    FChecker->SetLiveSpellColor(c);
    emit liveSpellColorChanged();
}

bool TXQZQuickSpellChecker::Active() const
{
    return FChecker->LinksActive();
}

QVariantList TXQZQuickSpellChecker::Dictionaries() const
{
    QVariantList result;
    for (TXQZDictionary *d : FChecker->Dictionaries()) {
        QVariantMap m;
        m.insert(QStringLiteral("id"), d->FullId());
        m.insert(QStringLiteral("name"), d->Name());
        // Any kind other than dkSpell is reported as "hyph".
        m.insert(QStringLiteral("kind"), d->Kind() == dkSpell ? QStringLiteral("spell") : QStringLiteral("hyph"));
        m.insert(QStringLiteral("active"), d->Active());
        result.append(m);
    }
    return result;
}

bool TXQZQuickSpellChecker::openPackage(const QString &AFile)
{
    const QString path = LocalPath(AFile);
    return Attempt([this, path] {
        TXQZDictFiles *files = FChecker->Files();
        // The entry is added first and removed again in the catch below, so a failed open leaves
        // no stray entry; the rethrow lets Attempt record the message.
        TXQZDictFile *file = files->Add();
        try {
            file->SetFileName(path);
            file->SetActive(true);
            bool any = false;
            for (TXQZDictionary *d : FChecker->Dictionaries(TXQZDictKinds{dkSpell}, false))
                if (d->Source() == file) {
                    d->SetActive(true);
                    any = true;
                }
            if (!any)
                throw EXQZSpellChecker(QStringLiteral("%1 holds no spelling dictionary").arg(path));
            // Marked only after success. Apply removes only marked files when they leave packages.
            file->setProperty("xqzQuickPackage", true);
        } catch (...) {
            files->Delete(file->Index());
            throw;
        }
    });
}

bool TXQZQuickSpellChecker::loadConfig(const QString &AFile)
{
    const QString path = LocalPath(AFile);
    return Attempt([this, path] { FChecker->LoadConfig(path, true); });
}

bool TXQZQuickSpellChecker::saveConfig(const QString &AFile)
{
    const QString path = LocalPath(AFile);
    return Attempt([this, path] { FChecker->SaveConfig(path, true); });
}

bool TXQZQuickSpellChecker::setDictionaryActive(const QString &AId, bool AActive)
{
    for (TXQZDictionary *d : FChecker->Dictionaries())
        if (d->FullId() == AId)
            return Attempt([d, AActive] { d->SetActive(AActive); });
    // An unknown id only sets the error; no dictionariesChanged is emitted.
    SetError(QStringLiteral("No dictionary %1").arg(AId));
    return false;
}

bool TXQZQuickSpellChecker::spell(const QString &AWord)
{
    try {
        // An empty word, or a checker with no active link, counts as correct, so nothing gets
        // marked.
        return AWord.isEmpty() || !FChecker->LinksActive() || FChecker->Spell(AWord);
    } catch (const std::exception &e) {
        SetError(QString::fromUtf8(e.what()));
        // A failure also counts as correct, so the word is not marked as wrong.
        return true;
    }
}

QStringList TXQZQuickSpellChecker::suggest(const QString &AWord)
{
    try {
        return AWord.isEmpty() ? QStringList() : FChecker->Suggest(AWord);
    } catch (const std::exception &e) {
        SetError(QString::fromUtf8(e.what()));
        return {};
    }
}

bool TXQZQuickSpellChecker::addToDictionary(const QString &AWord)
{
    return Attempt([this, AWord] { FChecker->AddToDictionary(AWord); });
}

bool TXQZQuickSpellChecker::ignoreAll(const QString &AWord)
{
    // An empty word fails without setting errorString.
    if (AWord.isEmpty())
        return false;
    return Attempt([this, AWord] { FChecker->IgnoreAll(AWord); });
}

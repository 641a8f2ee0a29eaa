/*
 * Attaches live spelling to one Qt Quick text item through an adapter built for that item, and
 * hands it the checker in force: its own checker, else Default(). Rebuild creates the adapter once
 * a target is known, and UpdateChecker gives the adapter its checker, or none when disabled, and
 * tracks active. The QML-facing calls for context menus delegate to the adapter or its link; they
 * log engine exceptions and return an empty result instead of throwing.
 */
#include "quick/XQZQuickSpellHighlighter.h"

#include "quick/XQZQuickSpellAdapter_p.h"
#include "spell/XQZSpellChecker.h"
#include "spell/XQZSpellLink.h"

#include <exception>

namespace {

void WarnException(const char *AWhere, const std::exception &AError)
{
    qWarning("SpellHighlighter: %s failed: %s", AWhere, AError.what());
}

} // namespace

TXQZQuickSpellHighlighter::TXQZQuickSpellHighlighter(QObject *AParent)
    : QObject(AParent)
{
}

TXQZQuickSpellHighlighter::~TXQZQuickSpellHighlighter()
{
    // Cut first, so neither slot can run while the adapter is being freed.
    disconnect(FTargetDestroyed);
    disconnect(FCheckerChanged);
    FAdapter.reset();
}

void TXQZQuickSpellHighlighter::classBegin()
{
    FConstructing = true;
}

void TXQZQuickSpellHighlighter::componentComplete()
{
    FConstructing = false;
    // Declared inside a text item: that item is the target.
    if (!FTarget)
        if (auto *item = qobject_cast<QQuickItem *>(parent()))
            SetTarget(item);
    Rebuild();
}

void TXQZQuickSpellHighlighter::SetTarget(QQuickItem *AValue)
{
    if (AValue == FTarget.data())
        return;
    disconnect(FTargetDestroyed);
    // The adapter belongs to the old item; Rebuild makes one for the new item.
    FAdapter.reset();
    FTarget = AValue;
    if (AValue)
        FTargetDestroyed = connect(AValue, &QObject::destroyed, this, &TXQZQuickSpellHighlighter::TargetDestroyed);
    emit targetChanged();
    Rebuild();
}

void TXQZQuickSpellHighlighter::TargetDestroyed()
{
    // Only the QObject part of the item is left: nothing of it is touched.
    FAdapter.reset();
    FTarget = nullptr;
    emit targetChanged();
    UpdateChecker();
}

void TXQZQuickSpellHighlighter::SetChecker(TXQZQuickSpellChecker *AValue)
{
    if (AValue == FChecker.data())
        return;
    FChecker = AValue;
    emit checkerChanged();
    UpdateChecker();
}

void TXQZQuickSpellHighlighter::SetEnabled(bool AValue)
{
    if (AValue == FEnabled)
        return;
    FEnabled = AValue;
    emit enabledChanged();
    UpdateChecker();
}

TXQZQuickSpellChecker *TXQZQuickSpellHighlighter::EffectiveChecker() const
{
    // A checker that was freed reads as null through the QPointer, so the shared one takes its
    // place.
    return FChecker ? FChecker.data() : TXQZQuickSpellChecker::Default();
}

TXQZSpellLink *TXQZQuickSpellHighlighter::Link() const
{
    return FAdapter ? FAdapter->Link() : nullptr;
}

bool TXQZQuickSpellHighlighter::Active() const
{
    return FAdapter && FAdapter->Link()->Active();
}

void TXQZQuickSpellHighlighter::Rebuild()
{
    if (FConstructing)
        return;
    try {
        if (!FAdapter && FTarget) {
            // For returns nothing for an item it cannot spell; the highlighter then stays without
            // an adapter and inactive.
            std::unique_ptr<TQuickTextTarget> kind = TQuickTextTarget::For(FTarget.data());
            if (kind)
                FAdapter = std::make_unique<TXQZQuickSpellAdapter>(FTarget.data(), std::move(kind));
            else
                qWarning("SpellHighlighter: %s is no text item", FTarget->metaObject()->className());
        }
    } catch (const std::exception &e) {
        WarnException("attaching to the item", e);
    }
    // Runs even after a failure above, so active and the checker connection are brought up to
    // date.
    UpdateChecker();
}

void TXQZQuickSpellHighlighter::UpdateChecker()
{
    if (FConstructing)
        return;
    // The connection to the previous checker is cut, so only one checker's dictionaryChanged
    // updates active.
    disconnect(FCheckerChanged);
    // Disabled, or not on a text item: the adapter gets no checker and nothing is marked.
    TXQZQuickSpellChecker *checker = FEnabled && FAdapter ? EffectiveChecker() : nullptr;
    try {
        if (FAdapter)
            FAdapter->SetChecker(checker ? checker->Checker() : nullptr);
    } catch (const std::exception &e) {
        WarnException("attaching the checker", e);
    }
    if (checker) {
        FCheckerChanged = connect(checker, &TXQZQuickSpellChecker::dictionariesChanged, this, [this] {
            if (Active() != FActive) {
                FActive = Active();
                emit activeChanged();
            }
        });
        // A checker of the form that goes: the shared one takes over.
        connect(checker, &QObject::destroyed, this, &TXQZQuickSpellHighlighter::UpdateChecker,
                Qt::UniqueConnection);
    }
    // FActive caches the last reported value, so activeChanged fires only on a real change.
    if (Active() != FActive) {
        FActive = Active();
        emit activeChanged();
    }
}

QString TXQZQuickSpellHighlighter::misspelledWord(int position)
{
    try {
        int start = 0;
        int count = 0;
        QString word;
        // Only the word is returned; start and count are needed only by the adapter call.
        if (FAdapter && FAdapter->ErrorAt(position, start, count, word))
            return word;
    } catch (const std::exception &e) {
        WarnException("misspelledWord", e);
    }
    return QString();
}

QStringList TXQZQuickSpellHighlighter::suggestions(int position)
{
    try {
        if (FAdapter)
            return FAdapter->Suggestions(position);
    } catch (const std::exception &e) {
        WarnException("suggestions", e);
    }
    return {};
}

bool TXQZQuickSpellHighlighter::replaceWord(int position, const QString &text)
{
    try {
        return FAdapter && FAdapter->ReplaceWord(position, text);
    } catch (const std::exception &e) {
        WarnException("replaceWord", e);
    }
    return false;
}

bool TXQZQuickSpellHighlighter::addToDictionary(const QString &word)
{
    // When disabled, the word is not taught to any checker and the call returns false.
    TXQZQuickSpellChecker *checker = FEnabled ? EffectiveChecker() : nullptr;
    return checker && !word.isEmpty() && checker->addToDictionary(word);
}

bool TXQZQuickSpellHighlighter::ignoreAll(const QString &word)
{
    TXQZQuickSpellChecker *checker = FEnabled ? EffectiveChecker() : nullptr;
    return checker && checker->ignoreAll(word);
}

bool TXQZQuickSpellHighlighter::nextError(bool fromStart)
{
    try {
        return FAdapter && FAdapter->Link()->MoveToNextError(fromStart);
    } catch (const std::exception &e) {
        WarnException("nextError", e);
    }
    return false;
}

QVariantList TXQZQuickSpellHighlighter::marks()
{
    try {
        if (FAdapter)
            return FAdapter->Marks();
    } catch (const std::exception &e) {
        WarnException("marks", e);
    }
    return {};
}

bool TXQZQuickSpellHighlighter::caretWordHidden() const
{
    return FAdapter && FAdapter->Link()->CaretHidden();
}

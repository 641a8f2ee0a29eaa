/*
 * Exposes the shared checker to QML through the Spelling singleton and registers the module's two
 * element types beside it. Checker marks the default checker as C++-owned so no QML engine ever
 * deletes it.
 */
#include "quick/XQZQuickSpelling.h"

#include "quick/XQZQuickSpellHighlighter.h"

#include <QQmlEngine>

TXQZQuickSpelling::TXQZQuickSpelling(QObject *AParent)
    : QObject(AParent)
{
}

TXQZQuickSpelling::~TXQZQuickSpelling() = default;

TXQZQuickSpellChecker *TXQZQuickSpelling::Checker() const
{
    TXQZQuickSpellChecker *checker = TXQZQuickSpellChecker::Default();
    // Owned by the application, never by an engine's garbage collector.
    if (checker)
        QQmlEngine::setObjectOwnership(checker, QQmlEngine::CppOwnership);
    return checker;
}

QObject *TXQZQuickSpelling::Create(QQmlEngine *AEngine, QJSEngine *AScriptEngine)
{
    Q_UNUSED(AScriptEngine);
    // The engine is the parent, so the singleton lives exactly as long as that engine.
    return new TXQZQuickSpelling(AEngine);
}

void XQZRegisterQuickSpellTypes(const char *AUri)
{
    qmlRegisterType<TXQZQuickSpellChecker>(AUri, 1, 0, "SpellChecker");
    qmlRegisterType<TXQZQuickSpellHighlighter>(AUri, 1, 0, "SpellHighlighter");
    qmlRegisterSingletonType<TXQZQuickSpelling>(AUri, 1, 0, "Spelling", &TXQZQuickSpelling::Create);
}

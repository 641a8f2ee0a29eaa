#pragma once
// The QML singleton Spelling: the program's shared checker (Spelling.checker),
// the one every highlighter without a checker of its own spells with.

#include "framework/XQZExport.h"
#include "quick/XQZQuickSpellChecker.h"

#include <QObject>

class QJSEngine;
class QQmlEngine;

class XQZ_EXPORT TXQZQuickSpelling : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TXQZQuickSpellChecker *checker READ Checker CONSTANT)

public:
    explicit TXQZQuickSpelling(QObject *AParent = nullptr);
    ~TXQZQuickSpelling() override;

    TXQZQuickSpellChecker *Checker() const;

    // The singleton's factory for qmlRegisterSingletonType.
    static QObject *Create(QQmlEngine *AEngine, QJSEngine *AScriptEngine);
};

// Registers the module's C++ types under AUri (SpellChecker, SpellHighlighter
// and the singleton Spelling), version 1.0. The module's plugin calls it; a
// program that links the library may call it itself instead.
XQZ_EXPORT void XQZRegisterQuickSpellTypes(const char *AUri = "XQZSpell");

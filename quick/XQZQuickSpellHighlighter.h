#pragma once
// Live spelling for a Qt Quick text item (QML type SpellHighlighter): wavy
// underlines under misspelled words of a TextEdit or TextArea (also a
// TextInput or TextField while it shows what is typed), the word at the
// caret left unmarked while it is typed, and what a context menu needs:
// the misspelled word at a position, its suggestions, its replacement as
// one undoable edit, and teaching a word to the checker.
//
//     TextArea {
//         id: editor
//         SpellHighlighter { id: spelling }   // target: the parent item
//         SpellMenu { id: menu; highlighter: spelling }
//     }

#include "framework/XQZExport.h"
#include "quick/XQZQuickSpellChecker.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class TXQZQuickSpellAdapter;
class TXQZSpellLink;

class XQZ_EXPORT TXQZQuickSpellHighlighter : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    // The text item spelled; by default the item the highlighter is declared in.
    Q_PROPERTY(QQuickItem *target READ Target WRITE SetTarget NOTIFY targetChanged)
    // The checker; none: the program's shared checker (Spelling.checker).
    Q_PROPERTY(TXQZQuickSpellChecker *checker READ Checker WRITE SetChecker NOTIFY checkerChanged)
    Q_PROPERTY(bool enabled READ Enabled WRITE SetEnabled NOTIFY enabledChanged)
    // Spelling now: enabled, on a text item, with a checker that can spell.
    Q_PROPERTY(bool active READ Active NOTIFY activeChanged)

public:
    explicit TXQZQuickSpellHighlighter(QObject *AParent = nullptr);
    ~TXQZQuickSpellHighlighter() override;

    QQuickItem *Target() const { return FTarget.data(); }
    void SetTarget(QQuickItem *AValue);
    TXQZQuickSpellChecker *Checker() const { return FChecker.data(); }
    void SetChecker(TXQZQuickSpellChecker *AValue);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue);
    bool Active() const;

    // The checker in force: the own one, else the shared one.
    TXQZQuickSpellChecker *EffectiveChecker() const;
    // The link of the target (nullptr without a text item).
    TXQZSpellLink *Link() const;
    TXQZQuickSpellAdapter *Adapter() const { return FAdapter.get(); }

    // The misspelled word at a caret position touching it; empty when none.
    Q_INVOKABLE QString misspelledWord(int position);
    Q_INVOKABLE QStringList suggestions(int position);
    // Replaces the misspelled word at position by text, as one edit of the
    // item's undo history; false when no misspelled word is there.
    Q_INVOKABLE bool replaceWord(int position, const QString &text);
    Q_INVOKABLE bool addToDictionary(const QString &word);
    Q_INVOKABLE bool ignoreAll(const QString &word);
    // Selects the next misspelled word after the caret (or the first of the
    // text); false when there is none.
    Q_INVOKABLE bool nextError(bool fromStart = false);
    // The marks shown now: maps with "start", "length" and "word".
    Q_INVOKABLE QVariantList marks();
    // True while the word at the caret is left unmarked after typing.
    Q_INVOKABLE bool caretWordHidden() const;

    void classBegin() override;
    void componentComplete() override;

signals:
    void targetChanged();
    void checkerChanged();
    void enabledChanged();
    void activeChanged();

private:
    void Rebuild();
    void UpdateChecker();
    void TargetDestroyed();

    QPointer<QQuickItem> FTarget;
    QPointer<TXQZQuickSpellChecker> FChecker;
    QMetaObject::Connection FTargetDestroyed;
    QMetaObject::Connection FCheckerChanged;
    std::unique_ptr<TXQZQuickSpellAdapter> FAdapter;
    bool FEnabled = true;
    bool FConstructing = false;
    bool FActive = false;
};

#pragma once
// Live spelling for Qt's standard edit widgets (QLineEdit, QPlainTextEdit,
// QTextEdit), which know nothing about spelling.
//
// An adapter (TXQZSpellEdit) watches one edit widget through an event filter
// (on the widget, and on its viewport where a scroll area paints), gives it a
// spell link around a text host (TEditHost) that reads the widget's own text
// and layout, paints the wavy underlines over the widget's own painting,
// answers the spell-link query (CM_XQZGETSPELLLINK) so that the rest of the
// component set finds the link like that of any other control, and puts the
// suggestions for the word under the caret on top of the widget's own
// context menu. All adapters live in one list (TEditList); the spell
// checker's EnableControl creates one on demand and DisableControl removes it.
//
// The host's view of the text:
// - fragments are the lines as the widget displays them: for the document
//   editors every layout line of every block (a wrapped paragraph gives one
//   fragment per displayed line), numbered by a running index from the top of
//   the document; a paragraph QPlainTextEdit has not laid out yet (it lays
//   out only what it shows) is one fragment until it is shown, so that no
//   edit, however large, makes the adapter lay out text out of view; a
//   QLineEdit has the single fragment 0;
// - positions are the widget's own 0-based character positions (QTextCursor
//   positions, QLineEdit cursor positions);
// - the tag is always 0 (one display row per fragment);
// - a line that does not show in logical order (right-to-left or mixed
//   text) gives a misspelled word one area per visual run, taken from the
//   shaped line.

#include "framework/XQZExport.h"
#include "spell/XQZSpellBase.h"

#include <QEvent>
#include <QFont>
#include <QList>
#include <QMenu>
#include <QMetaObject>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QContextMenuEvent;
class QLineEdit;
class QPaintEvent;
class QPainter;
class QPlainTextEdit;
class QRect;
class QTextEdit;

// Event types of the adapter's own posted requests: repaint now, and
// re-evaluate the caret now. At most one of each waits for an edit widget.
constexpr int CM_REDRAWASYNC = 45407; // 0xB15F
constexpr int CM_CARETASYNC = 45408;  // 0xB160

class TEditWidgetKind;
class TXQZSpellEdit;

// The adapters of all spelled standard edits. An adapter never outlives its
// widget: the widget's destruction removes it.
class XQZ_EXPORT TEditList : public QObject
{
    Q_OBJECT

public:
    explicit TEditList(QObject *AOwner = nullptr);
    // Frees the adapters still listed (their widgets get their own behaviour back).
    ~TEditList() override;

    // The adapter of E, created when E has none; nullptr when E is no
    // standard edit widget.
    TXQZSpellEdit *Add(QWidget *E);
    // Takes E's adapter out of the list and frees it; nothing when E has none.
    void Remove(QWidget *E);
    // E's adapter, searched by widget.
    bool TryGet(const QObject *E, TXQZSpellEdit *&AItem) const;

    int Count() const { return int(FItems.size()); }
    const QList<TXQZSpellEdit *> &Items() const { return FItems; }

private:
    // The widget E is being destroyed: its adapter goes first.
    void Notification(QObject *E);
    void Release(int AIndex, bool AWidgetDying);

    QList<TXQZSpellEdit *> FItems;
};

class XQZ_EXPORT TXQZSpellEdit : public QObject
{
    Q_OBJECT

public:
    // The text host of a standard edit widget.
    class XQZ_EXPORT TEditHost : public TXQZSpellHost
    {
    public:
        explicit TEditHost(TXQZSpellEdit *AOwner);
        ~TEditHost() override;

        TXQZSpellEdit *Owner() const { return FOwner; }

        void Changed(TXQZSpellChange AChange) override;
        bool GetFragment(const int *APrev, int &AFragmentId) override;
        void GetCaret(int &AFragmentId, int &ACaret) override;
        void GetText(int AFragmentId, const QChar *&AText, int &ALength, int &APosOffset) override;
        void GetFragmentSpan(int AFragmentId, int &APosOffset, int &ALength) override;
        void ReplaceText(int AFragmentId, int AStart, int ACount, const QString &S) override;
        void GetLayout(int AFragmentId, int ATag, TXQZAreaAdder *AErrors) override;
        void SelectError(int AFragmentId, int AStart, int ACount) override;

    private:
        TXQZSpellEdit *FOwner;
    };

    enum TEditKind
    {
        ekLineEdit,
        ekPlainTextEdit,
        ekTextEdit
    };

    // Hooks E (which must be a standard edit widget; anything else is a
    // failed assertion) and gives it a link without checker.
    explicit TXQZSpellEdit(QWidget *E);
    // Gives the widget its own behaviour back: filters off, waiting requests
    // dropped, link (with host and settings) freed, widget repainted.
    ~TXQZSpellEdit() override;

    // QLineEdit, QPlainTextEdit, QTextEdit and their descendants.
    static bool IsStandardEdit(const QObject *C);
    // The adapter of E, created when E has none; nullptr when E is no
    // standard edit widget.
    static TXQZSpellEdit *Add(QWidget *E);
    // Removes and frees E's adapter, if any.
    static void Remove(QWidget *E);
    // E's adapter, or nullptr.
    static TXQZSpellEdit *Find(const QObject *E);
    // The list of all adapters.
    static TEditList *List();

    QWidget *Edit() const { return FEdit.data(); }
    TEditKind Kind() const;
    TXQZSpellLink *Link() const { return FLink.get(); }
    // The widget that shows the text and receives the paint events (the
    // viewport of a scroll area, else the widget itself).
    QWidget *PaintTarget() const;

    // The widget's text as the host sees it.
    // Number of fragments (displayed lines); reads the whole document.
    int LineCount();
    // Absolute position of the first character of a line; -1 beyond the text.
    int LineIndex(int ALine);
    // The line that holds position APos (-1 when none).
    int LineFromChar(int APos);
    // The top left corner, in paint-target coordinates, of the character at
    // APos; false when there is no character there (at or beyond the end of
    // the text).
    bool PosFromChar(int APos, QPoint &AResult);
    // The origin of a line (where its first character starts) in
    // paint-target coordinates; false beyond the text.
    bool LineOrigin(int ALine, QPoint &AResult);
    // Start of the selection (the caret when nothing is selected).
    int SelStart() const;

    // Re-evaluates the caret now: when it moved, or always with AHide.
    void CheckCaret(bool AHide);
    // Schedules a caret check after the widget has handled the current event
    // (it never hides the error under the caret: only a text change does).
    void CheckCaretAsync();
    // Schedules one repaint of the widget.
    void RedrawAsync();

    // The context menu last shown by the adapter (nullptr once it closed).
    QMenu *LastMenu() const { return FMenu.data(); }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    friend class TEditList;
    friend class TEditHost;

    // True while the widget is alive and still the widget it was (not in
    // the middle of its destruction).
    bool Usable() const;
    int TextLength() const;
    QString LineText(int ALine);

    void TextChanged();
    void LayoutChanged(TXQZSpellInvalidate AKind);
    void PaintHandler(QWidget *ATarget, QPaintEvent *AEvent);
    bool ContextMenu(QWidget *AWatched, QContextMenuEvent *AEvent);
    void ReplaceText(int AStart, int ACount, const QString &S);
    void SelectText(int AStart, int ACount);
    void Detach(bool AWidgetDying);

    QPointer<QWidget> FEdit;
    QWidget *FEditRaw = nullptr;        // the widget, for look-ups during its destruction
    QPointer<QWidget> FViewport;        // the viewport the filter is installed on
    std::unique_ptr<TEditWidgetKind> FWidgetKind;
    int FPainting = 0;                  // above 0 while the widget paints under the adapter
    std::unique_ptr<TXQZSpellLink> FLink;
    QString FLine;                      // the text of the line last read
    int FLastCaret = -1;                // caret at the last caret re-evaluation
    bool FForceCaret = false;           // the next caret check re-evaluates whatever the caret
    bool FDetached = false;
    QMetaObject::Connection FDestroyedConnection;
    QPointer<QMenu> FMenu;
};

// The adapter's posted requests.
class XQZ_EXPORT TXQZSpellEditEvent : public QEvent
{
public:
    explicit TXQZSpellEditEvent(int AType) : QEvent(static_cast<QEvent::Type>(AType)) {}
    ~TXQZSpellEditEvent() override;
};

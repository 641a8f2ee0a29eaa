#pragma once
// Auto-complete for the single-line edit: while the user types, the text is
// completed inline from a list of known entries (the completed tail is
// selected, so typing on replaces it), a drop-down under the edit lists the
// matching entries, and new texts are recorded as entries when the user
// presses Enter or leaves the edit.
//
// The entries are one string list of a TXQZStringList container, chosen by
// StringListIndex. Entries match a text when they begin with it, compared
// exactly or, without CaseSensitive, upper-cased on both sides.
//
// The drop-down is a frameless list window under the edit that never takes
// the focus; the keyboard and the wheel keep going to the edit, where an
// event filter installed for as long as the list is shown steers it: Up and
// Down (on release) and the wheel pick an entry, Enter and Space take it,
// Escape and focus loss bring back the text as typed. Every change the
// component makes to the text is one undoable edit.
//
// A masked edit (a password) is left alone: nothing is completed, listed or
// recorded.

#include "controls/XQZBaseEdit.h"
#include "framework/XQZExport.h"
#include "framework/XQZSet.h"
#include "framework/XQZStringList.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QListWidget;
class TAutoCompleteList;

enum TXQZAutoCompleteSource
{
    asStringList
};
using TXQZAutoCompleteSources = TXQZSet<TXQZAutoCompleteSource>;

enum TXQZAutoCompleteMode
{
    amText,  // complete the typed text inline
    amPopup  // show the drop-down list of matching entries
};
using TXQZAutoCompleteModes = TXQZSet<TXQZAutoCompleteMode>;

enum TXQZAutoCompleteAddOn
{
    aaControlExit,   // record the text when the edit loses the focus
    aaControlReturn  // record the text when Enter is pressed
};
using TXQZAutoCompleteAddOns = TXQZSet<TXQZAutoCompleteAddOn>;

using TXQZAutoCompleteAddEvent = std::function<void(QObject *Sender, TXQZBaseEdit *editControl, QString &addText,
                                                    bool &add, TXQZAutoCompleteSource &addTo)>;
using TXQZAutoCompleteSelEvent = std::function<void(QObject *Sender, TXQZBaseEdit *editControl,
                                                    const QString &Text)>;

class XQZ_EXPORT TXQZEditAutoComplete : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int StringListIndex READ StringListIndex WRITE SetStrListIndex)
    Q_PROPERTY(bool CaseSensitive READ CaseSensitive WRITE SetCaseSensitive)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool IsExact READ IsExact WRITE SetIsExact)

public:
    static constexpr int DROP_DOWN_ROWS = 8;

    explicit TXQZEditAutoComplete(QObject *AOwner = nullptr);
    ~TXQZEditAutoComplete() override;

    // --- Properties ----------------------------------------------------------

    TXQZStringList *StringList() const { return FStringList.data(); }
    void SetStringList(TXQZStringList *AValue) { FStringList = AValue; }
    int StringListIndex() const { return FStrListIndex; }
    // Without a container nothing happens; an index past the container's
    // items takes its last one.
    void SetStrListIndex(int AValue);
    TXQZAutoCompleteModes Mode() const { return FMode; }
    void SetMode(TXQZAutoCompleteModes AValue) { FMode = AValue; }
    TXQZAutoCompleteAddOns AddUnknownOn() const { return FAdd; }
    void SetAddUnknownOn(TXQZAutoCompleteAddOns AValue) { FAdd = AValue; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool AValue) { FCaseSensitive = AValue; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue);
    bool IsExact() const { return fIsExact; }
    void SetIsExact(bool AValue) { fIsExact = AValue; }
    TXQZAutoCompleteSources Source() const { return FSource; }
    void SetOnAdd(TXQZAutoCompleteAddEvent AValue) { FOnAdd = std::move(AValue); }
    void SetOnSelect(TXQZAutoCompleteSelEvent AValue) { fOnSel = std::move(AValue); }

    // The entry list in use; nullptr without a container or when the index
    // names no item of it.
    QStringList *Entries() const;

    // --- Operations ----------------------------------------------------------

    // The completion of aText (the first entry in list order that matches);
    // shows the drop-down for aText, or closes it for an empty text.
    QString CompleteText(TXQZBaseEdit *anEditControl, const QString &aText);
    // Completes the edit's text inline and selects the completed tail. The
    // edit calls this after typed or pasted text that ends at the end of its
    // text.
    void AutoCompleteText(TXQZBaseEdit *anEditControl, const QString &aText);
    // The drop-down follows an edit that is not completed (a deletion, an
    // insertion inside the text, an undo): it shows the matches of aText.
    void FollowText(TXQZBaseEdit *anEditControl, const QString &aText);
    // Records aText as a new entry unless it is empty or known.
    void Add(TXQZBaseEdit *anEditControl, const QString &aText);
    // Shows AStrings in the drop-down under the edit.
    void CreatePopup(TXQZBaseEdit *anEditcontrol, const QStringList &AStrings);
    void CancelPopup();
    void SetControl(TXQZBaseEdit *anEditcontrol) { Q_UNUSED(anEditcontrol); }

    // --- State ---------------------------------------------------------------

signals:
    // Emitted after OnSelect: the user took an entry from the drop-down.
    // OnAdd answers through reference arguments and stays a handler only.
    void selected(TXQZBaseEdit *editControl, const QString &Text);

public:
    // The drop-down list while it is shown, else nullptr.
    QListWidget *PopupWindow() const;
    // The edit the drop-down belongs to, nullptr while none is shown.
    TXQZBaseEdit *Edit() const { return FEdit.data(); }
    // The text as the user typed it, before any completion.
    QString Buffered() const { return FBuffered; }

    // The comparison form of s: s itself, or upper-cased without CaseSensitive.
    QString getS(const QString &s) const;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    // The sorted run of entries that start with aText, in the drop-down.
    void Popup(TXQZBaseEdit *anEditControl, const QString &aText);
    void ShowMatches(TXQZBaseEdit *anEditControl);
    bool StartsWith(const QString &AEntry, const QString &AText) const;
    // An edit this component keeps away from (masked).
    static bool IsInert(TXQZBaseEdit *anEditControl);
    // Puts AText into the edit as one undoable edit, unless it is there already.
    void SetEditText(TXQZBaseEdit *AEdit, const QString &AText);
    // What the list offered before the edit handled a key.
    struct TChoice
    {
        QPointer<TXQZBaseEdit> Edit;
        bool HasEntry = false;
        QString Entry;
    };
    // The caret to the end and the whole text selected.
    static void setEdit(TXQZBaseEdit *AEdit);
    void SelectRow(int ARow);
    int SelectedRow() const;
    // The entry chosen with Up, Down or the wheel goes into the edit.
    void TakeSelection();
    // Enter or Space: the chosen entry goes into the edit; the list closes.
    void ChooseSelection(const TChoice &AChoice);
    void ListBoxMouseUp(const QPoint &APos);
    // The work of the filter after the edit has handled AEvent.
    void AfterEditEvent(QEvent *AEvent, const TChoice &AChoice);

    bool FCaseSensitive = true;
    bool FEnabled = true;
    QString FBuffered;
    QPointer<TXQZStringList> FStringList;
    int FDropDownRows = DROP_DOWN_ROWS;
    int FStrListIndex = 0;
    TXQZAutoCompleteSources FSource{asStringList};
    TXQZAutoCompleteModes FMode;
    TXQZAutoCompleteAddOns FAdd;
    TXQZAutoCompleteAddEvent FOnAdd;
    TXQZAutoCompleteSelEvent fOnSel;
    QPointer<TXQZBaseEdit> FEdit;
    QPointer<TAutoCompleteList> FPopupWindow;
    // The edit's top-level window while the list is shown.
    QPointer<QWidget> FWindow;
    bool fIsExact = false;
    // Set while the component changes the edit's text itself.
    bool FChanging = false;
};

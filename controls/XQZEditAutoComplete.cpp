#include "controls/XQZEditAutoComplete.h"

#include "controls/XQZBaseEdit.h"
#include "controls/XQZCustomEdit.h"
#include "controls/XQZEditAutoCompleteList_p.h"
#include "framework/XQZStringList.h"
#include "framework/XQZUserDialogs.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Sets a flag for the lifetime of the guard.
class TFlagGuard
{
public:
    explicit TFlagGuard(bool &AFlag) : FFlag(AFlag), FOld(AFlag) { FFlag = true; }
    ~TFlagGuard() { FFlag = FOld; }
    TFlagGuard(const TFlagGuard &) = delete;
    TFlagGuard &operator=(const TFlagGuard &) = delete;

private:
    bool &FFlag;
    bool FOld;
};

bool IsEnter(int AKey)
{
    return AKey == Qt::Key_Return || AKey == Qt::Key_Enter;
}

} // namespace

TXQZEditAutoComplete::TXQZEditAutoComplete(QObject *AOwner)
    : QObject(AOwner)
{
}

TXQZEditAutoComplete::~TXQZEditAutoComplete()
{
    TAutoCompleteList *list = FPopupWindow.data();
    CancelPopup();
    delete list;
}

// ===========================================================================
// Properties

void TXQZEditAutoComplete::SetStrListIndex(int AValue)
{
    if (!FStringList)
        return;
    FStrListIndex = std::min(AValue, FStringList->Count() - 1);
}

void TXQZEditAutoComplete::SetEnabled(bool AValue)
{
    FEnabled = AValue;
    if (!FEnabled)
        CancelPopup();
}

QStringList *TXQZEditAutoComplete::Entries() const
{
    if (!FStringList || !FSource.Contains(asStringList))
        return nullptr;
    // An index that names no item (an empty container) means no entries.
    TXQZStringListItem *item = FStringList->Find(FStrListIndex);
    return item ? &item->Strings() : nullptr;
}

QString TXQZEditAutoComplete::getS(const QString &s) const
{
    return FCaseSensitive ? s : s.toUpper();
}

bool TXQZEditAutoComplete::StartsWith(const QString &AEntry, const QString &AText) const
{
    return getS(AEntry).startsWith(getS(AText));
}

bool TXQZEditAutoComplete::IsInert(TXQZBaseEdit *anEditControl)
{
    // A password never meets the entries: neither completed nor listed nor
    // recorded.
    const auto *edit = qobject_cast<TXQZCustomEdit *>(anEditControl);
    return edit && edit->IsMasked();
}

QListWidget *TXQZEditAutoComplete::PopupWindow() const
{
    return FPopupWindow.data();
}

// ===========================================================================
// Completion

QString TXQZEditAutoComplete::CompleteText(TXQZBaseEdit *anEditControl, const QString &aText)
{
    QString result = aText;
    FBuffered = aText;
    const QStringList *entries = Entries();
    if (FMode.Contains(amText) && entries) {
        const QString key = getS(aText);
        for (const QString &entry : *entries) {
            const QString form = getS(entry);
            if (fIsExact ? form == key : form.startsWith(key)) {
                result = entry;
                break;
            }
        }
    }
    ShowMatches(anEditControl);
    return result;
}

void TXQZEditAutoComplete::ShowMatches(TXQZBaseEdit *anEditControl)
{
    if (!FMode.Contains(amPopup))
        return;
    if (FBuffered.isEmpty())
        CancelPopup();
    else
        Popup(anEditControl, FBuffered);
}

void TXQZEditAutoComplete::AutoCompleteText(TXQZBaseEdit *anEditControl, const QString &AText)
{
    if (!FEnabled || FChanging || !anEditControl || IsInert(anEditControl))
        return;
    // A copy: the caller may pass the edit's own text, which changes below.
    const QString aText = AText;
    const QString s = CompleteText(anEditControl, aText);
    if (getS(s) == getS(aText))
        return;
    {
        TFlagGuard changing(FChanging);
        // One undoable edit: the tail alone when the typed text is the
        // entry's beginning as it stands, else the whole text (its case).
        if (s.startsWith(aText))
            anEditControl->Insert(int(aText.size()) + 1, s.mid(aText.size()));
        else
            anEditControl->Replace(1, anEditControl->GetLength(), s);
    }
    if (anEditControl->Text() != s)
        return; // refused (read-only, too long)
    // The completed tail is selected, so that typing on replaces it.
    anEditControl->WithinUpdate([&] {
        anEditControl->SetCurrentChar(int(aText.size()) + 1);
        anEditControl->SetSelStart(int(aText.size()) + 1);
        anEditControl->SetSelLength(int(s.size() - aText.size()));
    });
}

void TXQZEditAutoComplete::FollowText(TXQZBaseEdit *anEditControl, const QString &aText)
{
    if (!FEnabled || FChanging || !anEditControl || IsInert(anEditControl))
        return;
    FBuffered = aText;
    ShowMatches(anEditControl);
}

// ===========================================================================
// Recording entries

void TXQZEditAutoComplete::Add(TXQZBaseEdit *anEditControl, const QString &aText)
{
    if (!FEnabled || IsInert(anEditControl) || aText.isEmpty())
        return;
    bool add = true;
    TXQZAutoCompleteSource addTo = asStringList;
    QStringList *entries = Entries();
    if (entries) {
        const QString key = getS(aText);
        for (const QString &entry : *entries)
            if (getS(entry) == key)
                return; // known
    }
    QString text = aText;
    if (FOnAdd)
        FOnAdd(this, anEditControl, text, add, addTo);
    // The handler may have switched the entry list or emptied the text.
    entries = Entries();
    if (add && addTo == asStringList && entries && !text.isEmpty())
        entries->append(text);
}

// ===========================================================================
// The drop-down list

void TXQZEditAutoComplete::Popup(TXQZBaseEdit *anEditControl, const QString &aText)
{
    QStringList matches;
    if (const QStringList *entries = Entries()) {
        // Sorted by the comparison form, the entries that start with the
        // text form one contiguous run.
        QStringList sorted = *entries;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [this](const QString &A, const QString &B) { return getS(A) < getS(B); });
        auto first = std::find_if(sorted.begin(), sorted.end(),
                                  [&](const QString &E) { return StartsWith(E, aText); });
        auto last = std::find_if(first, sorted.end(), [&](const QString &E) { return !StartsWith(E, aText); });
        for (auto it = first; it != last; ++it)
            matches.append(*it);
    }
    CreatePopup(anEditControl, matches);
}

void TXQZEditAutoComplete::CreatePopup(TXQZBaseEdit *anEditcontrol, const QStringList &AStrings)
{
    // No match: a list of entries that do not match must not stay, or Down
    // and Enter would put one of them into the edit.
    if (AStrings.isEmpty() || !anEditcontrol || IsInert(anEditcontrol)) {
        CancelPopup();
        return;
    }
    // The text is complete already.
    if (AStrings.size() == 1 && getS(AStrings.first()) == getS(anEditcontrol->Text())) {
        CancelPopup();
        return;
    }
    if (FEdit && FEdit != anEditcontrol)
        CancelPopup();
    if (!FPopupWindow) {
        auto *list = new TAutoCompleteList(anEditcontrol);
        list->OnMouseUp = [this](const QPoint &APos) { ListBoxMouseUp(APos); };
        FPopupWindow = list;
    }
    if (!FEdit) {
        FEdit = anEditcontrol;
        // The edit's keys, wheel and focus loss steer the list from now on;
        // its window moving away cancels it.
        anEditcontrol->installEventFilter(this);
        FWindow = anEditcontrol->window();
        if (FWindow != anEditcontrol)
            FWindow->installEventFilter(this);
    }
    TAutoCompleteList *list = FPopupWindow.data();
    list->clear();
    list->addItems(AStrings);
    list->setCurrentRow(-1);
    list->clearSelection();
    const int rows = std::min(int(AStrings.size()), FDropDownRows);
    const int height = list->sizeHintForRow(0) * rows + 2 * list->frameWidth();
    const QPoint under = anEditcontrol->mapToGlobal(QPoint(0, anEditcontrol->height()));
    list->setGeometry(under.x(), under.y(), anEditcontrol->width(), height);
    list->show();
    list->raise();
}

void TXQZEditAutoComplete::CancelPopup()
{
    if (!FPopupWindow)
        return;
    if (FEdit)
        FEdit->removeEventFilter(this);
    if (FWindow)
        FWindow->removeEventFilter(this);
    FEdit = nullptr;
    FWindow = nullptr;
    TAutoCompleteList *list = FPopupWindow.data();
    FPopupWindow = nullptr;
    list->hide();
    // The list may be closing from inside its own mouse handler.
    list->deleteLater();
}

int TXQZEditAutoComplete::SelectedRow() const
{
    if (!FPopupWindow)
        return -1;
    const QList<QListWidgetItem *> selected = FPopupWindow->selectedItems();
    return selected.isEmpty() ? -1 : FPopupWindow->row(selected.first());
}

void TXQZEditAutoComplete::SelectRow(int ARow)
{
    FPopupWindow->setCurrentRow(ARow);
    FPopupWindow->scrollToItem(FPopupWindow->item(ARow));
}

void TXQZEditAutoComplete::SetEditText(TXQZBaseEdit *AEdit, const QString &AText)
{
    if (!AEdit || AEdit->Text() == AText)
        return;
    TFlagGuard changing(FChanging);
    AEdit->Replace(1, AEdit->GetLength(), AText);
}

void TXQZEditAutoComplete::setEdit(TXQZBaseEdit *AEdit)
{
    if (!AEdit)
        return;
    AEdit->SetCurrentChar(AEdit->GetLength() + 1);
    AEdit->SelectAll();
}

void TXQZEditAutoComplete::TakeSelection()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    SetEditText(FEdit, FPopupWindow->item(row)->text());
    setEdit(FEdit);
}

void TXQZEditAutoComplete::ListBoxMouseUp(const QPoint &APos)
{
    if (!FPopupWindow || !FEdit)
        return;
    QPointer<TXQZBaseEdit> edit = FEdit;
    if (QListWidgetItem *item = FPopupWindow->itemAt(APos))
        SetEditText(edit, item->text());
    setEdit(edit);
    if (fOnSel && edit)
        fOnSel(this, edit, edit->Text());
    if (edit)
        emit selected(edit, edit->Text());
    CancelPopup();
}

bool TXQZEditAutoComplete::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FWindow.data() && AWatched != FEdit.data()) {
        // The list would stay where the edit was: cancel as for focus loss.
        if (AEvent->type() == QEvent::Move || AEvent->type() == QEvent::Resize) {
            try {
                SetEditText(FEdit, FBuffered);
                setEdit(FEdit);
                CancelPopup();
            } catch (...) {
                TXQZUserDialogs::HandleException(FWindow.data());
            }
        }
        return false;
    }
    if (AWatched != FEdit.data())
        return false;
    switch (AEvent->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusOut:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        break;
    default:
        return false;
    }
    try {
        // What is chosen before the edit handles the event: typing a space
        // may rebuild or close the list.
        const QPointer<TXQZBaseEdit> edit = FEdit;
        const int row = SelectedRow();
        const TChoice choice{edit, row >= 0, row >= 0 ? FPopupWindow->item(row)->text() : QString()};
        // The edit handles the event first, as it would without the list.
        static_cast<QObject *>(edit.data())->event(AEvent);
        AfterEditEvent(AEvent, choice);
    } catch (...) {
        TXQZUserDialogs::HandleException(qobject_cast<QWidget *>(AWatched));
    }
    return true;
}

void TXQZEditAutoComplete::AfterEditEvent(QEvent *AEvent, const TChoice &AChoice)
{
    switch (AEvent->type()) {
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        if (!FEdit)
            return;
        // Leaving brings back the text as typed.
        SetEditText(FEdit, FBuffered);
        setEdit(FEdit);
        CancelPopup();
        return;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(AEvent);
        if (key->key() == Qt::Key_Escape) {
            if (!FEdit)
                return;
            SetEditText(FEdit, FBuffered);
            setEdit(FEdit);
            CancelPopup();
        } else if (IsEnter(key->key()) || key->key() == Qt::Key_Space) {
            ChooseSelection(AChoice);
        }
        return;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(AEvent);
        if (!FPopupWindow || key->isAutoRepeat())
            return;
        const int row = SelectedRow();
        if (key->key() == Qt::Key_Up && row > 0)
            SelectRow(row - 1);
        else if (key->key() == Qt::Key_Down && row + 1 < FPopupWindow->count())
            SelectRow(row + 1);
        else if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down)
            return;
        TakeSelection();
        return;
    }
    case QEvent::Wheel: {
        if (!FPopupWindow)
            return;
        const int row = SelectedRow();
        const int delta = static_cast<QWheelEvent *>(AEvent)->angleDelta().y();
        // A horizontal-only turn is no turn of the wheel that steers the list.
        if (static_cast<QWheelEvent *>(AEvent)->angleDelta().x() != 0 && delta == 0)
            return;
        if (delta <= 0 && row + 1 < FPopupWindow->count())
            SelectRow(row + 1);
        else if (delta > 0 && row > 0)
            SelectRow(row - 1);
        TakeSelection();
        return;
    }
    default:
        return;
    }
}

void TXQZEditAutoComplete::ChooseSelection(const TChoice &AChoice)
{
    if (!AChoice.Edit)
        return;
    if (AChoice.HasEntry) {
        SetEditText(AChoice.Edit, AChoice.Entry);
        setEdit(AChoice.Edit);
        if (fOnSel && AChoice.Edit)
            fOnSel(this, AChoice.Edit, AChoice.Edit->Text());
        if (AChoice.Edit)
            emit selected(AChoice.Edit, AChoice.Edit->Text());
    }
    CancelPopup();
}

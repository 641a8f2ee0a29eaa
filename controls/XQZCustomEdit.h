#pragma once
// The single-line edit control. On top of the base edit it lays the text out
// in one row that scrolls horizontally with the caret, presents the whole
// text to its spell link as one fragment, and adds a password mask, a cue
// banner (a grey hint while the edit is empty and unfocused), special buttons
// inside its frame, automatic height and an optional auto-complete component.
//
// While PasswordChar is set the display shows the mask, spelling sees an
// empty text, copying and pasting are refused and auto-complete stays out.

#include "controls/XQZBaseEdit.h"
#include "controls/XQZEditAutoComplete.h"
#include "framework/XQZExport.h"
#include "framework/XQZSpecialButtons.h"

#include <QPointer>

#include <functional>
#include <memory>

class TXQZEditSpellHost;
class TXQZEditTextLayout;

using TXQZOnBtnClick = std::function<void(QObject *Sender, TXQZSpecialButton *Btn, int index)>;

class XQZ_EXPORT TXQZCustomEdit : public TXQZBaseEdit
{
    Q_OBJECT
    Q_PROPERTY(QChar PasswordChar READ PasswordChar WRITE SetPasswordChar)
    Q_PROPERTY(QString CueBanner READ CueBanner WRITE SetCueBanner)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(int CustomButtonWidth READ CustomButtonWidth WRITE SetCustomButtonWidth)
    Q_PROPERTY(XQZButtonEnums::TXQZUserButtonStyle CustomButtonsStyle READ CustomButtonsStyle WRITE SetCustomButtonsStyle)
    Q_PROPERTY(bool TabOnEnter READ TabOnEnter WRITE SetTabOnEnter)

public:
    explicit TXQZCustomEdit(QWidget *AParent = nullptr);
    ~TXQZCustomEdit() override;

    // The mask character; a null character shows the text itself.
    QChar PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(QChar AValue);
    bool IsMasked() const { return !FPasswordChar.isNull(); }

    QString CueBanner() const { return FCueBanner; }
    void SetCueBanner(const QString &AValue);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool AValue);

    TXQZSpecialButtons *CustomButtons() const { return FCustomButtons.get(); }
    void SetCustomButtons(const TXQZSpecialButtons &AValue) { FCustomButtons->Assign(AValue); }
    int CustomButtonWidth() const { return FCustomButtonWidth; }
    void SetCustomButtonWidth(int AValue);
    TXQZUserButtonStyle CustomButtonsStyle() const { return FCustomButtonStyle; }
    void SetCustomButtonsStyle(TXQZUserButtonStyle AValue) { SetCustomButtonStyle(AValue); }
    void SetOnBtnClick(TXQZOnBtnClick AValue) { FOnBtnClick = std::move(AValue); }
    // Clicks custom button AIndex; an index outside the collection does nothing.
    void BtnClick(int AIndex);

    TXQZEditAutoComplete *AutoComplete() const { return FAutoComplete.data(); }
    void SetAutoComplete(TXQZEditAutoComplete *AValue);

    bool TabOnEnter() const { return TabEnter(); }
    void SetTabOnEnter(bool AValue) { SetTabEnter(AValue); }

    // The layout of the one row (owned by the edit).
    TXQZEditTextLayout *DisplayText() const { return FDisplayText.get(); }

    // Widens or narrows the edit so that its text area holds the text and
    // one more character: the frame and the buttons are added on top.
    virtual void CorrectWidth();
    // Applies AutoSize: the height that fits the font and the frame, and a
    // width that leaves room for the buttons.
    virtual void CorrectBounds();
    // The height CorrectBounds gives the edit.
    int AutoHeight();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Whether the cue banner is due (the text is empty).
    virtual bool ShowCueBanner();
    bool AllowCopyPaste() override;

signals:
    // Emitted after OnBtnClick with the button's index.
    void buttonClicked(int index);
    // As QLineEdit's: Return or Enter was pressed (before TabOnEnter moves
    // the focus on).
    void returnPressed();
    // As QLineEdit's: Return or Enter was pressed, or the edit lost the
    // focus (not to a popup) with its text changed since the last time.
    void editingFinished();

protected:
    // --- The base edit's operations ----------------------------------------

    TXQZSpellHost *CreateSpellHost() override;
    void LayoutInvalidated(TXQZEditChanges AChanges, int At) override;
    void GetCaretPos(int &X, int &Y, bool &ARedraw, bool &AScrolled) override;
    void GetCharXY(int APos, int &X, int &Y) override;
    int GetCharNear(QPoint P) override;
    void SetNewText() override;
    void DrawEditText(QPainter *C) override;
    void FinishedSetSelText() override;
    bool RedrawOnEnter() override;
    bool RedrawOnExit() override;
    void ModifyPaintRect(TRect &ARect) override;
    void ModifyTextRect(TRect &ARect) override;

    // --- Operations of the single-line edit --------------------------------

    // The text to display and whether it is spelled: the mask replaces it.
    virtual void GetDisplayText(QString &S, bool &ASpellCheck);
    // Called before the text is drawn; the text colour may be changed here.
    virtual void RedefineTextColor(QPainter *C);
    // Raises OnBtnClick.
    virtual void DoAClick(TXQZSpecialButton *Btn, int index);
    virtual void DrawSpecialTextBackground(QPainter *C, const TRect &R);
    virtual void SetCustomButtonStyle(TXQZUserButtonStyle AValue);
    virtual void PaintCueBanner(QPainter *C);

    // The key table's part of the edit: Up and Down act as Left and Right;
    // Enter records the text with the auto-complete component. The rest is
    // the base edit's table.
    bool GetCommandKey(int &AKey, Qt::KeyboardModifiers AShift) override;
    bool IsCommandKey(int AKey, Qt::KeyboardModifiers AShift) override;

    // --- Qt entry points ---------------------------------------------------

    void focusInEvent(QFocusEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;

private:
    // Lays the custom buttons out again.
    void ButtonsChanged();
    void DrawSelection(QPainter *C, int AOriginX);
    bool AutoCompleteActive() const;

    QChar FPasswordChar;
    std::unique_ptr<TXQZEditTextLayout> FDisplayText;
    bool FAutoSize = false;
    std::unique_ptr<TXQZSpecialButtons> FCustomButtons;
    int FCustomButtonWidth = 16;
    TXQZUserButtonStyle FCustomButtonStyle = ubsIntegrated;
    QPointer<TXQZEditAutoComplete> FAutoComplete;
    TXQZOnBtnClick FOnBtnClick;
    QString FCueBanner;
    bool FIsEmpty = false;
    bool FEditedSinceFinished = false;  // text changed since editingFinished
};

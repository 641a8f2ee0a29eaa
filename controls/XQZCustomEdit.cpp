#include "controls/XQZCustomEdit.h"

#include "controls/XQZEditAutoComplete.h"
#include "controls/XQZEditSpellHost.h"
#include "controls/XQZEditTextLayout.h"
#include "framework/XQZRowMeasure.h"
#include "framework/XQZUserDialogs.h"
#include "spell/XQZSpellLink.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

TXQZCustomEdit::TXQZCustomEdit(QWidget *AParent)
    : TXQZBaseEdit(AParent)
    , FDisplayText(std::make_unique<TXQZEditTextLayout>(this))
    , FCustomButtons(std::make_unique<TXQZSpecialButtons>(this))
{
    FCustomButtons->SetOnClick([this](TXQZSpecialButton *Btn, int index) { DoAClick(Btn, index); });
    FCustomButtons->SetOnLayoutChange([this] { ButtonsChanged(); });
    connect(this, &TXQZBaseEdit::textChanged, this, [this] { FEditedSinceFinished = true; });
    resize(121, AutoHeight());
    InitializeEdit();
}

TXQZCustomEdit::~TXQZCustomEdit()
{
    // A drop-down still steering this edit lets go before the edit's parts go.
    if (FAutoComplete && FAutoComplete->Edit() == this)
        FAutoComplete->CancelPopup();
    // The link goes while the layout it reads still exists.
    FinalizeEdit();
    FCustomButtons.reset();
    FDisplayText.reset();
}

// ===========================================================================
// Properties

void TXQZCustomEdit::SetPasswordChar(QChar AValue)
{
    if (AValue == FPasswordChar)
        return;
    FPasswordChar = AValue;
    // Input methods neither show, learn nor predict a password.
    const Qt::InputMethodHints secret = Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    setInputMethodHints(IsMasked() ? inputMethodHints() | secret : inputMethodHints() & ~secret);
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImHints);
    // A drop-down of clear entries must not stay under a password.
    if (IsMasked() && FAutoComplete && FAutoComplete->Edit() == this)
        FAutoComplete->CancelPopup();
    InvalidateText(1);
}

void TXQZCustomEdit::SetCueBanner(const QString &AValue)
{
    if (AValue == FCueBanner)
        return;
    FCueBanner = AValue;
    update();
}

void TXQZCustomEdit::SetAutoSize(bool AValue)
{
    if (AValue == FAutoSize)
        return;
    FAutoSize = AValue;
    if (!FAutoSize) {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
    CorrectBounds();
}

void TXQZCustomEdit::SetCustomButtonWidth(int AValue)
{
    AValue = std::max(AValue, 0);
    if (AValue == FCustomButtonWidth)
        return;
    FCustomButtonWidth = AValue;
    ButtonsChanged();
}

void TXQZCustomEdit::SetCustomButtonStyle(TXQZUserButtonStyle AValue)
{
    if (AValue == FCustomButtonStyle)
        return;
    FCustomButtonStyle = AValue;
    if (!IsUpdating())
        ButtonsChanged();
}

void TXQZCustomEdit::SetAutoComplete(TXQZEditAutoComplete *AValue)
{
    if (FAutoComplete == AValue)
        return;
    if (FAutoComplete && FAutoComplete->Edit() == this)
        FAutoComplete->CancelPopup();
    FAutoComplete = AValue;
}

void TXQZCustomEdit::BtnClick(int AIndex)
{
    if (AIndex < 0 || AIndex >= FCustomButtons->Count())
        return;
    FCustomButtons->Items(AIndex)->DoClick();
}

void TXQZCustomEdit::DoAClick(TXQZSpecialButton *Btn, int index)
{
    if (FOnBtnClick)
        FOnBtnClick(this, Btn, index);
    emit buttonClicked(index);
}

void TXQZCustomEdit::ButtonsChanged()
{
    // The buttons take their places while the rectangles are computed.
    SetupRects();
    InvalidateLayout(TXQZEditChanges{euCursorAppearance, euTextAppearance}, CurrentChar());
    CorrectBounds();
}

// ===========================================================================
// Layout and spelling

TXQZSpellHost *TXQZCustomEdit::CreateSpellHost()
{
    return new TXQZEditSpellHost(this);
}

void TXQZCustomEdit::GetDisplayText(QString &S, bool &ASpellCheck)
{
    if (!IsMasked())
        return;
    S = QString(S.size(), FPasswordChar);
    ASpellCheck = false;
}

void TXQZCustomEdit::LayoutInvalidated(TXQZEditChanges AChanges, int At)
{
    Q_UNUSED(At);
    if (AChanges.Contains(euTextChanged)) {
        FIsEmpty = false;
        QString text = Text();
        bool spellCheck = true;
        GetDisplayText(text, spellCheck);
        FDisplayText->Invalidate(AChanges, text, spellCheck);
    } else {
        FDisplayText->Invalidate(AChanges);
    }
    if (SpellLink())
        static_cast<TXQZEditSpellHost *>(SpellLink()->Host())->Invalidate(AChanges);
}

void TXQZCustomEdit::GetCaretPos(int &X, int &Y, bool &ARedraw, bool &AScrolled)
{
    X = FDisplayText->GetCaretPos(ARedraw, AScrolled);
    Y = TextRect().Top;
}

void TXQZCustomEdit::GetCharXY(int APos, int &X, int &Y)
{
    X = FDisplayText->CharPosToX(APos);
    Y = TextRect().Top;
}

int TXQZCustomEdit::GetCharNear(QPoint P)
{
    return FDisplayText->GetCharNear(P.x());
}

void TXQZCustomEdit::SetNewText()
{
    WithinUpdate([&] {
        SetSelStart(1);
        SetSelLength(0);
        InvalidateText(1);
    });
}

bool TXQZCustomEdit::AutoCompleteActive() const
{
    return FAutoComplete && FAutoComplete->Enabled() && !IsMasked();
}

void TXQZCustomEdit::FinishedSetSelText()
{
    TXQZBaseEdit::FinishedSetSelText();
    if (!AutoCompleteActive())
        return;
    // Completion follows text typed or pasted at the end only: after a
    // deletion it would put back what the user just removed.
    const bool inserted = (FInsert || FIsPasting) && !FIsDeleting && CurrentChar() == GetLength() + 1;
    const bool wasInsert = FInsert;
    const bool wasPasting = FIsPasting;
    // The completion is an edit of its own, not typed text.
    FInsert = false;
    FIsPasting = false;
    try {
        const QString text = Text();
        if (inserted)
            FAutoComplete->AutoCompleteText(this, text);
        else
            FAutoComplete->FollowText(this, text);
    } catch (...) {
        FInsert = wasInsert;
        FIsPasting = wasPasting;
        throw;
    }
    FInsert = wasInsert;
    FIsPasting = wasPasting;
}

bool TXQZCustomEdit::AllowCopyPaste()
{
    return !IsMasked() && TXQZBaseEdit::AllowCopyPaste();
}

bool TXQZCustomEdit::RedrawOnEnter()
{
    return !FCueBanner.isEmpty();
}

bool TXQZCustomEdit::RedrawOnExit()
{
    return !FCueBanner.isEmpty();
}

bool TXQZCustomEdit::ShowCueBanner()
{
    return GetLength() == 0;
}

// ===========================================================================
// Rectangles and size

void TXQZCustomEdit::ModifyPaintRect(TRect &ARect)
{
    if (!FCustomButtons || FCustomButtons->Count() == 0)
        return;
    // The frame is always the style's line-edit panel and there is no
    // separate themed look, so the buttons sit flush inside the frame.
    const int w = FCustomButtonWidth;
    const int left = FCustomButtons->LeftCount();
    const int right = FCustomButtons->RightCount();
    ARect.Left += left * w;
    ARect.Right -= right * w;
    int leftX = ARect.Left - left * w;
    int rightX = ARect.Right;
    for (int i = 0; i < FCustomButtons->Count(); ++i) {
        TXQZSpecialButton *button = FCustomButtons->Items(i);
        button->SetStyle(FCustomButtonStyle);
        QToolButton *control = button->Button();
        if (!control)
            continue;
        int &x = button->Alignment() == baLeft ? leftX : rightX;
        control->setGeometry(x, ARect.Top, w, std::max(ARect.Bottom - ARect.Top, 0));
        control->show();
        x += w;
    }
}

void TXQZCustomEdit::ModifyTextRect(TRect &ARect)
{
    // The row sits in the vertical middle of a taller edit; every position
    // (caret, selection, marks) is measured from this rectangle's top.
    const int spare = (ARect.Bottom - ARect.Top) - RowHeight();
    if (spare > 0) {
        ARect.Top += spare / 2;
        ARect.Bottom = ARect.Top + RowHeight();
    }
}

int TXQZCustomEdit::AutoHeight()
{
    // A bevel in Windows mode (the style's panel) takes 5 pixels with the
    // row's spacing; the base edit's frame is always that panel.
    return RowHeight() * 5 / 4 + 5;
}

void TXQZCustomEdit::CorrectBounds()
{
    if (!FAutoSize)
        return;
    WithinUpdate([&] {
        const int h = AutoHeight();
        const int w = std::max(width(), FCustomButtons->Count() * FCustomButtonWidth + 30);
        // Layouts keep the height as well as a direct resize does.
        setFixedHeight(h);
        resize(w, h);
    });
}

void TXQZCustomEdit::CorrectWidth()
{
    // The text area is made as wide as asked; frame and buttons come on top.
    SetupRects();
    const TRect text = TextRect();
    const int chrome = width() - (text.Right - text.Left);
    const int wanted = TXQZRowMeasure(font()).TextWidth(QStringLiteral("Q")) + FDisplayText->Width();
    resize(chrome + wanted, height());
}

QSize TXQZCustomEdit::sizeHint() const
{
    auto *self = const_cast<TXQZCustomEdit *>(this);
    const int chars = TXQZRowMeasure(font()).TextWidth(QStringLiteral("x")) * 17;
    return QSize(chars + FCustomButtons->Count() * FCustomButtonWidth + 8, self->AutoHeight());
}

QSize TXQZCustomEdit::minimumSizeHint() const
{
    auto *self = const_cast<TXQZCustomEdit *>(this);
    return QSize(FCustomButtons->Count() * FCustomButtonWidth + 30, self->AutoHeight());
}

// ===========================================================================
// Painting

void TXQZCustomEdit::RedefineTextColor(QPainter *C)
{
    Q_UNUSED(C);
}

void TXQZCustomEdit::DrawSpecialTextBackground(QPainter *C, const TRect &R)
{
    Q_UNUSED(C);
    Q_UNUSED(R);
}

void TXQZCustomEdit::PaintCueBanner(QPainter *C)
{
    const TRect r = TextRect();
    C->save();
    C->setFont(font());
    C->setPen(palette().color(QPalette::PlaceholderText));
    C->setClipRect(r.ToQRect(), Qt::IntersectClip);
    TXQZRowMeasure(font()).Draw(C, r.Left, r.Top, FCueBanner);
    C->restore();
}

void TXQZCustomEdit::DrawEditText(QPainter *C)
{
    if (!hasFocus() && ShowCueBanner() && !FCueBanner.isEmpty()) {
        PaintCueBanner(C);
        return;
    }
    const TRect r = TextRect();
    DrawSpecialTextBackground(C, r);
    const int originX = r.Left + FDisplayText->ScrollOffset();
    C->setFont(font());
    C->setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    RedefineTextColor(C);
    // Only the part of the row inside the text rectangle is drawn.
    FDisplayText->Draw(C, originX, r.Top, r.Left, r.Right);
    if (SelLength() > 0 && !FNoSelection)
        DrawSelection(C, originX);
    if (FDisplayText->CheckSpell() && SpellLink()) {
        // The marks of the part in view only (a character on each side more).
        FDisplayText->SetDrawSpan(std::max(GetCharNear(QPoint(r.Left, 0)) - 1, 1),
                                  GetCharNear(QPoint(r.Right, 0)) + 1);
        try {
            SpellLink()->DrawErrors(C, 0, 0, originX, r.Top + RowHeight() - 2, &r);
        } catch (...) {
            FDisplayText->ClearDrawSpan();
            throw;
        }
        FDisplayText->ClearDrawSpan();
    }
}

void TXQZCustomEdit::DrawSelection(QPainter *C, int AOriginX)
{
    const TRect r = TextRect();
    // One piece per visual run of the selected characters.
    QRegion selected;
    for (const auto &area : FDisplayText->GetAreas(SelStart(), SelLength()))
        selected += QRect(AOriginX + area.first - 1, r.Top, area.second - area.first + 2, RowHeight());
    C->save();
    try {
        C->setClipRegion(selected, Qt::IntersectClip);
        C->fillRect(r.ToQRect(), HighlightBack());
        C->setPen(HighlightText());
        // Only the pieces of the row under the selection are drawn again.
        const QRect bounds = selected.boundingRect();
        FDisplayText->Draw(C, AOriginX, r.Top, std::max(bounds.left(), r.Left),
                           std::min(bounds.left() + bounds.width(), r.Right));
    } catch (...) {
        C->restore();
        throw;
    }
    C->restore();
}

// ===========================================================================
// Keys

bool TXQZCustomEdit::GetCommandKey(int &AKey, Qt::KeyboardModifiers AShift)
{
    // One row: Up and Down step by one character like Left and Right.
    if (AKey == Qt::Key_Up)
        AKey = Qt::Key_Left;
    else if (AKey == Qt::Key_Down)
        AKey = Qt::Key_Right;
    const bool enter = AKey == Qt::Key_Return || AKey == Qt::Key_Enter;
    if (enter) {
        emit returnPressed();
        FEditedSinceFinished = false;
        emit editingFinished();
    }
    if (enter && AutoCompleteActive() && FAutoComplete->AddUnknownOn().Contains(aaControlReturn))
        FAutoComplete->Add(this, Text());
    // Enter is the edit's only with TabOnEnter (the base moves the focus);
    // otherwise it is left unhandled, so that it reaches the dialog and its
    // default button, as with Qt's own line edit. An open drop-down takes
    // Enter before the edit sees it.
    return TXQZBaseEdit::GetCommandKey(AKey, AShift);
}

bool TXQZCustomEdit::IsCommandKey(int AKey, Qt::KeyboardModifiers AShift)
{
    return AKey == Qt::Key_Up || AKey == Qt::Key_Down || TXQZBaseEdit::IsCommandKey(AKey, AShift);
}

// ===========================================================================
// Focus and changes

void TXQZCustomEdit::focusInEvent(QFocusEvent *AEvent)
{
    TXQZBaseEdit::focusInEvent(AEvent);
    if (RedrawOnEnter())
        update();
}

void TXQZCustomEdit::focusOutEvent(QFocusEvent *AEvent)
{
    TXQZBaseEdit::focusOutEvent(AEvent);
    try {
        if (RedrawOnExit())
            update();
        if (AutoCompleteActive() && FAutoComplete->AddUnknownOn().Contains(aaControlExit))
            FAutoComplete->Add(this, Text());
        if (FEditedSinceFinished && AEvent->reason() != Qt::PopupFocusReason) {
            FEditedSinceFinished = false;
            emit editingFinished();
        }
    } catch (...) {
        TXQZUserDialogs::HandleException(this);
    }
}

void TXQZCustomEdit::changeEvent(QEvent *AEvent)
{
    TXQZBaseEdit::changeEvent(AEvent);
    if (AEvent->type() != QEvent::FontChange || !SpellLink())
        return;
    try {
        WithinUpdate([&] {
            // The row height changed with the font: rectangles and size follow.
            SetupRects();
            InvalidateLayout(TXQZEditChanges{euCursorAppearance, euTextAppearance}, CurrentChar());
            CorrectBounds();
        });
    } catch (...) {
        TXQZUserDialogs::HandleException(this);
    }
}

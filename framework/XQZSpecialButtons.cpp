/*
 * Each TXQZSpecialButton creates a QToolButton as a child of the owner widget and copies its
 * caption, icon, hint and style onto it; TXQZSpecialButtons owns the buttons through unique_ptr,
 * in a vector. A click travels from the tool button's clicked signal to DoClick and then to
 * ButtonClicked, which looks up the button's index and calls the OnClick handler. An exception
 * thrown on that path goes to TXQZUserDialogs::HandleException. Add, Delete, Clear, Assign and
 * each change of a button's alignment call LayoutChanged, which forwards to the OnLayoutChange
 * handler.
 */
#include "framework/XQZSpecialButtons.h"

#include "framework/XQZExceptions.h"
#include "framework/XQZUserDialogs.h"

#include <QToolButton>

namespace {
// Unit name passed to XQZ_ASSERT.
constexpr const char *UNIT = "XQZSpecialButtons";
}

// ===========================================================================
// TXQZSpecialButton

TXQZSpecialButton::TXQZSpecialButton(TXQZSpecialButtons *ACollection, QWidget *AOwner)
    : FCollection(ACollection)
    , FButton(new QToolButton(AOwner))
{
    // The control keeps the focus while its buttons are clicked.
    FButton->setFocusPolicy(Qt::NoFocus);
    // Children take on their parent's cursor in Qt, so the arrow is set explicitly to override the
    // owner's cursor.
    FButton->setCursor(Qt::ArrowCursor);
    FButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The tool button is the connection's context, so the connection ends with it, and the
    // destructor deletes it together with this object.
    QObject::connect(FButton.data(), &QToolButton::clicked, FButton.data(), [this] {
        try {
            // Exceptions from the OnClick handler are caught here, so none escape into Qt's event
            // loop.
            DoClick();
        } catch (...) {
            TXQZUserDialogs::HandleException(FButton.data());
        }
    });
    // Applies the default ubsIntegrated, which turns auto-raise on.
    SetStyle(FStyle);
    // A child created after its parent is shown stays hidden until shown.
    if (AOwner && AOwner->isVisible())
        FButton->show();
}

TXQZSpecialButton::~TXQZSpecialButton()
{
    // The owner may already have deleted its children.
    delete FButton.data();
}

void TXQZSpecialButton::SetAlignment(TXQZButtonAlignment AValue)
{
    // An unchanged alignment triggers no relayout.
    if (AValue == FAlignment)
        return;
    FAlignment = AValue;
    FCollection->LayoutChanged();
}

void TXQZSpecialButton::SetCaption(const QString &AValue)
{
    FCaption = AValue;
    // The value is stored even without a tool button, so Assign can still copy it.
    if (FButton)
        FButton->setText(AValue);
}

void TXQZSpecialButton::SetIcon(const QIcon &AValue)
{
    FIcon = AValue;
    if (!FButton)
        return;
    FButton->setIcon(AValue);
    // A set icon replaces the caption on the button, and clearing the icon shows the text again.
    FButton->setToolButtonStyle(AValue.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
}

void TXQZSpecialButton::SetHint(const QString &AValue)
{
    FHint = AValue;
    if (FButton)
        FButton->setToolTip(AValue);
}

void TXQZSpecialButton::SetStyle(TXQZUserButtonStyle AValue)
{
    FStyle = AValue;
    if (!FButton)
        return;
    // The raised styles keep their bevel; the others show it while hovered.
    const bool raised = AValue == ubsWin31 || AValue == ubsWin40 || AValue == ubsCombo;
    // Example: ubsFlat, ubsExplorer, ubsOffice and ubsIntegrated give auto-raise on; ubsWin31,
    // ubsWin40 and ubsCombo give it off.
    FButton->setAutoRaise(!raised);
}

void TXQZSpecialButton::DoClick()
{
    FCollection->ButtonClicked(this);
}

void TXQZSpecialButton::Assign(const TXQZSpecialButton &ASource)
{
    // The alignment is copied without LayoutChanged; TXQZSpecialButtons::Assign reports once after
    // copying every button.
    FAlignment = ASource.FAlignment;
    SetCaption(ASource.FCaption);
    SetIcon(ASource.FIcon);
    SetHint(ASource.FHint);
    FImageIndex = ASource.FImageIndex;
    SetStyle(ASource.FStyle);
}

// ===========================================================================
// TXQZSpecialButtons

TXQZSpecialButtons::TXQZSpecialButtons(QWidget *AOwner)
    : FOwner(AOwner)
{
}

TXQZSpecialButtons::~TXQZSpecialButtons() = default;

TXQZSpecialButton *TXQZSpecialButtons::Items(int AIndex) const
{
    XQZ_ASSERT(AIndex >= 0 && AIndex < Count(), UNIT);
    return FItems[std::size_t(AIndex)].get();
}

int TXQZSpecialButtons::IndexOf(const TXQZSpecialButton *AButton) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[std::size_t(i)].get() == AButton)
            return i;
    return -1;
}

TXQZSpecialButton *TXQZSpecialButtons::Add()
{
    FItems.push_back(std::make_unique<TXQZSpecialButton>(this, FOwner));
    LayoutChanged();
    return FItems.back().get();
}

void TXQZSpecialButtons::Delete(int AIndex)
{
    XQZ_ASSERT(AIndex >= 0 && AIndex < Count(), UNIT);
    // Erasing destroys the button and its tool button, and the indices of the buttons behind it
    // drop by one.
    FItems.erase(FItems.begin() + AIndex);
    LayoutChanged();
}

void TXQZSpecialButtons::Clear()
{
    // Clearing an empty collection does not trigger a relayout.
    if (FItems.empty())
        return;
    FItems.clear();
    LayoutChanged();
}

int TXQZSpecialButtons::LeftCount() const
{
    int n = 0;
    for (const auto &item : FItems)
        if (item->Alignment() == baLeft)
            ++n;
    return n;
}

int TXQZSpecialButtons::RightCount() const
{
    // Every alignment other than baLeft counts as right.
    return Count() - LeftCount();
}

void TXQZSpecialButtons::Assign(const TXQZSpecialButtons &ASource)
{
    // Without this guard, clearing first would destroy the source's own buttons.
    if (&ASource == this)
        return;
    FItems.clear();
    for (const auto &source : ASource.FItems) {
        FItems.push_back(std::make_unique<TXQZSpecialButton>(this, FOwner));
        FItems.back()->Assign(*source);
    }
    LayoutChanged();
}

void TXQZSpecialButtons::ButtonClicked(TXQZSpecialButton *AButton)
{
    const int index = IndexOf(AButton);
    // A button that is not in the collection reports nothing.
    if (index >= 0 && FOnClick)
        FOnClick(AButton, index);
}

void TXQZSpecialButtons::LayoutChanged()
{
    if (FOnLayoutChange)
        FOnLayoutChange();
}

#pragma once
// The special buttons of the edit controls: small buttons inside a control's
// frame, at its left or right end (a search glass, a clear cross ...). The
// collection belongs to the control; each button is a tool button child of
// the control that never takes the focus. The control places them; a click
// reaches the collection's OnClick with the button and its index.

#include "framework/XQZExport.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

// The look of a special button.
// The buttons' enumerations, registered with Qt's meta-object system so that
// form designers offer them as choices; their names stay usable unqualified.
namespace XQZButtonEnums {
Q_NAMESPACE_EXPORT(XQZ_EXPORT)

enum TXQZUserButtonStyle
{
    ubsWin31,      // raised, with a heavy outline
    ubsWin40,      // raised
    ubsFlat,       // flat, raised while hovered
    ubsExplorer,   // flat, raised while hovered
    ubsOffice,     // flat, raised while hovered
    ubsCombo,      // like a combo box's drop-down button
    ubsIntegrated  // drawn into the control's background
};

enum TXQZButtonAlignment
{
    baLeft,
    baRight
};

Q_ENUM_NS(TXQZUserButtonStyle)
Q_ENUM_NS(TXQZButtonAlignment)
} // namespace XQZButtonEnums
using namespace XQZButtonEnums;

class TXQZSpecialButtons;

class XQZ_EXPORT TXQZSpecialButton
{
public:
    TXQZSpecialButton(TXQZSpecialButtons *ACollection, QWidget *AOwner);
    ~TXQZSpecialButton();
    TXQZSpecialButton(const TXQZSpecialButton &) = delete;
    TXQZSpecialButton &operator=(const TXQZSpecialButton &) = delete;

    TXQZButtonAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TXQZButtonAlignment AValue);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &AValue);
    QIcon Icon() const { return FIcon; }
    void SetIcon(const QIcon &AValue);
    QString Hint() const { return FHint; }
    void SetHint(const QString &AValue);
    // Index into the owner's image list; −1 for none.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue) { FImageIndex = AValue; }

    // The button control (a child of the owner; nullptr once the owner is gone).
    QToolButton *Button() const { return FButton.data(); }
    void SetStyle(TXQZUserButtonStyle AValue);
    TXQZUserButtonStyle Style() const { return FStyle; }
    // Reports a click to the collection.
    void DoClick();
    void Assign(const TXQZSpecialButton &ASource);

private:
    TXQZSpecialButtons *FCollection;
    QPointer<QToolButton> FButton;
    TXQZButtonAlignment FAlignment = baRight;
    TXQZUserButtonStyle FStyle = ubsIntegrated;
    QString FCaption;
    QString FHint;
    QIcon FIcon;
    int FImageIndex = -1;
};

class XQZ_EXPORT TXQZSpecialButtons
{
public:
    using TClickEvent = std::function<void(TXQZSpecialButton *Btn, int AIndex)>;

    explicit TXQZSpecialButtons(QWidget *AOwner);
    ~TXQZSpecialButtons();
    TXQZSpecialButtons(const TXQZSpecialButtons &) = delete;
    TXQZSpecialButtons &operator=(const TXQZSpecialButtons &) = delete;

    QWidget *Owner() const { return FOwner; }
    int Count() const { return int(FItems.size()); }
    // The button at AIndex; outside 0 … Count − 1 an assertion fails.
    TXQZSpecialButton *Items(int AIndex) const;
    int IndexOf(const TXQZSpecialButton *AButton) const;
    TXQZSpecialButton *Add();
    void Delete(int AIndex);
    void Clear();
    int LeftCount() const;
    int RightCount() const;
    // Makes this collection a copy of ASource (buttons and their settings).
    void Assign(const TXQZSpecialButtons &ASource);

    void SetOnClick(TClickEvent AValue) { FOnClick = std::move(AValue); }
    // Called by a button when it is clicked.
    void ButtonClicked(TXQZSpecialButton *AButton);
    // Called whenever a button's alignment changes, so that the owner can lay
    // the buttons out again.
    void SetOnLayoutChange(std::function<void()> AValue) { FOnLayoutChange = std::move(AValue); }
    void LayoutChanged();

private:
    QWidget *FOwner;
    std::vector<std::unique_ptr<TXQZSpecialButton>> FItems;
    TClickEvent FOnClick;
    std::function<void()> FOnLayoutChange;
};

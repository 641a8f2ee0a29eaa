#pragma once
// The accessible interface of the own edit controls, as Qt's line edit and
// plain text edit present themselves: role EditableText (multi-line for the
// memo, a password field for a masked single-line edit), the name from the
// accessible name or a buddy label, and the text and editable-text
// interfaces over the edit's model. Offsets are 0-based UTF-16 positions of
// the edit's text; editing goes through the edit's Replace, so every change
// made by an assistive tool is one undo step like a user's.

#include <QAccessibleWidget>

class TXQZBaseEdit;

class TXQZEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    explicit TXQZEditAccessible(TXQZBaseEdit *AEdit);

    static QAccessibleInterface *Factory(const QString &AClassName, QObject *AObject);

    // --- QAccessibleInterface ------------------------------------------------

    void *interface_cast(QAccessible::InterfaceType AType) override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text AText) const override;

    // --- QAccessibleTextInterface --------------------------------------------

    void selection(int ASelectionIndex, int *AStartOffset, int *AEndOffset) const override;
    int selectionCount() const override;
    void addSelection(int AStartOffset, int AEndOffset) override;
    void removeSelection(int ASelectionIndex) override;
    void setSelection(int ASelectionIndex, int AStartOffset, int AEndOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int APosition) override;
    QString text(int AStartOffset, int AEndOffset) const override;
    QString textBeforeOffset(int AOffset, QAccessible::TextBoundaryType ABoundaryType, int *AStartOffset,
                             int *AEndOffset) const override;
    QString textAfterOffset(int AOffset, QAccessible::TextBoundaryType ABoundaryType, int *AStartOffset,
                            int *AEndOffset) const override;
    QString textAtOffset(int AOffset, QAccessible::TextBoundaryType ABoundaryType, int *AStartOffset,
                         int *AEndOffset) const override;
    int characterCount() const override;
    QRect characterRect(int AOffset) const override;
    int offsetAtPoint(const QPoint &APoint) const override;
    void scrollToSubstring(int AStartIndex, int AEndIndex) override;
    QString attributes(int AOffset, int *AStartOffset, int *AEndOffset) const override;

    // --- QAccessibleEditableTextInterface ------------------------------------

    void deleteText(int AStartOffset, int AEndOffset) override;
    void insertText(int AOffset, const QString &AText) override;
    void replaceText(int AStartOffset, int AEndOffset, const QString &AText) override;

private:
    TXQZBaseEdit *Edit() const;
    bool IsMultiLine() const;
    bool IsMasked() const;
    // The display row (the memo's wrapped row, the edit's one row) that
    // holds AOffset, as [AStart, AEnd) of the text.
    void RowRange(int AOffset, int &AStart, int &AEnd) const;
    // Offsets limited to 0 … length, in order.
    void Clamp(int &AStart, int &AEnd) const;
};

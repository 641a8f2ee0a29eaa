/*
 * Builds the single-line edit on TXQZCustomEdit without adding any behaviour.
 */
#include "controls/XQZEdit.h"

TXQZEdit::TXQZEdit(QWidget *AParent)
    : TXQZCustomEdit(AParent)
{
}

TXQZEdit::~TXQZEdit() = default;

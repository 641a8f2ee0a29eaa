/*
 * Constructs the form-ready memo on its parent and names the object "Memo".
 */
#include "controls/XQZMemo.h"

TXQZMemo::TXQZMemo(QWidget *AParent)
    : TXQZCustomMemo(AParent)
{
    setObjectName(QStringLiteral("Memo"));
}

TXQZMemo::~TXQZMemo() = default;

#pragma once
// The memo as placed on a form: the multi-line edit with all its settings
// available (they are all public on TXQZCustomMemo already).

#include "controls/XQZCustomMemo.h"

class XQZ_EXPORT TXQZMemo : public TXQZCustomMemo
{
    Q_OBJECT

public:
    explicit TXQZMemo(QWidget *AParent = nullptr);
    ~TXQZMemo() override;
};

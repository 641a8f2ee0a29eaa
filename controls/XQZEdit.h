#pragma once
// The single-line edit as programs use it: TXQZCustomEdit with every
// property available. It adds no behaviour of its own.

#include "controls/XQZCustomEdit.h"
#include "framework/XQZExport.h"

class XQZ_EXPORT TXQZEdit : public TXQZCustomEdit
{
    Q_OBJECT

public:
    explicit TXQZEdit(QWidget *AParent = nullptr);
    ~TXQZEdit() override;
};

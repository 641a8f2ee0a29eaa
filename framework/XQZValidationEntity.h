#pragma once
// A validator component: checks the value of the controls it is assigned to
// and tells each its verdict. Controls refer to it without owning it.

#include "framework/XQZExport.h"
#include "framework/XQZValidatedControl.h"

#include <QObject>

class XQZ_EXPORT TXQZValidationEntity : public QObject
{
    Q_OBJECT

public:
    explicit TXQZValidationEntity(QObject *AOwner = nullptr);
    ~TXQZValidationEntity() override;

    // Checks AControl's value and answers through its RespondToError.
    virtual void Validate(IXQZValidatedControl *AControl) = 0;
};

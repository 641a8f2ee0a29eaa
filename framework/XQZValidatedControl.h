#pragma once
// What a validator asks of the control it validates.

#include "framework/XQZExport.h"
#include <QString>

class XQZ_EXPORT IXQZValidatedControl
{
public:
    virtual ~IXQZValidatedControl() = default;
    // The value the validator checks.
    virtual QString GetValueToValidate() = 0;
    // The message the control wants shown with a validation error.
    virtual QString GetValidationMsgString() const = 0;
    // The validator's verdict: 0 for valid, greater for an error of that level.
    virtual void RespondToError(int AErrorLevel) = 0;
};

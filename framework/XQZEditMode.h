#pragma once
// The process-wide edit mode: insert versus overwrite, shared by every edit
// control of the process, and the modifier keys of the last key or mouse
// event. It lives in the framework's application object.

#include "framework/XQZExport.h"
#include "framework/XQZSet.h"

#include <Qt>

#include <functional>

enum TXQZEditMode
{
    emInsert,
    emShift,
    emCtrl,
    emAlt,
    emCaps,
    emNum,
    emScroll
};
using TXQZEditModes = TXQZSet<TXQZEditMode>;

class XQZ_EXPORT TXQZApplication
{
public:
    TXQZApplication();
    TXQZApplication(const TXQZApplication &) = delete;
    TXQZApplication &operator=(const TXQZApplication &) = delete;

    TXQZEditModes EditMode() const { return FEditMode; }
    // Stores the mode; raises OnEditModeChange only when it differs.
    void SetEditMode(TXQZEditModes AValue);

    // Sets emShift, emCtrl and emAlt to match AModifiers (one SetEditMode).
    void SetModifiers(Qt::KeyboardModifiers AModifiers);

    using TEditModeChangeEvent = std::function<void(TXQZApplication *Sender)>;
    const TEditModeChangeEvent &OnEditModeChange() const { return FOnEditModeChange; }
    void SetOnEditModeChange(TEditModeChangeEvent AValue) { FOnEditModeChange = std::move(AValue); }

private:
    TXQZEditModes FEditMode{emInsert};
    TEditModeChangeEvent FOnEditModeChange;
};

// The framework's application object of this process.
XQZ_EXPORT TXQZApplication &XQZApplication();

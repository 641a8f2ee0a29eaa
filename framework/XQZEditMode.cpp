/*
 * Keeps the process's single edit-mode set and notifies one listener when it changes;
 * XQZApplication creates that object on its first call.
 */
#include "framework/XQZEditMode.h"

TXQZApplication::TXQZApplication() = default;

void TXQZApplication::SetEditMode(TXQZEditModes AValue)
{
    if (AValue == FEditMode)
        return;
    FEditMode = AValue;
    if (FOnEditModeChange)
        FOnEditModeChange(this);
}

void TXQZApplication::SetModifiers(Qt::KeyboardModifiers AModifiers)
{
    // Working on a copy keeps emInsert and the other flags as they were and raises at most one
    // change event.
    TXQZEditModes mode = FEditMode;
    const auto mirror = [&mode](TXQZEditMode AFlag, bool AOn) {
        if (AOn)
            mode.Include(AFlag);
        else
            mode.Exclude(AFlag);
    };
    mirror(emShift, AModifiers.testFlag(Qt::ShiftModifier));
    mirror(emCtrl, AModifiers.testFlag(Qt::ControlModifier));
    mirror(emAlt, AModifiers.testFlag(Qt::AltModifier));
    SetEditMode(mode);
}

TXQZApplication &XQZApplication()
{
    static TXQZApplication application;
    return application;
}

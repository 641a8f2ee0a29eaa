#pragma once
// Conversions between the stored colour values and Qt's colours; system
// colours resolve against the application palette, so this needs Qt Gui.

#include "framework/XQZExport.h"
#include "framework/XQZColor.h"

#include <QColor>

// The RGB value 0x00BBGGRR of C; system colours are resolved to the current
// application palette.
XQZ_EXPORT TColor ColorToRGB(TColor C);
// The QColor of C (opaque).
XQZ_EXPORT QColor TColorToQColor(TColor C);
// The TColor (0x00BBGGRR) of an opaque QColor.
XQZ_EXPORT TColor QColorToTColor(const QColor &C);

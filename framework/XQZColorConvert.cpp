/*
 * Turns stored colour values into RGB and QColor and back. A value whose top byte is all ones is a
 * system colour. Its low byte picks a role from the application palette, which is read anew on
 * every call, so results follow palette changes. Any other value keeps only its low three bytes.
 */
#include "framework/XQZColorConvert.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// Palette role for the index of a system colour (the low byte).
QColor SystemColor(int AIndex)
{
    const QPalette pal = QGuiApplication::palette();
    // Indices not listed, such as 25 or anything above 30, fall to the window text colour.
    switch (AIndex) {
    case 0: return pal.color(QPalette::Button);              // scroll bar
    case 1: return pal.color(QPalette::Window);              // desktop
    case 2: case 27: return pal.color(QPalette::Highlight);  // active caption
    case 3: case 28: return pal.color(QPalette::Mid);        // inactive caption
    case 4: case 30: return pal.color(QPalette::Window);     // menu, menu bar
    case 5: return pal.color(QPalette::Base);                // window
    case 6: return pal.color(QPalette::Shadow);              // window frame
    case 7: return pal.color(QPalette::WindowText);          // menu text
    case 8: return pal.color(QPalette::Text);                // window text
    case 9: return pal.color(QPalette::HighlightedText);     // caption text
    case 10: case 11: return pal.color(QPalette::Mid);       // borders
    case 12: return pal.color(QPalette::Dark);               // application workspace
    case 13: case 29: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);              // button face
    case 16: return pal.color(QPalette::Dark);                // button shadow
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);
    case 18: return pal.color(QPalette::ButtonText);
    case 19: return pal.color(QPalette::Disabled, QPalette::WindowText);
    case 20: return pal.color(QPalette::Light);               // button highlight
    case 21: return pal.color(QPalette::Shadow);              // 3D dark shadow
    case 22: return pal.color(QPalette::Midlight);            // 3D light
    case 23: return pal.color(QPalette::ToolTipText);
    case 24: return pal.color(QPalette::ToolTipBase);
    case 26: return pal.color(QPalette::Link);                // hot light
    default: return pal.color(QPalette::WindowText);
    }
}

} // namespace

TColor ColorToRGB(TColor C)
{
    // Only the top and bottom bytes of a system colour count: clWindow, 0xFF000005, gives index 5
    // and the palette's base colour. For plain values the top byte is dropped, so 0x12FF0000 reads
    // as 0xFF0000.
    if ((static_cast<std::uint32_t>(C) & 0xFF000000u) == 0xFF000000u)
        return QColorToTColor(SystemColor(C & 0xFF));
    return static_cast<TColor>(static_cast<std::uint32_t>(C) & 0x00FFFFFFu);
}

QColor TColorToQColor(TColor C)
{
    const std::uint32_t rgb = static_cast<std::uint32_t>(ColorToRGB(C));
    // Red sits in the low byte: clNavy, 0x800000, gives red 0, green 0, blue 128.
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

TColor QColorToTColor(const QColor &C)
{
    // toRgb comes first so that a colour held in another spec still yields RGB components; alpha
    // is dropped.
    const QColor rgb = C.toRgb();
    return static_cast<TColor>(std::uint32_t(rgb.red()) | (std::uint32_t(rgb.green()) << 8)
                               | (std::uint32_t(rgb.blue()) << 16));
}

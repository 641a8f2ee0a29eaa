#pragma once
// A rectangle with exclusive right and bottom edges. Qt's QRect::right() is
// inclusive, so conversion happens only at the Qt boundary.

#include "framework/XQZExport.h"
#include <QRect>

struct XQZ_EXPORT TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }

    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    static TRect FromQRect(const QRect &R)
    {
        return TRect{R.x(), R.y(), R.x() + R.width(), R.y() + R.height()};
    }
    friend constexpr bool operator==(const TRect &A, const TRect &B)
    {
        return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
    }
};

using PRect = TRect *;

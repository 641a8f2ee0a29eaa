#include "XQZDesignerWidget.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

#include <exception>

namespace {

// A text line with a red wavy underline under its second word.
void DrawSpelledLine(QPainter &P, int AY, int AWidth)
{
    P.setPen(QPen(QColor(60, 60, 60), 2));
    P.drawLine(QPointF(4, AY), QPointF(9, AY));
    QPainterPath wave;
    wave.moveTo(12, AY + 1);
    for (int x = 12; x < AWidth - 4; x += 2)
        wave.lineTo(x + 2, AY + ((x / 2) % 2 ? 1 : -1) + 1);
    P.setPen(QPen(QColor(220, 30, 30), 1.2));
    P.drawPath(wave);
    P.setPen(QPen(QColor(60, 60, 60), 2));
    P.drawLine(QPointF(12, AY - 2), QPointF(AWidth - 5, AY - 2));
}

} // namespace

TXQZDesignerWidget::TXQZDesignerWidget(const QString &AClassName, const QString &AIncludeFile,
                                       const QString &AToolTip, QSize ASize, bool AMultiLine, TFactory AFactory,
                                       QObject *AParent)
    : QObject(AParent)
    , FClassName(AClassName)
    , FIncludeFile(AIncludeFile)
    , FToolTip(AToolTip)
    , FSize(ASize)
    , FMultiLine(AMultiLine)
    , FFactory(std::move(AFactory))
{
}

QIcon TXQZDesignerWidget::icon() const
{
    // Drawn rather than shipped: a framed field with one line (the edit) or
    // three (the memo) of text, one word marked as misspelled.
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = FMultiLine ? QRectF(0.5, 0.5, 21, 21) : QRectF(0.5, 5.5, 21, 11);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(frame);
    if (FMultiLine) {
        for (int y : {6, 11, 16})
            DrawSpelledLine(p, y, 22);
    } else {
        DrawSpelledLine(p, 11, 22);
    }
    return QIcon(pixmap);
}

QString TXQZDesignerWidget::domXml() const
{
    const QString name = FClassName.mid(4, 1).toLower() + FClassName.mid(5);
    return QStringLiteral("<ui language=\"c++\">\n"
                          " <widget class=\"%1\" name=\"%2\">\n"
                          "  <property name=\"geometry\">\n"
                          "   <rect><x>0</x><y>0</y><width>%3</width><height>%4</height></rect>\n"
                          "  </property>\n"
                          " </widget>\n"
                          "</ui>\n")
        .arg(FClassName, name)
        .arg(FSize.width())
        .arg(FSize.height());
}

QWidget *TXQZDesignerWidget::createWidget(QWidget *AParent)
{
    // Designer does not expect exceptions: a control that cannot be built
    // is reported as none.
    try {
        return FFactory(AParent);
    } catch (const std::exception &e) {
        qWarning("%s: %s", qPrintable(FClassName), e.what());
        return nullptr;
    }
}

void TXQZDesignerWidget::initialize(QDesignerFormEditorInterface *)
{
    FInitialized = true;
}

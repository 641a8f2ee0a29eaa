#pragma once
// A QML scene in an offscreen window with the module imported from the
// build, spelled by a checker of its own with the real en_US dictionary and
// a personal word list in a temporary folder; read back through the
// highlighter's state and the pixels the software renderer draws.

#include "quick/XQZQuickSpellChecker.h"
#include "quick/XQZQuickSpellHighlighter.h"
#include "spell/XQZSpellLink.h"
#include "support/TestPaths.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// The wave's colour as the software renderer draws it.
inline bool IsWavePixel(QRgb APixel)
{
    return qRed(APixel) > 200 && qGreen(APixel) < 60 && qBlue(APixel) < 60;
}

class QuickFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        ASSERT_TRUE(FTemp.isValid());
        FChecker = std::make_unique<TXQZQuickSpellChecker>();
        FChecker->SetPersonalFile(FTemp.filePath(QStringLiteral("personal.dic")));
        ASSERT_TRUE(FChecker->openPackage(TestPaths::Package(QStringLiteral("en_US.oxt"))))
            << qPrintable(FChecker->ErrorString());
        FEngine = std::make_unique<QQmlEngine>();
        FEngine->addImportPath(TestPaths::BinDir());
        FEngine->rootContext()->setContextProperty(QStringLiteral("testChecker"), FChecker.get());
    }

    void TearDown() override
    {
        // What the scene deleted later goes while its window can still
        // release what it drew with.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete FWindow.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FEngine.reset();
        FChecker.reset();
    }

    // Creates the scene (its root must be a Window) and shows it.
    void Load(const QString &AQml)
    {
        QQmlComponent component(FEngine.get());
        component.setData(AQml.toUtf8(), QUrl(QStringLiteral("file:///scene.qml")));
        QObject *root = component.create();
        ASSERT_NE(root, nullptr) << qPrintable(component.errorString());
        FWindow = qobject_cast<QQuickWindow *>(root);
        ASSERT_NE(FWindow.data(), nullptr);
        FWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow.data()));
        Render();
    }

    // A scene with one text item (objectName "editor") spelled by the
    // fixture's checker (highlighter objectName "highlighter").
    void LoadEditor(const QString &AItem, const QString &AText, const QString &AExtra = QString())
    {
        Load(QStringLiteral(R"(
import QtQuick
import QtQuick.Controls
import XQZSpell
Window {
    width: 400; height: 200
    %1 {
        id: editor; objectName: "editor"
        x: 0; y: 0; width: 400; height: 200
        font.family: "DejaVu Sans"; font.pixelSize: 16
        text: "%2"
        %3
        SpellHighlighter { objectName: "highlighter"; checker: testChecker }
    }
}
)")
                 .arg(AItem, AText, AExtra));
    }

    QQuickItem *Editor() const { return FWindow->findChild<QQuickItem *>(QStringLiteral("editor")); }
    TXQZQuickSpellHighlighter *Highlighter() const
    {
        return FWindow->findChild<TXQZQuickSpellHighlighter *>(QStringLiteral("highlighter"));
    }

    // Lets the waiting work run and draws a frame.
    QImage Render()
    {
        QCoreApplication::processEvents();
        return FWindow->grabWindow();
    }

    // Loading a text is an edit: a misspelled word at the caret is first
    // left unmarked. Lets the caret timer show it.
    void ShowCaretWord()
    {
        Render();
        if (Highlighter()->caretWordHidden()) {
            QTimerEvent tick(Highlighter()->Link()->CaretTimerObject()->timerId());
            QCoreApplication::sendEvent(Highlighter()->Link()->CaretTimerObject(), &tick);
        }
    }

    QStringList MarkedWords()
    {
        Render();
        QStringList words;
        for (const QVariant &mark : Highlighter()->marks())
            words << mark.toMap().value(QStringLiteral("word")).toString();
        return words;
    }

    // Where the text item shows the characters [AStart, AStart + ACount), in
    // window pixels.
    QRect TextRect(int AStart, int ACount)
    {
        QRectF first;
        QRectF last;
        QMetaObject::invokeMethod(Editor(), "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, AStart));
        QMetaObject::invokeMethod(Editor(), "positionToRectangle", Q_RETURN_ARG(QRectF, last),
                                  Q_ARG(int, AStart + ACount));
        const QRectF r(first.topLeft(), QPointF(last.left(), first.bottom()));
        return Editor()->mapRectToScene(r).toAlignedRect();
    }

    // Wave pixels in the band just below the characters [AStart, AStart + ACount).
    int WavePixelsUnder(const QImage &AImage, int AStart, int ACount)
    {
        const QRect text = TextRect(AStart, ACount);
        int n = 0;
        for (int y = text.bottom() - 3; y <= text.bottom() + 3; ++y)
            for (int x = text.left() + 1; x < text.right() - 1; ++x)
                if (QRect(QPoint(0, 0), AImage.size()).contains(x, y) && IsWavePixel(AImage.pixel(x, y)))
                    ++n;
        return n;
    }

    int WavePixels(const QImage &AImage)
    {
        int n = 0;
        for (int y = 0; y < AImage.height(); ++y)
            for (int x = 0; x < AImage.width(); ++x)
                n += IsWavePixel(AImage.pixel(x, y)) ? 1 : 0;
        return n;
    }

    int Position(const QString &AWord)
    {
        return int(Editor()->property("text").toString().indexOf(AWord));
    }

    void Type(const QString &AText)
    {
        Editor()->forceActiveFocus();
        for (const QChar c : AText)
            QTest::keyClick(FWindow.data(), c.toLatin1());
    }

    QTemporaryDir FTemp;
    std::unique_ptr<TXQZQuickSpellChecker> FChecker;
    std::unique_ptr<QQmlEngine> FEngine;
    QPointer<QQuickWindow> FWindow;
};

// Fires a running timer the way the event loop does.
inline void FireTimer(QTimer *ATimer)
{
    ASSERT_NE(ATimer, nullptr);
    ASSERT_TRUE(ATimer->isActive());
    QTimerEvent tick(ATimer->timerId());
    QCoreApplication::sendEvent(ATimer, &tick);
}

#pragma once
// One control of the component set as Qt Designer offers it: its class name,
// the header a generated form includes, the "Spelling" group, an icon and a
// tool tip, the form text Designer starts a new instance from, and a factory.

#include <QDesignerCustomWidgetInterface>
#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>

class TXQZDesignerWidget : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    using TFactory = std::function<QWidget *(QWidget *AParent)>;

    // AClassName and AIncludeFile as code names them; ASize the geometry a
    // new instance gets on the form; AMultiLine draws the memo's icon.
    TXQZDesignerWidget(const QString &AClassName, const QString &AIncludeFile, const QString &AToolTip,
                       QSize ASize, bool AMultiLine, TFactory AFactory, QObject *AParent = nullptr);

    QString name() const override { return FClassName; }
    QString group() const override { return QStringLiteral("Spelling"); }
    QString includeFile() const override { return FIncludeFile; }
    QString toolTip() const override { return FToolTip; }
    QString whatsThis() const override { return FToolTip; }
    QIcon icon() const override;
    bool isContainer() const override { return false; }
    QString domXml() const override;
    QWidget *createWidget(QWidget *AParent) override;
    bool isInitialized() const override { return FInitialized; }
    void initialize(QDesignerFormEditorInterface *ACore) override;

private:
    QString FClassName;
    QString FIncludeFile;
    QString FToolTip;
    QSize FSize;
    bool FMultiLine = false;
    TFactory FFactory;
    bool FInitialized = false;
};

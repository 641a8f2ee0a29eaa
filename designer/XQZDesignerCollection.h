#pragma once
// The plugin Qt Designer loads: the collection of the component set's
// controls it can place on a form. The spell checker and the dialogs are
// not widgets, so Designer cannot place them; a program creates them in code
// and hands the checker to the controls (SetSpellChecker).

#include <QDesignerCustomWidgetCollectionInterface>
#include <QList>
#include <QObject>

class TXQZDesignerCollection : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit TXQZDesignerCollection(QObject *AParent = nullptr);

    QList<QDesignerCustomWidgetInterface *> customWidgets() const override { return FWidgets; }

private:
    QList<QDesignerCustomWidgetInterface *> FWidgets;
};

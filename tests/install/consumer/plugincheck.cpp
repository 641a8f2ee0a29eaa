// Loads a Qt Designer plugin file the way Designer does and lists the widgets
// it offers, one "GROUP<TAB>CLASS<TAB>INCLUDE" line each, after creating
// each of them. Exits 0 when the plugin loaded and created every widget.
#include <QApplication>
#include <QDesignerCustomWidgetCollectionInterface>
#include <QDesignerCustomWidgetInterface>
#include <QPluginLoader>
#include <QWidget>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: plugincheck PLUGIN.so\n");
        return 2;
    }
    QPluginLoader loader(QString::fromLocal8Bit(argv[1]));
    auto *collection = qobject_cast<QDesignerCustomWidgetCollectionInterface *>(loader.instance());
    if (!collection) {
        std::fprintf(stderr, "plugincheck: %s\n", qPrintable(loader.errorString()));
        return 1;
    }
    QWidget form;
    int created = 0;
    const auto widgets = collection->customWidgets();
    for (QDesignerCustomWidgetInterface *w : widgets) {
        std::unique_ptr<QWidget> widget(w->createWidget(&form));
        created += widget != nullptr;
        std::printf("%s\t%s\t%s\n", qPrintable(w->group()), qPrintable(w->name()), qPrintable(w->includeFile()));
    }
    return !widgets.isEmpty() && created == widgets.size() ? 0 : 1;
}

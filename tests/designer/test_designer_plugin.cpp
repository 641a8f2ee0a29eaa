// The Designer plugin loads like any Designer plugin, lists the edit and the
// memo in the "Spelling" group with icons and tool tips, hands Designer form
// text it can parse, and creates working controls.

#include "controls/XQZEdit.h"
#include "controls/XQZMemo.h"

#include <QDesignerCustomWidgetCollectionInterface>
#include <QDesignerCustomWidgetInterface>
#include <QDomDocument>
#include <QPluginLoader>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DesignerPlugin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Loader.setFileName(QStringLiteral(XQZ_DESIGNER_PLUGIN));
        ASSERT_TRUE(Loader.load()) << Loader.errorString().toStdString();
        Collection = qobject_cast<QDesignerCustomWidgetCollectionInterface *>(Loader.instance());
        ASSERT_NE(Collection, nullptr);
    }

    QPluginLoader Loader;
    QDesignerCustomWidgetCollectionInterface *Collection = nullptr;
};

TEST_F(DesignerPlugin, AnswersDesignersInterfaceId)
{
    const QJsonObject meta = Loader.metaData();
    EXPECT_EQ(meta.value(QStringLiteral("IID")).toString(),
              QStringLiteral("org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface"));
}

TEST_F(DesignerPlugin, ListsAndCreatesTheEditAndTheMemo)
{
    const struct
    {
        const char *Class;
        const char *Include;
    } expected[] = {{"TXQZEdit", "controls/XQZEdit.h"}, {"TXQZMemo", "controls/XQZMemo.h"}};
    const QList<QDesignerCustomWidgetInterface *> widgets = Collection->customWidgets();
    ASSERT_EQ(widgets.size(), 2);
    QWidget form;
    for (int i = 0; i < 2; ++i) {
        QDesignerCustomWidgetInterface *w = widgets[i];
        SCOPED_TRACE(expected[i].Class);
        EXPECT_EQ(w->name(), QLatin1String(expected[i].Class));
        EXPECT_EQ(w->includeFile(), QLatin1String(expected[i].Include));
        EXPECT_EQ(w->group(), QStringLiteral("Spelling"));
        EXPECT_FALSE(w->toolTip().isEmpty());
        EXPECT_FALSE(w->icon().isNull());
        EXPECT_FALSE(w->isContainer());

        // The form text names the class and parses as XML.
        QDomDocument dom;
        ASSERT_TRUE(dom.setContent(w->domXml()));
        const QDomElement widget = dom.documentElement().firstChildElement(QStringLiteral("widget"));
        EXPECT_EQ(widget.attribute(QStringLiteral("class")), QLatin1String(expected[i].Class));

        std::unique_ptr<QWidget> created(w->createWidget(&form));
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->parentWidget(), &form);
        EXPECT_EQ(QString::fromLatin1(created->metaObject()->className()), QLatin1String(expected[i].Class));
        // A working control: text set as a form sets it comes back.
        EXPECT_TRUE(created->setProperty("Text", QStringLiteral("form text")));
        auto *edit = qobject_cast<TXQZBaseEdit *>(created.get());
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->Text(), QStringLiteral("form text"));
    }
}

} // namespace

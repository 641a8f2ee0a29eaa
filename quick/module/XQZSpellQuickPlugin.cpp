// The QML module XQZSpell: registers the types of libxqzspellquick when a
// program imports it. SpellMenu comes from SpellMenu.qml beside the plugin.

#include "quick/XQZQuickSpelling.h"

#include <QQmlExtensionPlugin>

class TXQZSpellQuickPlugin final : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    void registerTypes(const char *AUri) override { XQZRegisterQuickSpellTypes(AUri); }
};

#include "XQZSpellQuickPlugin.moc"

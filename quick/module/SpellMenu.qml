import QtQuick
import QtQuick.Controls
import XQZSpell

// The context menu of a spelled text item: the suggestions for the
// misspelled word at the pointer (or "No suggestions"), "Add to dictionary"
// and "Ignore all", then Cut, Copy and Paste.
//
//     TextArea {
//         id: editor
//         SpellHighlighter { id: spelling }
//         SpellMenu { id: menu; highlighter: spelling }
//         TapHandler {
//             acceptedButtons: Qt.RightButton
//             onTapped: (point) => menu.popupAt(point.position.x, point.position.y)
//         }
//     }
Menu {
    id: menu

    property SpellHighlighter highlighter
    readonly property Item target: highlighter ? highlighter.target : null
    // The misspelled word the menu was opened on ("" when none) and where.
    property int position: -1
    property string word: ""
    property var suggestionList: []

    // Opens the menu at (x, y) of the target. As in text editors the caret
    // moves to the point first, unless the point lies in the selection.
    function popupAt(x, y) {
        if (!target)
            return
        position = target.positionAt(x, y)
        const inSelection = target.selectionStart !== target.selectionEnd
                && position >= target.selectionStart && position <= target.selectionEnd
        if (!inSelection)
            target.cursorPosition = position
        word = target.readOnly ? "" : highlighter.misspelledWord(position)
        suggestionList = word !== "" ? highlighter.suggestions(position) : []
        fillSpellingEntries()
        popup(target, x, y)
    }

    property var spellingEntries: []

    function addEntry(component, properties) {
        // Owned by the menu: they go with it, before the window that shows them.
        const entry = component.createObject(menu, properties)
        menu.insertItem(spellingEntries.length, entry)
        spellingEntries.push(entry)
    }

    function fillSpellingEntries() {
        for (const entry of spellingEntries)
            menu.removeItem(entry)
        spellingEntries = []
        if (word === "")
            return
        if (suggestionList.length === 0)
            addEntry(commandEntry, { text: qsTr("No suggestions"), enabled: false, objectName: "noSuggestions" })
        for (let i = 0; i < suggestionList.length; ++i)
            addEntry(suggestionEntry, { text: suggestionList[i], objectName: "suggestion" + i })
        addEntry(separatorEntry, {})
        addEntry(commandEntry, { text: qsTr("Add to dictionary"), objectName: "addToDictionary", command: "add" })
        addEntry(commandEntry, { text: qsTr("Ignore all"), objectName: "ignoreAll", command: "ignore" })
        addEntry(separatorEntry, {})
    }

    Component {
        id: suggestionEntry
        MenuItem {
            onTriggered: menu.highlighter.replaceWord(menu.position, text)
        }
    }
    Component {
        id: commandEntry
        MenuItem {
            property string command
            onTriggered: {
                if (command === "add")
                    menu.highlighter.addToDictionary(menu.word)
                else if (command === "ignore")
                    menu.highlighter.ignoreAll(menu.word)
            }
        }
    }
    Component {
        id: separatorEntry
        MenuSeparator {}
    }

    // A field that hides what is typed never hands it out.
    readonly property bool textShown: target !== null && (target.echoMode === undefined || target.echoMode === TextInput.Normal)

    MenuItem {
        objectName: "cut"
        text: qsTr("Cut")
        enabled: menu.textShown && !menu.target.readOnly && menu.target.selectedText.length > 0
        onTriggered: menu.target.cut()
    }
    MenuItem {
        objectName: "copy"
        text: qsTr("Copy")
        enabled: menu.textShown && menu.target.selectedText.length > 0
        onTriggered: menu.target.copy()
    }
    MenuItem {
        objectName: "paste"
        text: qsTr("Paste")
        enabled: menu.target !== null && !menu.target.readOnly && menu.target.canPaste
        onTriggered: menu.target.paste()
    }
}

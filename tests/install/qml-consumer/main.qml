import QtQuick
import QtQuick.Controls
import XQZSpell

// A text area spelled by a checker of its own with the installed package:
// prints the marked words and exits 0 when exactly the misspelled ones are
// marked and the ready menu offers a suggestion for one of them.
Window {
    width: 400
    height: 100
    visible: true

    TextArea {
        id: editor
        anchors.fill: parent
        text: "This is wrold, helo world"

        SpellHighlighter {
            id: spelling
            checker: SpellChecker { packages: [packagePath] }
        }
        SpellMenu {
            id: menu
            highlighter: spelling
        }
    }

    Timer {
        interval: 300
        running: true
        onTriggered: {
            const words = spelling.marks().map(m => m.word)
            const suggestions = spelling.suggestions(editor.text.indexOf("wrold"))
            console.log("marked:", words.join(" "), "| suggestions for wrold:", suggestions.join(" "))
            const ok = words.join(" ") === "wrold helo" && suggestions.indexOf("world") >= 0 && menu.count === 3
            Qt.exit(ok ? 0 : 1)
        }
    }
}

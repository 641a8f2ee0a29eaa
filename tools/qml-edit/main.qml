import QtQuick
import QtQuick.Controls
import XQZSpell

// A text area in a window, spelled live, with the ready spelling menu on
// the right mouse button.
ApplicationWindow {
    id: window
    objectName: "window"
    title: "qml-edit"
    width: 640
    height: 420
    visible: true

    ScrollView {
        anchors.fill: parent

        TextArea {
            id: editor
            objectName: "editor"
            wrapMode: TextEdit.Wrap
            font.family: "DejaVu Sans"
            font.pixelSize: 16
            selectByMouse: true
            focus: true
            text: initialText

            SpellHighlighter {
                id: spelling
                objectName: "highlighter"
            }
            SpellMenu {
                id: menu
                objectName: "menu"
                highlighter: spelling
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: (eventPoint, button) => menu.popupAt(eventPoint.position.x, eventPoint.position.y)
            }
        }
    }
}

/*
 * Builds a JSON description of the application's visible widgets. Snapshot walks each top-level
 * widget depth first. Collect skips hidden subtrees and keeps widgets that have an object name or
 * are message boxes. Describe records class, screen rectangle, enabled and focus state, text, undo
 * availability, check state and list or tree rows. WriteFile stores the result as indented JSON
 * through QSaveFile.
 */
#include "demo/XQZDemoState.h"

#include "controls/XQZBaseEdit.h"
#include "framework/XQZExceptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// A row shows a check box when it holds a check state (the user-checkable
// flag is set on every list item by default and tells nothing).
QJsonValue CheckValue(const QVariant &AState)
{
    // Null rather than false tells a row without a box apart from an unchecked one.
    if (!AState.isValid())
        return QJsonValue(QJsonValue::Null);
    return AState.toInt() == Qt::Checked;
}

QJsonValue TextOf(QWidget *W)
{
    // The first matching cast wins, so a widget of several of these types reports the earliest
    // one.
    if (auto *m = qobject_cast<QMessageBox *>(W))
        return m->text();
    if (auto *e = qobject_cast<TXQZBaseEdit *>(W))
        return e->Text();
    if (auto *e = qobject_cast<QLineEdit *>(W))
        return e->text();
    if (auto *e = qobject_cast<QPlainTextEdit *>(W))
        return e->toPlainText();
    if (auto *e = qobject_cast<QTextEdit *>(W))
        return e->toPlainText();
    if (auto *l = qobject_cast<QLabel *>(W))
        return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(W))
        return b->text();
    return QJsonValue(QJsonValue::Null);
}

// Whether an edit can undo (null for anything else).
QJsonValue UndoOf(QWidget *W)
{
    if (auto *e = qobject_cast<TXQZBaseEdit *>(W))
        return e->CanUndo();
    if (auto *e = qobject_cast<QLineEdit *>(W))
        return e->isUndoAvailable();
    if (auto *e = qobject_cast<QPlainTextEdit *>(W))
        return e->document()->isUndoAvailable();
    if (auto *e = qobject_cast<QTextEdit *>(W))
        return e->document()->isUndoAvailable();
    return QJsonValue(QJsonValue::Null);
}

QJsonValue RowsOf(QWidget *W, QJsonValue &ACurrent)
{
    QJsonArray rows;
    if (auto *list = qobject_cast<QListWidget *>(W)) {
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem *item = list->item(i);
            // The text is wrapped in a one-element array, so list rows have the same shape as tree
            // rows, which hold one text per column.
            rows.append(QJsonObject{{QStringLiteral("text"), QJsonArray{item->text()}},
                                    {QStringLiteral("checked"),
                                     CheckValue(item->data(Qt::CheckStateRole))}});
        }
        ACurrent = list->currentRow();
        return rows;
    }
    if (auto *tree = qobject_cast<QTreeWidget *>(W)) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = tree->topLevelItem(i);
            QJsonArray texts;
            for (int c = 0; c < tree->columnCount(); ++c)
                texts.append(item->text(c));
            rows.append(QJsonObject{{QStringLiteral("text"), texts},
                                    {QStringLiteral("checked"),
                                     CheckValue(item->data(0, Qt::CheckStateRole))}});
        }
        // Only top-level items are listed. current is the index among them, and it is -1 when
        // nothing is current or the current item is a child.
        ACurrent = tree->currentItem() ? tree->indexOfTopLevelItem(tree->currentItem()) : -1;
        return rows;
    }
    // For widgets that are neither lists nor trees, both rows and current are null.
    ACurrent = QJsonValue(QJsonValue::Null);
    return QJsonValue(QJsonValue::Null);
}

QJsonObject Describe(QWidget *W, const QString &AName)
{
    // The rectangle is [x, y, width, height], with x and y in screen coordinates.
    const QPoint origin = W->mapToGlobal(QPoint(0, 0));
    QWidget *focus = QApplication::focusWidget();
    QJsonValue current;
    const QJsonValue rows = RowsOf(W, current);
    auto *check = qobject_cast<QCheckBox *>(W);
    return QJsonObject{
        {QStringLiteral("name"), AName},
        {QStringLiteral("class"), QString::fromLatin1(W->metaObject()->className())},
        {QStringLiteral("rect"), QJsonArray{origin.x(), origin.y(), W->width(), W->height()}},
        {QStringLiteral("enabled"), W->isEnabled()},
        {QStringLiteral("focus"), focus != nullptr && (focus == W || W->isAncestorOf(focus))},
        {QStringLiteral("text"), TextOf(W)},
        {QStringLiteral("undo"), UndoOf(W)},
        {QStringLiteral("checked"), check ? QJsonValue(check->isChecked()) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("rows"), rows},
        {QStringLiteral("current"), current},
    };
}

void Collect(QWidget *W, QJsonArray &AResult)
{
    // Children of a hidden widget are not visited either.
    if (!W->isVisible())
        return;
    QString name = W->objectName();
    if (qobject_cast<QMessageBox *>(W))
        name = QStringLiteral("MessageBox");
    // Unnamed widgets are left out, but their children are still walked.
    if (!name.isEmpty())
        AResult.append(Describe(W, name));
    for (QObject *child : W->children())
        if (child->isWidgetType())
            Collect(static_cast<QWidget *>(child), AResult);
}

} // namespace

QJsonArray TXQZDemoState::Snapshot()
{
    QJsonArray result;
    for (QWidget *top : QApplication::topLevelWidgets())
        Collect(top, result);
    return result;
}

void TXQZDemoState::WriteFile(const QString &AFileName)
{
    const QByteArray bytes = QJsonDocument(Snapshot()).toJson(QJsonDocument::Indented);
    QSaveFile file(AFileName);
    // Any failing step throws with QSaveFile's error string. Without commit, the existing target
    // is not touched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot write the state file \"%1\". %2").arg(AFileName, file.errorString()));
}

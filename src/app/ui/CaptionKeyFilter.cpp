#include "app/ui/CaptionKeyFilter.h"

#include "app/ui/FormMain.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTreeWidget>

#include <exception>

CaptionKeyFilter::CaptionKeyFilter(TMainForm& form) : QObject(&form), form_(form) {}

bool CaptionKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    if (event->type() == QEvent::InputMethod) {
        const bool pending = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
        if (pending)
            composing_ = static_cast<QWidget*>(watched);
        else if (composing_ == watched)
            composing_ = nullptr;
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // The stepping keys are no shortcut's: saying so before the key press spares each step Qt's search
        // of the shortcut map. Every widget still gets the key press as before.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown)
            event->accept();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Also when the field ignores the key and it travels on to the field's parents.
    if (composing_ && (composing_ == widget || widget->isAncestorOf(composing_)))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A key the receiver ignores travels on to its parents and passes here again; act on it once.
    const bool travelling = event == last_ && key->timestamp() == lastStamp_ && key->key() == lastKey_ &&
                            lastReceiver_ && widget->isAncestorOf(lastReceiver_);
    last_ = event;
    lastStamp_ = key->timestamp();
    lastKey_ = key->key();
    lastReceiver_ = widget;
    if (travelling)
        return false;
    try {
        // The list's own Space handling would move the current row once more. Enter steps like Space.
        if (watched == form_.ListView1 &&
            (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            form_.ListView1KeyPress(key->key() == Qt::Key_Space ? ' ' : '\r');
            return true;
        }
        return form_.ApplicationEvents1Message(watched, key);
    } catch (const std::exception&) {
        return false;
    }
}

/*
 * Answers each prompt with a modal Qt dialog and translates between the interface's UTF-8 strings
 * and enums and Qt's own types. Every call first asks owner() for the parent window, then blocks
 * in the dialog's own event loop until the operator closes it. Timers and other events can
 * therefore run before a call returns.
 */
#include "platform/ui/QtPrompts.h"

#include "platform/ui/Shell.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// fromStdString reads the bytes as UTF-8, the encoding Prompts promises.
QString q(const std::string& s) { return QString::fromStdString(s); }

QMessageBox::Icon toQt(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Error: return QMessageBox::Critical;
    case PromptIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QWidget* QtPrompts::owner() const
{
    // A modal dialog comes first, so a box opened from within it belongs to it and not to the
    // window it blocks.
    QWidget* active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    if (active && active->windowType() != Qt::Tool && active->isVisible())
        return active;
    // Reached when no window is active, or the active one is hidden or a tool window. mainWindow
    // may still be unset, and calling an empty std::function throws. With null the box opens
    // without a parent.
    QWidget* main = mainWindow ? mainWindow() : nullptr;
    return main && main->isVisible() ? main : nullptr;
}

PromptAnswer QtPrompts::message(const std::string& title, const std::string& text, PromptIcon icon,
                                PromptButtons buttons)
{
    QMessageBox box(toQt(icon), q(title), q(text), QMessageBox::NoButton, owner());
    switch (buttons) {
    case PromptButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case PromptButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case PromptButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case PromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Cancel: return PromptAnswer::Cancel;
    // Ok is the only other standard button offered above.
    default: return PromptAnswer::Ok;
    }
}

std::optional<std::string> QtPrompts::input(const std::string& title, const std::string& label,
                                            const std::string& initial, bool masked)
{
    bool ok = false;
    QString text = QInputDialog::getText(owner(), q(title), q(label), masked ? QLineEdit::Password : QLineEdit::Normal,
                                         q(initial), &ok);
    // ok tells a cancelled box from an empty entry that was confirmed: the first gives nothing,
    // the second an empty string.
    if (!ok)
        return std::nullopt;
    return text.toStdString();
}

std::optional<std::string> QtPrompts::openFile(const std::string& title, const std::string& filter,
                                               const std::string& folder)
{
    QString path = QFileDialog::getOpenFileName(owner(), q(title), q(folder), q(filter));
    // Qt reports a cancelled file dialog as an empty path.
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> QtPrompts::saveFile(const std::string& title, const std::string& filter,
                                               const std::string& suggested)
{
    QString path = QFileDialog::getSaveFileName(owner(), q(title), q(suggested), q(filter));
    // Cancelled, as in openFile. Only a name is chosen here; writing the file is left to the
    // caller.
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

int QtPrompts::runModal(QDialog& dialog)
{
    // The owner is set before exec(), which returns only once the dialog has closed.
    ownBy(dialog, owner());
    return dialog.exec();
}

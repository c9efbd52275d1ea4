#pragma once
// Prompts shown as Qt dialogs.

#include "platform/Prompts.h"

#include <functional>

class QWidget;

class QtPrompts : public Prompts {
public:
    PromptAnswer message(const std::string& title, const std::string& text, PromptIcon icon,
                         PromptButtons buttons) override;
    std::optional<std::string> input(const std::string& title, const std::string& label, const std::string& initial,
                                     bool masked) override;
    std::optional<std::string> openFile(const std::string& title, const std::string& filter,
                                        const std::string& folder) override;
    std::optional<std::string> saveFile(const std::string& title, const std::string& filter,
                                        const std::string& suggested) override;
    int runModal(QDialog& dialog) override;

    // The window a box opens from when no other of the program's windows is active; set once the main
    // window exists.
    std::function<QWidget*()> mainWindow;

private:
    // The window the box belongs to: the active one of the program, unless that is a tool window
    // (the control bar), whose commands act on the main window.
    QWidget* owner() const;
};

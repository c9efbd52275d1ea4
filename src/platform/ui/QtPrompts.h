#pragma once
// Prompts shown as Qt dialogs.

#include "platform/Prompts.h"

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
};

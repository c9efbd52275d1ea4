#pragma once
// Every message box, input box, file dialog and modal dialog goes through this one interface, so that
// tests script the answers and record what the operator would have seen.

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QDialog;

enum class PromptIcon { None, Information, Question, Warning, Error };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

class Prompts {
public:
    virtual ~Prompts() = default;

    // Texts are UTF-8.
    virtual PromptAnswer message(const std::string& title, const std::string& text, PromptIcon icon,
                                 PromptButtons buttons = PromptButtons::Ok) = 0;
    // Nothing when cancelled.
    virtual std::optional<std::string> input(const std::string& title, const std::string& label,
                                             const std::string& initial, bool masked) = 0;
    // filter in Qt's form ("歌词文件 (*.lrc);;所有文件 (*)"); nothing when cancelled.
    virtual std::optional<std::string> openFile(const std::string& title, const std::string& filter,
                                                const std::string& folder) = 0;
    virtual std::optional<std::string> saveFile(const std::string& title, const std::string& filter,
                                                const std::string& suggested) = 0;
    // Runs a dialog modally and returns its result code (QDialog::Accepted = 1, Rejected = 0).
    virtual int runModal(QDialog& dialog) = 0;
};

// The application's title, used for plain message boxes.
inline constexpr const char* kAppTitle = "Tellura";

// Scripted prompts for tests: answers are queued, every prompt is recorded.
class FakePrompts : public Prompts {
public:
    struct Record {
        std::string kind; // "message", "input", "open", "save", "modal"
        std::string title;
        std::string text;
        PromptIcon icon = PromptIcon::None;
        PromptButtons buttons = PromptButtons::Ok;
        bool masked = false; // an input box whose answer is not shown
    };

    PromptAnswer message(const std::string& title, const std::string& text, PromptIcon icon,
                         PromptButtons buttons) override;
    std::optional<std::string> input(const std::string& title, const std::string& label, const std::string& initial,
                                     bool masked) override;
    std::optional<std::string> openFile(const std::string& title, const std::string& filter,
                                        const std::string& folder) override;
    std::optional<std::string> saveFile(const std::string& title, const std::string& filter,
                                        const std::string& suggested) override;
    int runModal(QDialog& dialog) override;

    std::vector<Record> records;
    std::vector<PromptAnswer> messageAnswers;           // default Ok (Yes for yes/no boxes) when empty
    std::vector<std::optional<std::string>> inputAnswers; // default cancelled when empty
    std::vector<std::optional<std::string>> fileAnswers;  // default cancelled when empty
    // Fills the dialog's controls as the operator would and returns its result code; rejected when unset.
    std::function<int(QDialog&)> modalScript;
    // Runs once, at the next prompt, before it is answered: what timers or keys do while it is open.
    std::function<void()> meanwhile;

    std::vector<std::string> messageTexts() const;

private:
    void runMeanwhile();
};

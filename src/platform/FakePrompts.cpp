/*
 * Answers prompts from queues filled beforehand instead of showing them. Each prompt is first
 * recorded, then runMeanwhile runs the pending callback, and only then is the answer taken, so the
 * callback can inspect the record or still queue the answer.
 */
#include "platform/Prompts.h"

#include <utility>

namespace {

// Removes and returns the oldest answer, or gives fallback when the queue is empty.
template <typename T>
T takeFront(std::vector<T>& queue, T fallback)
{
    if (queue.empty())
        return fallback;
    T value = queue.front();
    queue.erase(queue.begin());
    return value;
}

} // namespace

void FakePrompts::runMeanwhile()
{
    // Emptied before the call, so the callback runs once; it may open another prompt without
    // re-entering itself, or set a new callback for the next one.
    if (meanwhile)
        std::exchange(meanwhile, nullptr)();
}

PromptAnswer FakePrompts::message(const std::string& title, const std::string& text, PromptIcon icon,
                                  PromptButtons buttons)
{
    records.push_back({"message", title, text, icon, buttons});
    runMeanwhile();
    PromptAnswer fallback = (buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoCancel)
                                ? PromptAnswer::Yes
                                : PromptAnswer::Ok;
    return takeFront(messageAnswers, fallback);
}

std::optional<std::string> FakePrompts::input(const std::string& title, const std::string& label,
                                              const std::string&, bool masked)
{
    records.push_back({"input", title, label, PromptIcon::None, PromptButtons::Ok, masked});
    runMeanwhile();
    // T is spelled out because nullopt alone would deduce a different type from the queue's.
    return takeFront<std::optional<std::string>>(inputAnswers, std::nullopt);
}

std::optional<std::string> FakePrompts::openFile(const std::string& title, const std::string& filter,
                                                 const std::string&)
{
    records.push_back({"open", title, filter});
    runMeanwhile();
    return takeFront<std::optional<std::string>>(fileAnswers, std::nullopt);
}

std::optional<std::string> FakePrompts::saveFile(const std::string& title, const std::string& filter,
                                                 const std::string&)
{
    records.push_back({"save", title, filter});
    runMeanwhile();
    // Shares its queue with openFile, so answers must be queued in the order the two are called.
    return takeFront<std::optional<std::string>>(fileAnswers, std::nullopt);
}

std::vector<std::string> FakePrompts::messageTexts() const
{
    std::vector<std::string> texts;
    for (const auto& r : records)
        if (r.kind == "message")
            texts.push_back(r.text);
    return texts;
}

int FakePrompts::runModal(QDialog& dialog)
{
    records.push_back({"modal", "", ""});
    runMeanwhile();
    // The dialog is not executed here; without a script the result is 0, which Qt counts as
    // rejected.
    return modalScript ? modalScript(dialog) : 0;
}

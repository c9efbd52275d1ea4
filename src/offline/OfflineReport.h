#pragma once
// Where the offline senders and the generation report: the offline dialog's memo, whether the dialog is
// shown, and a chance for the window system to keep the memo painted during a long send.

#include <string>
#include <vector>

class OfflineReport {
public:
    virtual ~OfflineReport() = default;
    virtual void appendLine(const std::string& line) = 0;
    virtual void replaceLastLine(const std::string& line) = 0;
    virtual bool dialogVisible() const = 0;
    virtual void processEvents() = 0;
};

// A memo kept in memory.
class OfflineMemoLines : public OfflineReport {
public:
    void appendLine(const std::string& line) override { lines.push_back(line); }
    void replaceLastLine(const std::string& line) override
    {
        if (lines.empty())
            lines.push_back(line);
        else
            lines.back() = line;
    }
    bool dialogVisible() const override { return visible; }
    void processEvents() override { ++eventRounds; }

    std::vector<std::string> lines;
    bool visible = true;
    int eventRounds = 0;
};

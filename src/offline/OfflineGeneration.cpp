#include "offline/OfflineGeneration.h"

#include "link/LedThread.h"
#include "offline/OfflineFiles.h"
#include "offline/OfflineReport.h"
#include "offline/OfflineTransfer.h"
#include "platform/Ansi.h"

#include <algorithm>

void makeOfflineCaptionFiles(OfflineTransfer& offline, const std::array<bool, 3>& used, OfflineReport& report,
                             const OfflineGenerationSteps& steps)
{
    report.appendLine("循环播放列表生成脱机数据文件");
    TLedThread& led = offline.link();
    const std::string dir = led.ensureDataDirectory();

    OfflineCaptionFiles files(dir);
    for (ScreenId id : kAllScreens) {
        if (!used[screenIndex(id)])
            continue;
        if (Status opened = files.open(id); !opened) {
            steps.message(opened.error());
            return; // the files opened so far are dropped with files; the earlier ones stay
        }
    }

    struct BuildMode {
        OfflineTransfer& offline;
        BuildMode(OfflineTransfer& o) : offline(o)
        {
            offline.OfflineFiles = nullptr;
            offline.link().OfflineRecord = [&o](ScreenId id) { o.AppendOfflineRecord(id); };
            offline.link().OfflineBuildMode = true;
        }
        ~BuildMode()
        {
            offline.link().OfflineBuildMode = false;
            offline.link().OfflineRecord = nullptr;
            offline.OfflineFiles = nullptr;
        }
    } mode(offline);
    offline.OfflineFiles = &files;

    const int entries = std::min(steps.entryCount(), kScriptTableEntries);
    for (int i = 0; i < entries && i < steps.entryCount(); ++i) {
        files.beginEntry(i);
        const std::string number = std::to_string(i);
        report.appendLine("写入剧本" + number + "文件名");
        steps.renderTitle("剧本" + number + ":" + steps.entryCaption(i));
        steps.loadEntry(i);
        report.processEvents();
        for (int j = 0; j < steps.rowCount(); ++j) {
            report.appendLine("剧本" + number + "行" + std::to_string(j));
            steps.renderRow(j);
            report.processEvents();
        }
    }

    report.appendLine("写入所有剧本的开始地址");
    const int written = std::min(entries, steps.entryCount());
    offline.OfflineFiles = nullptr;
    led.OfflineBuildMode = false;
    Status finished = files.finish(written);
    report.appendLine("全部数据处理完成");
    if (!finished)
        steps.message(finished.error());
}

#include "offline/UsbExport.h"

#include "offline/OfflineFiles.h"
#include "screens/Screens.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

std::optional<std::string> usbDestinationRefusal(const std::string& destination)
{
    std::error_code ec;
    const fs::path path(destination);
    std::string why;
    if (destination.empty())
        why = "没有指定U盘";
    else if (!path.is_absolute())
        why = "“" + destination + "”不是完整的路径";
    else if (!fs::is_directory(path, ec))
        why = "“" + destination + "”不是已存在的文件夹";
    else
        return std::nullopt;
    return "无法导入U盘：" + why + "。请选择或输入U盘所在的文件夹。";
}

bool copyFileReplacing(const std::string& source, const std::string& destination)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    return replaceFile(destination, bytes).ok();
}

void exportOfflineFiles(const std::string& dataDir, const std::string& destination, const UsbExportKinds& kinds,
                        const std::function<void(const std::string&)>& memo)
{
    struct Kind {
        bool wanted;
        const char* file;
        const char* word;
    };
    const Kind order[] = {{kinds.params, "cs", "参数"}, {kinds.adverts, "gg", "广告"}, {kinds.captions, "zim", "字幕"}};
    for (const Kind& kind : order) {
        if (kind.wanted && kind.file != std::string("cs"))
            memo(kOfflineSeparator);
        for (ScreenId id : kAllScreens) {
            const std::string name = offlineFileName(kind.file, id);
            // An empty destination names no drive; "/" + name would be the file system's root.
            const std::string target = destination.empty() ? std::string() : destination + "/" + name;
            if (kind.wanted) {
                const bool copied = !target.empty() && copyFileReplacing(dataDir + "/" + name, target);
                memo(std::string("写入") + screenInfo(id).name + kind.word + (copied ? "成功!" : "失败!"));
            } else if (!target.empty()) {
                std::error_code ec;
                fs::remove(target, ec);
            }
        }
        if (kind.wanted && kind.file == std::string("zim"))
            memo(kOfflineSeparator);
    }
    memo("请确认u盘为FAT或者FAT32文件系统，否则请格式化");
}

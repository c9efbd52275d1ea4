// The copy of the offline files to a removable drive, the drive list, and the stretched offline pictures.

#include "OfflineTestSupport.h"
#include "offline/Drives.h"
#include "offline/OfflineImage.h"
#include "offline/UsbExport.h"

#include <gtest/gtest.h>

#include <optional>

using namespace offlinetest;

namespace {

// A data folder and a stick with gaps that matter: data holds no cs_s.bin, cs_x.bin or zim_s.bin,
// so copying those fails, and the stick starts with old files that show whether a failed copy or
// an unticked kind touches them.
struct ExportRig {
    TempDir dir;
    fs::path data = dir.path / "data";
    fs::path stick = dir.path / "stick";
    std::vector<std::string> memo;

    ExportRig()
    {
        fs::create_directories(data);
        fs::create_directories(stick);
        // The content comes from the name, cs_h.bin holding 'c' and 'h', so a copied file differs
        // from the stick's old files, which hold a single zero byte.
        for (const char* name : {"cs_h.bin", "gg_h.bin", "gg_s.bin", "gg_x.bin", "zim_h.bin", "zim_x.bin"})
            writeBytes(data / name, {static_cast<uint8_t>(name[0]), static_cast<uint8_t>(name[3])});
        for (const char* name : {"cs_h.bin", "cs_s.bin", "zim_s.bin"})
            writeBytes(stick / name, {0});
    }
    void run(const std::string& destination, UsbExportKinds kinds)
    {
        // Lines are added in the order the export reports them, so a test can compare the whole
        // memo.
        exportOfflineFiles(data.string(), destination, kinds, [this](const std::string& l) { memo.push_back(l); });
    }
};

const std::string kSep = kOfflineSeparator;
const std::string kHint = "请确认u盘为FAT或者FAT32文件系统，否则请格式化";

} // namespace

TEST(UsbExport, DefaultKindsCopyAdvertsAndCaptionsAndRemoveParameterFiles)
{
    ExportRig rig;
    rig.run(rig.stick.string(), {});
    EXPECT_EQ(rig.memo, (std::vector<std::string>{kSep, "写入横屏广告成功!", "写入纵屏广告成功!", "写入小屏广告成功!", kSep,
                                                   "写入横屏字幕成功!", "写入纵屏字幕失败!", "写入小屏字幕成功!", kSep,
                                                   kHint}));
    // An unticked kind is deleted at the destination whether or not the data folder has it:
    // cs_h.bin is there, cs_s.bin is not.
    EXPECT_FALSE(fs::exists(rig.stick / "cs_h.bin"));
    EXPECT_FALSE(fs::exists(rig.stick / "cs_s.bin"));
    EXPECT_EQ(readBytes(rig.stick / "gg_s.bin"), readBytes(rig.data / "gg_s.bin"));
    EXPECT_EQ(readBytes(rig.stick / "zim_x.bin"), readBytes(rig.data / "zim_x.bin"));
    // A failed copy leaves what the destination held.
    EXPECT_EQ(readBytes(rig.stick / "zim_s.bin"), std::vector<uint8_t>{0});
    EXPECT_FALSE(fs::exists(rig.stick / "zim_s.bin.tmp"));
}

TEST(UsbExport, ParameterFilesCopiedAndUntickedCaptionsRemoved)
{
    ExportRig rig;
    rig.run(rig.stick.string(), {true, false, false});
    // Of the three parameter files the data folder has cs_h.bin alone, hence one success and two
    // failures; a failed copy does not stop the next.
    EXPECT_EQ(rig.memo, (std::vector<std::string>{"写入横屏参数成功!", "写入纵屏参数失败!", "写入小屏参数失败!", kHint}));
    EXPECT_EQ(readBytes(rig.stick / "cs_h.bin"), readBytes(rig.data / "cs_h.bin"));
    EXPECT_FALSE(fs::exists(rig.stick / "zim_s.bin"));
}

TEST(UsbExport, EmptyDestinationFailsEveryCopyAndRemovesNothing)
{
    ExportRig rig;
    rig.run("", {true, true, true});
    // Three kinds on three screens give nine copies, and all fail, even that of cs_h.bin, whose
    // source exists.
    EXPECT_EQ(std::count_if(rig.memo.begin(), rig.memo.end(),
                            [](const std::string& l) { return l.find("失败!") != std::string::npos; }),
              9);
    EXPECT_EQ(rig.memo.back(), kHint);
    EXPECT_TRUE(fs::exists(rig.stick / "cs_s.bin"));
}

TEST(UsbExport, ADestinationThatNamesNoFolderIsRefusedWithItsReason)
{
    ExportRig rig;
    writeBytes(rig.dir.path / "plain", {1});
    const std::string tail = "。请选择或输入U盘所在的文件夹。";
    const struct {
        std::string destination;
        std::optional<std::string> refusal;
    } rows[] = {
        {"", "无法导入U盘：没有指定U盘" + tail},
        {"F:", "无法导入U盘：“F:”不是完整的路径" + tail},
        {(rig.dir.path / "missing").string(), "无法导入U盘：“" + (rig.dir.path / "missing").string() + "”不是已存在的文件夹" + tail},
        {(rig.dir.path / "plain").string(), "无法导入U盘：“" + (rig.dir.path / "plain").string() + "”不是已存在的文件夹" + tail},
        {rig.stick.string(), std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(usbDestinationRefusal(row.destination), row.refusal) << row.destination;
}

TEST(Drives, MountedFileSystemsOnRemovableDevicesInMountOrder)
{
    TempDir dir;
    const fs::path block = dir.path / "block";
    // Imitates the kernel's block tree: a folder per disk with a file "removable" holding 0 or 1,
    // and the partitions as subfolders. A mount names sdb1, so the flag has to be found on the sdb
    // above it.
    auto disk = [&](const std::string& name, int removable, std::vector<std::string> parts) {
        fs::create_directories(block / name);
        std::ofstream(block / name / "removable") << removable << "\n";
        for (const auto& p : parts)
            fs::create_directories(block / name / p);
    };
    disk("sda", 0, {"sda1"});
    disk("sdb", 1, {"sdb1"});
    disk("mmcblk0", 1, {"mmcblk0p1"});
    disk("sdc", 1, {});
    // What the rows try: sda1 is on a fixed disk, tmpfs has no block device, sdc is mounted whole
    // without a partition, the last mount repeats a folder already listed, and the final line is
    // no mount at all. Before the lone dash stand none to two optional fields, and \040 is a
    // space.
    std::ofstream(dir.path / "mountinfo")
        << "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
           "30 22 0:25 / /run rw - tmpfs tmpfs rw\n"
           "41 22 8:17 / /media/u/MY\\040STICK rw,nosuid shared:7 master:2 - vfat /dev/sdb1 rw\n"
           "42 22 179:1 / /media/u/SD rw - exfat /dev/mmcblk0p1 rw\n"
           "43 22 8:32 / /mnt/whole rw - vfat /dev/sdc rw\n"
           "44 22 8:17 / /media/u/MY\\040STICK rw - vfat /dev/sdb1 rw\n"
           "broken line\n";
    EXPECT_EQ(removableDrives({(dir.path / "mountinfo").string(), block.string()}),
              (std::vector<std::string>{"/media/u/MY STICK", "/media/u/SD", "/mnt/whole"}));
    EXPECT_TRUE(removableDrives({(dir.path / "missing").string(), block.string()}).empty());
}

TEST(OfflineImage, StretchCoversTheWholeTarget)
{
    Bitmap picture(100, 50);
    picture.setPixel(0, 0, {1, 2, 3});
    picture.setPixel(99, 49, {4, 5, 6});
    // Width grows from 100 to 256 while height shrinks from 50 to 32, so both directions are tried
    // at once; the corner dots must land in the corners.
    const Bitmap out = stretchBitmap(picture, 256, 32);
    ASSERT_EQ(out.width(), 256);
    ASSERT_EQ(out.height(), 32);
    EXPECT_EQ(out.pixel(0, 0), (Rgb{1, 2, 3}));
    EXPECT_EQ(out.pixel(255, 31), (Rgb{4, 5, 6}));
    // An empty picture has no dot to take, yet the result still has the width asked for.
    EXPECT_EQ(stretchBitmap(Bitmap(), 8, 4).width(), 8);
}

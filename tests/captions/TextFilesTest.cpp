// The line files' encodings at the byte level: what counts as UTF-8, and how UTF-16 carries characters
// beyond the basic plane.

#include "captions/CaptionFiles.h"
#include "captions/TextFiles.h"

#include "CaptionTestFiles.h"

#include <gtest/gtest.h>

TEST(TextForms, MalformedUtf8IsNeverTakenForUtf8)
{
    // Each beside Chinese that alone would make the file UTF-8.
    const std::string chinese = "中文字幕";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a lead above F4", "\xF5\x80\x80\x80"},
        {"a code point above U+10FFFF", "\xF4\x90\x80\x80"},
        {"an overlong two-byte form", "\xC0\xAF"},
        {"an overlong three-byte form", "\xE0\x80\xAF"},
        {"an overlong four-byte form", "\xF0\x80\x80\xAF"},
        {"a surrogate code point", "\xED\xA0\x80"},
        {"a cut sequence at the end", "\xE4\xB8"},
    };
    ASSERT_EQ(detectTextForm(chinese), TextEncoding::Utf8);
    ASSERT_EQ(detectTextForm(chinese + "\xF4\x8F\xBF\xBF"), TextEncoding::Utf8) << "U+10FFFF is the last";
    for (const auto& c : cases)
        EXPECT_EQ(detectTextForm(chinese + c.bytes), TextEncoding::Gbk) << c.name;
}

TEST(TextForms, CharactersBeyondTheBasicPlaneTravelAsSurrogatePairsInEitherByteOrder)
{
    const struct {
        TextEncoding::Form form;
        std::string bytes; // "😀字" then CR LF
    } cases[] = {
        {TextEncoding::Utf16Le, std::string("\xFF\xFE" "\x3D\xD8\x00\xDE" "\x57\x5B" "\r\0\n\0", 12)},
        {TextEncoding::Utf16Be, std::string("\xFE\xFF" "\xD8\x3D\xDE\x00" "\x5B\x57" "\0\r\0\n", 12)},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form == TextEncoding::Utf16Le ? "LE" : "BE");
        TextEncoding encoding;
        encoding.form = c.form;
        EXPECT_EQ(encodeUtf8Lines({"😀字"}, encoding).value(), c.bytes);

        const std::string path = dir.touch("song.txt", c.bytes);
        TextEncoding read;
        CaptionLines lines = readTxtFile(path, &read).value();
        EXPECT_EQ(read.form, c.form);
        EXPECT_EQ(lines, CaptionLines{"😀字"});
        lines.push_back("🎵");
        ASSERT_TRUE(writeTxtFile(path, lines, read).ok());
        EXPECT_EQ(readBytes(path).substr(0, 2), c.bytes.substr(0, 2)) << "written back in its own byte order";
        EXPECT_EQ(readTxtFile(path).value(), lines);
    }
}

TEST(TextForms, AProjectFileIsWrittenBackInItsOwnEncoding)
{
    TempFolder dir;
    const std::string path = dir.file("show.lpf");
    for (const TextEncoding::Form form :
         {TextEncoding::Gbk, TextEncoding::Utf8Bom, TextEncoding::Utf16Le, TextEncoding::Utf16Be}) {
        SCOPED_TRACE(static_cast<int>(form));
        TextEncoding encoding;
        encoding.form = form;
        ASSERT_TRUE(writeLpfFile(path, {}, {}, {"第一幕", "谢幕"}, encoding).ok());
        const std::string marks[] = {"", "", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
        // Written back from what was read: the same bytes, settings kept to their ranges included.
        Result<ProjectFile> project = readLpfFile(path);
        ASSERT_TRUE(project.ok());
        EXPECT_EQ(project->encoding.form, form);
        EXPECT_EQ(project->lines, (CaptionLines{"第一幕", "谢幕"}));
        ASSERT_TRUE(writeLpfFile(path, project->screen, project->effect, project->lines, project->encoding).ok());
        const std::string before = readBytes(path);
        EXPECT_EQ(before.substr(0, marks[form].size()), marks[form]);
        project = readLpfFile(path);
        ASSERT_TRUE(writeLpfFile(path, project->screen, project->effect, project->lines, project->encoding).ok());
        EXPECT_EQ(readBytes(path), before);
    }
}

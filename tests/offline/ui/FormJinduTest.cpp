// The offline dialog's memo: the lines appended and the progress line replaced for every chunk reach the
// memo's text later, a few times a second, yet every reader sees them at once and in their places.

#include "offline/ui/FormJindu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>

TEST(OfflineMemo, ReplacedLinesSettleInPlaceWhateverComesNext)
{
    struct Row {
        const char* name;
        std::function<void(TtuojiForm&)> after; // what follows the replacements
        QString text;                            // the memo's text once settled
    };
    const Row rows[] = {
        {"nothing: the timer settles it", [](TtuojiForm&) {}, "发送横屏字幕:00\n总包数300已发送300"},
        {"a line appended", [](TtuojiForm& d) { d.appendLine("00-1A->通讯超时"); },
         "发送横屏字幕:00\n总包数300已发送300\n00-1A->通讯超时"},
        {"another replacement", [](TtuojiForm& d) { d.replaceLastLine("尾"); }, "发送横屏字幕:00\n尾"},
        {"lines appended, the newest replaced",
         [](TtuojiForm& d) {
             d.appendLine("甲");
             d.replaceLastLine("乙");
             d.appendLine("丙");
         },
         "发送横屏字幕:00\n总包数300已发送300\n乙\n丙"},
        {"the memo cleared", [](TtuojiForm& d) { d.clearMemo(); }, ""},
    };
    for (const Row& row : rows) {
        TtuojiForm dialog;
        dialog.show();
        dialog.appendLine("发送横屏字幕:00");
        dialog.appendLine("");
        for (int k = 1; k <= 300; ++k) {
            dialog.replaceLastLine("总包数300已发送" + QString::number(k));
            QApplication::processEvents();
        }
        row.after(dialog);
        EXPECT_EQ(dialog.lines().join('\n'), row.text) << row.name << ": read at once";
        QElapsedTimer clock;
        clock.start();
        while (dialog.Memo1->toPlainText() != row.text && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_EQ(dialog.Memo1->toPlainText(), row.text) << row.name << ": in the memo";
    }
}

/*
 * Installs Qt's Chinese texts, then checks that a yes/no question shows Chinese buttons and
 * returns the one clicked. The timer is queued before the blocking call and runs inside the box's
 * event loop.
 */
#include "platform/ui/QtPrompts.h"
#include "platform/ui/QtTranslation.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

namespace {

// "是(&Y)" and "&Yes" read as "是" and "Yes".
QString withoutMnemonic(QString text) { return text.remove(QRegularExpression(R"(\(&.\)|&)")); }

} // namespace

TEST(QtTranslation, AQuestionBoxAnswersInChinese)
{
    ASSERT_EQ(installQtChineseTexts(), "");
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            buttons << withoutMnemonic(b->text());
        box->button(QMessageBox::No)->click();
    });
    QtPrompts prompts;
    EXPECT_EQ(prompts.message("信息", "保存吗？", PromptIcon::Question, PromptButtons::YesNo), PromptAnswer::No);
    // Button order varies with the platform's style, so the texts are compared sorted, 否 before 是.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"否", "是"}));
}

/*
 * Drives the started program through menu actions and synthetic mouse events, and checks the about
 * box and some main-window commands by what they show or open. The scripted prompts answer each
 * modal run, so the about box is examined either inside that script or afterwards through the form
 * that the windows object keeps. OpenedUrls must exist before a command that opens an address, or
 * the address goes to the real desktop. The moc include at the end is needed because a Q_OBJECT
 * class is defined in this source file.
 */
#include "app/ui/AppFixture.h"
#include "app/ui/FormAbout.h"
#include "app/ui/FormMain.h"
#include "app/ui/jiance.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QTreeWidget>
#include <QUrl>

namespace {

// Takes every address the program asks the desktop to open, so that no test starts a browser.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by its name, so "open" must match a slot of this class that takes a
    // QUrl.
    OpenedUrls()
    {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // The handlers are registered for the whole process; left in place, they would still name this
    // object in later tests.
    ~OpenedUrls() override
    {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    std::vector<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

struct AboutTexts {
    QString banner, address;
    std::string link;
};

// Shows the about box through the main window and records what it held while shown.
AboutTexts showAbout(AppFixture& app)
{
    AboutTexts seen;
    app.prompts.modalScript = [&seen](QDialog& dialog) {
        // The cast relies on MenuAbout opening no other dialog than the about box.
        auto& about = static_cast<TAboutForm&>(dialog);
        seen = {about.Panel1->text(), about.Label2->text(), about.LinkAddress};
        return int(QDialog::Accepted);
    };
    // trigger() returns only after the modal run has ended, so the script has filled in the texts
    // by the time they are returned.
    app.windows->MainForm->MenuAbout->trigger();
    return seen;
}

// sendEvent delivers at once, without the event queue, so callers can check the effect on the next
// line. The release names no held button because Qt gives the state after the event there.
void click(QWidget* widget)
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

} // namespace

TEST(AboutBox, ShowsTheDecipheredBrandingEachTimeItIsShown)
{
    AppFixture app;
    ASSERT_NE(app.start(), nullptr);
    const AboutTexts first = showAbout(app);
    EXPECT_EQ(first.banner, "Tellura");
    EXPECT_EQ(first.address, "www.example.com");
    EXPECT_EQ(first.link, "http://www.example.com/");

    // Deciphered anew: a text changed in between shows changed, a bad one shows empty.
    app.windows->AboutForm->Panel1->setText("stale");
    // These 14 characters are no whole block of 16 digits, so deciphering gives an empty text.
    app.windows->MainForm->BrandAddress = "not enciphered";
    const AboutTexts second = showAbout(app);
    EXPECT_EQ(second.banner, "Tellura");
    EXPECT_EQ(second.address, "");
    EXPECT_EQ(second.link, first.link);
    EXPECT_EQ(app.prompts.records.size(), 2u); // two modal runs, no message
}

TEST(AboutBox, AddressIsUnderlinedOnlyUnderTheMouseAndOpensTheLinkWhenClicked)
{
    AppFixture app;
    ASSERT_NE(app.start(), nullptr);
    showAbout(app);
    TAboutForm& about = *app.windows->AboutForm;
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(about.Label2, &enter);
    EXPECT_TRUE(about.Label2->font().underline());
    EXPECT_FALSE(about.Label2->font().bold());
    QApplication::sendEvent(about.Label2, &leave);
    EXPECT_FALSE(about.Label2->font().underline());

    // Stays alive for both clicks, so a count still at 1 after the second one proves that the
    // empty address opened nothing.
    OpenedUrls opened;
    click(about.Label2);
    ASSERT_EQ(opened.urls.size(), 1u);
    EXPECT_EQ(opened.urls[0], QUrl("http://www.example.com/"));

    // An empty address asks to open nothing; nothing is reported.
    about.LinkAddress.clear();
    click(about.Label2);
    EXPECT_EQ(opened.urls.size(), 1u);
    // Only messages are counted here, since the records already hold the modal run from showAbout.
    EXPECT_EQ(app.prompts.messageTexts().size(), 0u);
}

TEST(AboutBox, LooksLikeTheBrandBanner)
{
    AppFixture app;
    ASSERT_NE(app.start(), nullptr);
    showAbout(app);
    TAboutForm& about = *app.windows->AboutForm;
    EXPECT_EQ(about.size(), QSize(332, 226));
    const QImage shot = about.grab().toImage();
    // The picture is for looking at; whether it could be saved does not affect the test.
    shot.save(QString::fromStdString((std::filesystem::path(TELLURA_BINARY).parent_path() / "about-box.png").string()));
    // Black banner with red writing.
    const QRect banner = about.Panel1->geometry();
    // The panel's geometry is used directly as picture coordinates, which holds while the panel is
    // a direct child of the form.
    EXPECT_EQ(shot.pixelColor(banner.left() + 2, banner.top() + 2), QColor(Qt::black));
    int red = 0;
    for (int y = banner.top(); y <= banner.bottom(); ++y)
        for (int x = banner.left(); x <= banner.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Adds 1 for each clearly red pixel: (255, 0, 0) counts, while a half-dark glyph edge
            // such as (128, 0, 0) does not.
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_GT(red, 100);
}

TEST(MainCommands, HelpAndSupplierLinkGoToTheDesktopWithoutMessages)
{
    AppFixture app;
    ASSERT_NE(app.start(), nullptr);
    OpenedUrls opened;
    app.windows->MainForm->MenuHelpDoc->trigger();
    app.windows->MainForm->LabelSoftNameClick();
    ASSERT_EQ(opened.urls.size(), 2u);
    // The help document is opened as a local file and the supplier page as http; OpenedUrls
    // handles both schemes and keeps them in call order.
    EXPECT_EQ(opened.urls[0].toLocalFile().toStdString(), (app.home() / "Tellura使用说明.CHM").string());
    EXPECT_EQ(opened.urls[1], QUrl("http://www.example.com/"));
    EXPECT_TRUE(app.prompts.records.empty());
}

TEST(MainCommands, MonitorOpensModelessAndKeepsItsLines)
{
    AppFixture app;
    ASSERT_NE(app.start(), nullptr);
    TjianceForm& monitor = *app.windows->jianceForm;
    ASSERT_FALSE(monitor.isVisible());
    app.windows->MainForm->N7->trigger();
    EXPECT_TRUE(monitor.isVisible());
    monitor.Memo1->appendPlainText("line");
    // Closing only hides the form. The reference stays usable, and the line must still be there
    // after reopening.
    monitor.close();
    app.windows->MainForm->N7->trigger();
    app.windows->MainForm->N7->trigger(); // already shown: only raised
    EXPECT_TRUE(monitor.isVisible());
    EXPECT_TRUE(monitor.Memo1->toPlainText().contains("line"));
    EXPECT_TRUE(app.prompts.records.empty());
}

TEST(MainCommands, ClickOnThePlaylistMovesTheFocusToTheCaptions)
{
    AppFixture app;
    ASSERT_NE(app.start(), nullptr);
    TMainForm& m = *app.windows->MainForm;
    m.ListViewFileList->setFocus();
    // Qt item views take mouse events on their viewport, so a click sent to the list itself would
    // miss the handling under test.
    click(m.ListViewFileList->viewport());
    EXPECT_EQ(m.focusWidget(), m.ListView1);
}

TEST(MainCommands, ProgressBarIsParkedHiddenInTheSecondStatusPanel)
{
    AppFixture app;
    ASSERT_NE(app.start(), nullptr);
    TMainForm& m = *app.windows->MainForm;
    m.resize(1008, 646);
    m.statusBar()->grab(); // lays out and paints the panels
    QProgressBar* bar = m.ProgressBarStatus;
    EXPECT_EQ(bar->parentWidget(), m.statusBar());
    const QRect panel = m.StatusPanels[1]->geometry();
    // The bar leaves 20 pixels free at the right: a panel 200 wide gives a bar 180 wide.
    EXPECT_EQ(bar->geometry(), QRect(panel.left(), panel.top(), panel.width() - 20, panel.height()));
    EXPECT_TRUE(bar->isHidden());

    // Opening the link shows it; the panel's next paint hides it again.
    m.Connected = 1;
    // Setting Connected by itself changes nothing on screen; RefreshControls turns it into the
    // visible state.
    m.RefreshControls();
    // isHidden() looks at the bar's own flag, whereas isVisible() would also depend on the main
    // window being shown.
    EXPECT_FALSE(bar->isHidden());
    EXPECT_FALSE(bar->isWindow());
    m.statusBar()->grab();
    EXPECT_TRUE(bar->isHidden());
}

#include "AboutTest.moc"

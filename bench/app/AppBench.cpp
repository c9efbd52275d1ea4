// The program end to end on the offscreen platform, each against a minimal program doing the same job in
// the same run: a Page Down key through the real main window to the last simulated card's buffer switch
// (1 and 100 cards), and the offline transfer of an advert and the captions of a playlist to two cards.
// Medians of the rounds are printed with their ratio to the minimal program's; bench/end-to-end runs each
// benchmark in a process of its own, as the program runs alone.

#include "LastSwitchWatch.h"
#include "PlainSendAndWait.h"
#include "app/ConfigFile.h"
#include "app/ui/AppFixture.h"
#include "app/ui/FormMain.h"
#include "app/ui/jiance.h"
#include "captions/Playlist.h"
#include "cardsim/CardSim.h"
#include "cardsim/Loopback.h"
#include "cards/ui/FormParam.h"
#include "link/LedThread.h"
#include "offline/ui/FormJindu.h"
#include "platform/Ansi.h"
#include "platform/GdiText.h"
#include "render/CaptionRenderer.h"
#include "render/ui/FormFont.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTreeWidget>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

Mac cardMac(int k) { return {0x00, 0x1A, 0x2B, 0x3C, static_cast<uint8_t>(k >> 8), static_cast<uint8_t>(k)}; }
std::string cardLine(int k) { return "mac:" + macText(cardMac(k)) + " 舞台屏->2A卡"; }
std::string captionText(int k) { return "第" + std::to_string(k) + "句 床前明月光，疑是地上霜。"; }

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(benchmark::State& state, const std::vector<double>& program, const std::vector<double>& minimal)
{
    state.counters["median_ms"] = median(program);
    state.counters["minimal_median_ms"] = median(minimal);
    state.counters["ratio_to_minimal"] = median(program) / median(minimal);
}

// The program with its horizontal screen (256 x 32, dual colour, 16 rows per bit) and simulated cards.
class Program {
public:
    explicit Program(int cards)
    {
        ConfigState c;
        c.screens.ScreenKind = {1, 0, 0};
        c.screens.Screen[0].ScreenWidth = 256;
        c.screens.Screen[0].ScreenHeight = 32;
        c.screens.Screen[0].ScreenStyle = 1;
        c.screens.Screen[0].ScanStyle = 0;
        ok_ = static_cast<bool>(writeConfig(app_.home().string() + "/Config.ini", c));
        w_ = app_.start();
        ok_ = ok_ && w_;
        if (!ok_)
            return;
        m_ = w_->MainForm.get();
        m_->show();
        const cardsim::LoopbackPair loopback = cardsim::loopbackPair("127.0.0.3");
        CardNetConfig config = loopback.net;
        // The program's own pause, marking the moment the worker sees the last card's switch answered; the
        // timing thread is woken only then.
        config.pause = [this](ScreenLink& link, int ms) {
            w_->CardNetwork->PauseForReply(link, ms);
            watch_.noteWait(link);
        };
        m_->wireCardLink(config);
        sim_ = std::make_unique<cardsim::CardSim>(loopback.sim);
        w_->ParamForm->Cards.clearList(ScreenId::Horizontal);
        for (int k = 0; k < cards; ++k) {
            cardsim::CardConfig card;
            card.mac = cardMac(k);
            sim_->addCard(card);
            w_->ParamForm->Cards.append(ScreenId::Horizontal, cardLine(k), CardRecord{});
        }
        cards_ = cards;
        watch_.setCards(cards);
        ok_ = static_cast<bool>(sim_->start());
        w_->jianceForm->hide();
    }

    bool ok() const { return ok_; }
    AppWindows& windows() { return *w_; }
    TMainForm& main() { return *m_; }
    cardsim::CardSim& sim() { return *sim_; }

    // Opens the link on rows captions and waits until the opening's brightness and first frame are through.
    void openOn(int rows)
    {
        CaptionLines lines;
        for (int k = 0; k < rows; ++k)
            lines.push_back(captionText(k));
        m_->Caption = CaptionDocument(m_->AppDir + "bench.txt", lines);
        m_->showCaptionRows();
        m_->MenuSent->trigger();
        ok_ = ok_ && m_->Connected == 1 &&
              sim_->waitUntil(
                  [&] {
                      for (int k = 0; k < cards_; ++k)
                          if (sim_->card(k).brightness < 0)
                              return false;
                      return sim_->frameCount(cards_ - 1) >= 1;
                  },
                  120s);
        settle();
    }

    // Page Down as the window system delivers it, to the last card's switch; the event loop runs meanwhile.
    Clock::duration keyToLastSwitch()
    {
        sim_->clearReceived(); // as the minimal program's cards: the record of datagrams does not grow
        const auto took = watch_.time(
            *sim_,
            [&] {
                QCoreApplication::postEvent(m_->ListView1,
                                            new QKeyEvent(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier));
            },
            1ms, [] { QApplication::processEvents(); });
        ok_ = ok_ && took;
        return took.value_or(Clock::duration{});
    }

    // Lets the window paint and the worker go idle.
    static void settle()
    {
        const auto end = Clock::now() + 50ms;
        while (Clock::now() < end)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    ~Program()
    {
        if (m_ && m_->Connected)
            m_->MenuSent->trigger();
    }

private:
    AppFixture app_;
    AppWindows* w_ = nullptr;
    TMainForm* m_ = nullptr;
    std::unique_ptr<cardsim::CardSim> sim_;
    int cards_ = 0;
    bool ok_ = false;
    LastSwitchWatch watch_;
};

// The minimal program's caption: the same renderer with the program's working settings, drawn once.
class MinimalRender {
public:
    MinimalRender(const ScreenSettings& screens, const EffectSettings& effects) : screens_(screens), effects_(effects)
    {
        previews_[0].resize(screens_.Screen[0].ScreenWidth, screens_.Screen[0].ScreenHeight);
        renderer_ = std::make_unique<CaptionRenderer>(screens_, effects_,
                                                      CaptionSurfaces{frames_, previews_, previewVisible_}, led_,
                                                      prompts_, GdiText::shared());
    }
    const Bitmap& render(int k)
    {
        renderer_->ShowCaption(ScreenId::Horizontal, utf8ToAnsiLossy(captionText(k)), utf8ToAnsiLossy(captionText(k + 1)));
        return led_.LedBitmap_h();
    }

private:
    ScreenSettings screens_;
    EffectSettings effects_;
    std::array<Bitmap, 3> frames_, previews_;
    std::array<bool, 3> previewVisible_{true, false, false};
    TLedThread led_{true, {}};
    FakePrompts prompts_;
    std::unique_ptr<CaptionRenderer> renderer_;
};

// The minimal program's key: Page Down posted to a bare widget and taken, as the program takes its keys, by
// an application-wide filter (installed after the program's, so it sees its own widget's key first), which
// renders and sends; both sides start at the same event of the same loop.
class MinimalKeyTarget : public QWidget {
public:
    explicit MinimalKeyTarget(std::function<void()> onKey) : onKey_(std::move(onKey))
    {
        show();
        qApp->installEventFilter(this);
    }
    Clock::duration keyToLastSwitch()
    {
        done_ = false;
        const auto start = Clock::now();
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier));
        while (!done_)
            QApplication::processEvents();
        return Clock::now() - start;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (receiver != this || event->type() != QEvent::KeyPress)
            return false;
        onKey_();
        done_ = true;
        return true;
    }

private:
    std::function<void()> onKey_;
    bool done_ = false;
};

// Page Down to the last card's switch; arg: cards. Each round of the program follows one of the minimal
// program (key, render, encode, send to as many cards of its own), so both see the same load.
void BM_KeyToLastSwitch(benchmark::State& state)
{
    const int cards = static_cast<int>(state.range(0));
    Program program(cards);
    if (program.ok())
        program.openOn(4 * static_cast<int>(state.max_iterations) + 10); // room for two-line jumps
    if (!program.ok()) {
        state.SkipWithError("the program's link did not open to the simulated cards");
        return;
    }
    MinimalRender render(program.windows().ParamForm->Settings, program.windows().FontForm->Effects);
    PlainSendAndWait minimal(cards, cardMac);
    std::vector<double> samples, baseline;
    int k = 1;
    MinimalKeyTarget minimalKeys([&] { minimal.sendFrame(render.render(k)); });
    Program::settle();
    for (auto _ : state) {
        baseline.push_back(ms(minimalKeys.keyToLastSwitch()));
        const double took = ms(program.keyToLastSwitch());
        if (!program.ok() || !minimal.ok()) {
            state.SkipWithError("a frame did not reach the last card");
            return;
        }
        samples.push_back(took);
        state.SetIterationTime(took / 1e3);
        ++k;
        Program::settle();
    }
    report(state, samples, baseline);
}

// The minimal offline sender: the advert file saved, then the datagrams the program sent replayed in order
// from one plain socket to simulated cards of its own, each with the same tries (20) of the same looks
// (25, 1 ms apart).
class MinimalOfflineSender {
public:
    explicit MinimalOfflineSender(int cards)
    {
        cardsim::LoopbackPair loopback = cardsim::loopbackPair("127.0.0.6");
        sim_ = std::make_unique<cardsim::CardSim>(loopback.sim);
        for (int k = 0; k < cards; ++k) {
            cardsim::CardConfig c;
            c.mac = cardMac(k);
            sim_->addCard(c);
        }
        ok_ = static_cast<bool>(sim_->start());
        fd_ = plainSocket(loopback, "127.0.0.6", card_);
        ok_ = ok_ && fd_ >= 0;
    }
    ~MinimalOfflineSender()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return ok_; }

    // The advert file as a plain program saves it: a new file beside the old one, synced, renamed over it.
    void save(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        const std::string temporary = path + ".new";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ok_ = ok_ && fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        ok_ = ok_ && ::rename(temporary.c_str(), path.c_str()) == 0;
    }

    void send(const std::vector<cardsim::Datagram>& datagrams)
    {
        uint8_t reply[2048];
        for (const auto& d : datagrams) {
            bool answered = false;
            for (int t = 0; t < 20 && !answered; ++t) {
                ::sendto(fd_, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&card_), sizeof card_);
                for (int look = 0; look < 25 && !answered; ++look) {
                    pollfd p{fd_, POLLIN, 0};
                    answered = ::poll(&p, 1, 1) > 0 && ::recv(fd_, reply, sizeof reply, 0) > 0;
                }
            }
            ok_ = ok_ && answered;
        }
    }

private:
    std::unique_ptr<cardsim::CardSim> sim_;
    int fd_ = -1;
    sockaddr_in card_{};
    bool ok_ = false;
};

// The advert and the captions of a 190-line script to two cards, from the shown offline dialog, against the
// minimal sender replaying the same datagrams. The caption files are generated once, before the rounds.
void BM_OfflineTransfer(benchmark::State& state)
{
    constexpr int kCards = 2;
    Program program(kCards);
    if (!program.ok()) {
        state.SkipWithError("the program did not start");
        return;
    }
    TMainForm& m = program.main();
    TtuojiForm& dialog = *program.windows().tuojiForm;
    {
        const std::string script = (std::filesystem::path(m.AppDir) / "script.txt").string();
        std::ofstream out(script, std::ios::binary);
        for (int k = 0; k < 190; ++k)
            out << utf8ToAnsiLossy(captionText(k)) << "\r\n";
        out.close();
        if (!writeLftFile(m.AppDir + "/show.lft", {script})) {
            state.SkipWithError("the playlist could not be written");
            return;
        }
        m.loadPlaylistFile(m.AppDir + "/show.lft", true);
    }
    dialog.show();
    dialog.ButtonSendClick(); // generates the files, then a first transfer
    if (program.sim().card(kCards - 1).flash.empty()) {
        state.SkipWithError("the first transfer did not reach the cards");
        return;
    }
    MinimalOfflineSender minimal(kCards);
    TLedThread& led = *m.LedThread;
    const std::string advertFile = led.DataDirectory() + "/gg_h.bin";
    const std::string minimalAdvertFile = m.AppDir + "/minimal_gg_h.bin";
    std::vector<double> samples, baseline, advertPart, minimalSave;
    size_t datagrams = 0;
    for (auto _ : state) {
        dialog.clearMemo();
        program.sim().clearReceived();
        auto start = Clock::now();
        m.Offline->transfer().SendOfflineAdvert_h();
        advertPart.push_back(ms(Clock::now() - start));
        m.Offline->transfer().SendOfflineCaptions_h();
        const double took = ms(Clock::now() - start);
        const std::vector<cardsim::Datagram> sent = program.sim().received();
        datagrams = sent.size();
        std::ifstream in(advertFile, std::ios::binary);
        const std::vector<uint8_t> advert{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        start = Clock::now();
        minimal.save(minimalAdvertFile, advert);
        minimalSave.push_back(ms(Clock::now() - start));
        minimal.send(sent);
        baseline.push_back(ms(Clock::now() - start));
        if (!minimal.ok() || dialog.lines().empty() || dialog.lines().back() != "所有横屏发送完毕") {
            state.SkipWithError("a transfer did not finish");
            return;
        }
        samples.push_back(took);
        state.SetIterationTime(took / 1e3);
        Program::settle();
    }
    state.counters["datagrams"] = static_cast<double>(datagrams);
    // The advert's part holds its file's save; the minimal sender's save is its part of the same.
    state.counters["advert_median_ms"] = median(advertPart);
    state.counters["minimal_save_median_ms"] = median(minimalSave);
    report(state, samples, baseline);
}

} // namespace

BENCHMARK(BM_KeyToLastSwitch)->ArgName("cards")->Arg(1)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyToLastSwitch)->ArgName("cards")->Arg(100)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfflineTransfer)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Before Qt: the program's windows on the offscreen platform, its audio on the silent device.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("TELLURA_AUDIO", "null", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

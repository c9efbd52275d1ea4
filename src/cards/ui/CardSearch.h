#pragma once
// The card searches of the three screens, each with its search window, and the read-back of every
// screen's cards into the parameter dialog.

#include "cards/ui/CardSearchHost.h"
#include "screens/LinkTexts.h"
#include "screens/Screens.h"

#include <QTimer>

#include <array>

class Prompts;

class CardSearch {
public:
    static constexpr int kSearchWindowMs = 400;
    static constexpr int kReadBackMs = 500;

    CardSearch(Prompts& prompts, CardSearchHost& host);

    // One-shot, kSearchWindowMs from the first search of the screen.
    std::array<QTimer, 3> SearchTimer;
    QTimer Timer_huidu; // the read-back's report, kReadBackMs after its searches

    // Sends the screen's search and opens its window unless one is open already.
    void search(ScreenId id);
    // Closes the window; the first card found is selected, its screen ticked as used and the card decoded.
    void searchWindowClosed(ScreenId id);
    // The selected card's parameters into the screen's page, then its parameter file.
    void takeChosenCard(ScreenId id);
    // Searches every screen, the link closed, and reports once the searches are in.
    void readBack();
    void readBackDone();

private:
    Prompts& prompts_;
    CardSearchHost& host_;
};

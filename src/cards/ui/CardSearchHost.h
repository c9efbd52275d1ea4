#pragma once
// What the card searches and the read-back ask of the main window; the main window implements it.

class CardNet;
class TParamForm;

class CardSearchHost {
public:
    virtual ~CardSearchHost() = default;

    // The card network of the live link; null until it is built.
    virtual CardNet* cardNetwork() = 0;
    virtual TParamForm& paramForm() = 0;
    virtual bool connected() = 0;
    // The read-back's parameters, now in the dialog's controls, applied as the dialog's OK applies them.
    virtual void applyReadBack() = 0;
};

#pragma once
// What the manual control bar asks of the main window; the main window implements it.

class ControlBarHost {
public:
    virtual ~ControlBarHost() = default;

    // Opens the link when it is closed, closes it when open.
    virtual void menuSentClick() = 0;
    // The effect dialog's stepping keys (its Jump).
    virtual int captionJump() = 0;
    virtual void stepCaption(int step) = 0;

    virtual int captionRowCount() = 0;
    // -1 when no row is selected.
    virtual int selectedCaptionRow() = 0;
    // Makes the row the list's current one.
    virtual void setCurrentCaptionRow(int row) = 0;
};

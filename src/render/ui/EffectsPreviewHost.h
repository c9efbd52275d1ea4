#pragma once
// What the effect dialog's "预览" asks of the main window; the main window implements it.

class EffectsPreviewHost {
public:
    virtual ~EffectsPreviewHost() = default;

    // Renders the captions again with the working effects.
    virtual void renderCaptionsAgain() = 0;
    virtual int captionRowCount() = 0;
    // Selects the row and renders it, also when it was selected already.
    virtual void forceSelectCaptionRow(int index) = 0;
};

#pragma once
// What the offline dialog asks of the main window; the main window implements it.

class Prompts;
class QWidget;
class OfflineTransfer;

class OfflineHost {
public:
    virtual ~OfflineHost() = default;

    // Disabled while the dialog is shown; the dialog opens over its centre.
    virtual QWidget& mainWindow() = 0;
    // The offline transfers over the program's link object; null until they exist.
    virtual OfflineTransfer* offlineTransfer() = 0;
    virtual bool connected() = 0;
    virtual Prompts& prompts() = 0;
    // The manual control bar; null before the windows exist.
    virtual QWidget* controlBar() = 0;
    virtual void buildOfflineCaptionFiles() = 0;
    virtual void renderAdverts() = 0;
};

#pragma once
// Watches every key of the program for the main window's key handling.

#include <QObject>
#include <QPointer>
#include <QWidget>

class TMainForm;

class CaptionKeyFilter : public QObject {
public:
    explicit CaptionKeyFilter(TMainForm& form);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMainForm& form_;
    const QEvent* last_ = nullptr;
    quint64 lastStamp_ = 0;
    int lastKey_ = 0;
    QPointer<QWidget> lastReceiver_;
    // The field in which an input method holds text being composed: its keys are the input method's.
    QPointer<QWidget> composing_;
};

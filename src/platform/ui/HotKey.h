#pragma once
// A system-wide hot key (F4 clears all screens, also while another program has the focus). On X11 the
// key is grabbed on the root window; on other platforms registration fails and the key stays an ordinary
// key of the application.

#include <QAbstractNativeEventFilter>
#include <QObject>

class GlobalHotKey : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit GlobalHotKey(QObject* parent = nullptr);
    ~GlobalHotKey() override;

    // True when the grab holds; false when another program holds the key or the platform has no grabs.
    bool registerF4();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void activated();

private:
    void release();
    unsigned keycode_ = 0;
};

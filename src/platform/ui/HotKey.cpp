/*
 * Grabs F4 on the X11 root window and turns its key presses into the activated signal. registerF4
 * takes the grabs and installs the object as a native event filter, through which the presses then
 * arrive. keycode_ links the steps: 0 means no grab is held, and both the filter and release then
 * do nothing.
 */
#include "platform/ui/HotKey.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace {

QNativeInterface::QX11Application* x11()
{
    auto* app = qGuiApp;
    return app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

// The grab must hold whatever lock keys are on: none, Caps Lock, Num Lock (Mod2), both.
constexpr uint16_t kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

} // namespace

GlobalHotKey::GlobalHotKey(QObject* parent) : QObject(parent) {}

GlobalHotKey::~GlobalHotKey() { release(); }

bool GlobalHotKey::registerF4()
{
    auto* native = x11();
    if (!native || !native->display() || !native->connection())
        return false;
    auto* display = native->display();
    xcb_connection_t* conn = native->connection();
    // Grabs work on key codes, which depend on the keyboard mapping; 0 means no key produces F4.
    unsigned code = XKeysymToKeycode(display, XK_F4);
    if (code == 0)
        return false;
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
    // X matches modifiers exactly, so each lock combination needs a grab of its own.
    for (uint16_t mask : kLockMasks) {
        auto cookie = xcb_grab_key_checked(conn, 1, root, mask, static_cast<xcb_keycode_t>(code),
                                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // Waits for the server's answer, as a refused grab is reported only as an error. The
        // caller must free that error.
        if (xcb_generic_error_t* error = xcb_request_check(conn, cookie)) {
            free(error);
            // Undoes only the grabs made before the refused one: if the Mod2 grab fails, those for
            // 0 and Caps Lock are released.
            for (uint16_t undo : kLockMasks) {
                if (undo == mask)
                    break;
                xcb_ungrab_key(conn, static_cast<xcb_keycode_t>(code), root, undo);
            }
            // xcb buffers requests; the flush sends the ungrabs now.
            xcb_flush(conn);
            return false;
        }
    }
    keycode_ = code;
    qApp->installNativeEventFilter(this);
    return true;
}

void GlobalHotKey::release()
{
    auto* native = x11();
    if (keycode_ == 0 || !native || !native->connection())
        return;
    xcb_connection_t* conn = native->connection();
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
    for (uint16_t mask : kLockMasks)
        xcb_ungrab_key(conn, static_cast<xcb_keycode_t>(keycode_), root, mask);
    xcb_flush(conn);
    keycode_ = 0;
}

bool GlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (keycode_ == 0 || eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, so 0x82 and 0x02 both count as a key
    // press.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    if (key->detail != keycode_)
        return false;
    emit activated();
    // True stops Qt from handling the press any further.
    return true;
}

// Native windows: a frame (QMainWindow) around a client widget whose paint only copies the
// window surface. Input, resizing, moving, activation, closing and dropped files become
// posted messages and key state; the window hooks carry titles, show states, geometry,
// focus and cursors the other way.
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QUrl>
#include <QWheelEvent>

#include <string>
#include <vector>

#include "platform/qt/qt_internal.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/drop_files.h"
#include "platform/shell/keys.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"

namespace platform {

namespace {

// Links the shell's window records with Qt widgets in both directions. The functions set in
// install_window_hooks find a frame through the record's native pointer and apply the record to
// it. The widgets keep just a window id; paint and state changes look the record up again at each
// event and do nothing once it is gone. Input handlers note key state and cursor first and post
// afterwards. hook_window_created must run before the other hooks have a frame to act on, and
// hook_window_destroyed ends that link.
struct QtKeyRow {
    int qt_key;
    int vk;
};

// Searched from the top by virtual_key_of, after digits, letters and F1 to F12 have been computed
// by range. Qt reports the character typed, so both characters of one key need a row: slash and
// question mark share VK_OEM_2. Plus, minus and asterisk give the keypad codes wherever they are
// typed, since the keypad flag affects digits alone.
const QtKeyRow QT_KEYS[] = {
    {Qt::Key_Escape, VK_ESCAPE},     {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backspace, VK_BACK},    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},      {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},     {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Home, VK_HOME},         {Qt::Key_End, VK_END},
    {Qt::Key_Left, VK_LEFT},         {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},       {Qt::Key_Down, VK_DOWN},
    {Qt::Key_PageUp, VK_PRIOR},      {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Shift, VK_SHIFT},       {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},          {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Plus, VK_ADD},          {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},    {Qt::Key_At, VK_OEM_3},
    {Qt::Key_Comma, VK_OEM_COMMA},   {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Colon, VK_OEM_1},       {Qt::Key_Semicolon, VK_OEM_PLUS},
    {Qt::Key_Equal, VK_OEM_PLUS},
};

WindowRecord* record_of(WindowId id) {
    return find_window(id);
}

LParam point_lparam(const QPoint& p) {
    return make_lparam(p.x(), p.y());
}

// Kept in screen coordinates, while mouse button and move messages carry client coordinates. The
// cast drops the fraction: 10.7 is stored as 10.
void note_cursor(const QPointF& global) {
    window_state.cursor = Point{static_cast<int>(global.x()), static_cast<int>(global.y())};
}

int button_vk(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return VK_LBUTTON;
        case Qt::RightButton:
            return VK_RBUTTON;
        case Qt::MiddleButton:
            return VK_MBUTTON;
        default:
            return 0;
    }
}

// Overwrites all three keys from the event's flags, so a Shift, Ctrl or Alt released while another
// program had the keyboard is corrected by the next input event.
void note_modifiers(Qt::KeyboardModifiers m) {
    set_key_down(VK_SHIFT, (m & Qt::ShiftModifier) != 0);
    set_key_down(VK_CONTROL, (m & Qt::ControlModifier) != 0);
    set_key_down(VK_MENU, (m & Qt::AltModifier) != 0);
}

// mouse_key_flags() is given no event and can report only state noted before the call, so the
// modifiers must be brought up to date ahead of the post.
void post_mouse(WindowId id, unsigned message, QMouseEvent* e) {
    note_cursor(e->globalPosition());
    note_modifiers(e->modifiers());
    post_message(id, message, mouse_key_flags(), point_lparam(e->position().toPoint()));
}

void post_key(WindowId id, QKeyEvent* e, bool down) {
    bool keypad = (e->modifiers() & Qt::KeypadModifier) != 0;
    int vk = virtual_key_of(e->key(), keypad);
    // A key without a virtual code posts nothing, and its text is dropped with it.
    if (vk == 0) return;
    set_key_down(vk, down);
    note_modifiers(e->modifiers());
    // note_modifiers has just overwritten these keys from the event's flags, which may not yet
    // reflect the key being pressed or released. Setting the key again lets the event itself
    // decide.
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) set_key_down(vk, down);
    bool alt = (e->modifiers() & Qt::AltModifier) != 0;
    Message m;
    m.window = id;
    m.message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    m.wparam = static_cast<WParam>(vk);
    // Without Alt, a first press gives 1, an automatic repeat 0x40000001 and a release 0xC0000001.
    // With Alt held, a first press gives 0x20000001.
    LParam flags = 1;                                          // repeat count
    if (alt) flags |= LParam(1) << 29;                         // context code
    if (e->isAutoRepeat() || !down) flags |= LParam(1) << 30;  // previous state
    if (!down) flags |= LParam(1) << 31;                       // transition
    m.lparam = flags;
    QString text = e->text();
    // Takes the first UTF-16 unit of the text, and for presses only; a release leaves the
    // character at its default.
    if (down && !text.isEmpty()) m.character = text.at(0).unicode();
    post_message_record(m);
}

Qt::CursorShape qt_cursor(CursorShape s) {
    switch (s) {
        case CursorShape::wait:
            return Qt::WaitCursor;
        case CursorShape::cross:
            return Qt::CrossCursor;
        case CursorShape::size_all:
            return Qt::SizeAllCursor;
        case CursorShape::hand:
            return Qt::PointingHandCursor;
        default:
            return Qt::ArrowCursor;
    }
}

// Wraps the surface's pixels without copying them, so the image must not outlive the surface or a
// change of its buffer; a caller that keeps the picture copies it, as hook_cursor does. The stride
// counts 32-bit pixels, hence the factor 4, and lets width be smaller than a full row.
QImage surface_image(const Surface& s, int width, int height) {
    return QImage(reinterpret_cast<const uchar*>(s.pixels.data()), width, height,
                  static_cast<qsizetype>(s.stride) * 4, QImage::Format_RGB32);
}

// Client size of a frame as the record's frame rectangle gives it.
void read_client_geometry(WindowRecord& w, KxFrame* f) {
    // isVisibleTo answers for a frame not shown yet, so the menu height already counts during
    // creation. A 640 by 480 frame with a menu 24 high gives a 640 by 456 client whose origin lies
    // 24 below the frame's top.
    int menu_h = (f->menuWidget() && f->menuWidget()->isVisibleTo(f))
                     ? f->menuWidget()->sizeHint().height()
                     : 0;
    w.client_width = std::max(0, rect_width(w.frame));
    w.client_height = std::max(0, rect_height(w.frame) - menu_h);
    w.client_origin = Point{w.frame.left, w.frame.top + menu_h};
}

void hook_window_created(WindowRecord& w) {
    auto* f = new KxFrame(w.id, w.kind);
    // Set before attach_menu_bar runs below, because that function finds the frame through this
    // pointer.
    w.native = f;
    Qt::WindowFlags flags = w.kind == WindowKind::dialog ? Qt::Dialog : Qt::Window;
    // Replaces the window type chosen above, even for a dialog, so it has to come before the hints
    // that are added to the flags.
    if (w.tool_window) flags = Qt::Tool;
    if (!w.has_caption) flags |= Qt::FramelessWindowHint;
    if (w.topmost) flags |= Qt::WindowStaysOnTopHint;
    f->setWindowFlags(flags);
    f->setWindowTitle(QString::fromStdString(w.title));
    f->client->setAcceptDrops(w.accepts_files);
    if (w.menu) attach_menu_bar(w);
    if (w.kind == WindowKind::dialog) {
        // A dialog is sized from its client size, and its frame rectangle is rewritten to match: a
        // 300 by 200 client at (100, 50) gets the frame 100, 50, 400, 250.
        f->client->setFixedSize(w.client_width, w.client_height);
        f->setFixedSize(w.client_width, w.client_height);
        f->move(w.frame.left, w.frame.top);
        w.frame = Rect{w.frame.left, w.frame.top, w.frame.left + w.client_width,
                       w.frame.top + w.client_height};
        w.client_origin = Point{w.frame.left, w.frame.top};
    } else {
        // setGeometry places the area inside the desktop's decoration, so the rectangle covers
        // menu bar and client but not the caption.
        f->setGeometry(w.frame.left, w.frame.top, rect_width(w.frame), rect_height(w.frame));
        read_client_geometry(w, f);
    }
}

void hook_window_destroyed(WindowRecord& w) {
    KxFrame* f = frame_of(w);
    // Cleared before the delete so that frame_of gives null from here on and no hook can reach a
    // frame that is being torn down.
    w.native = nullptr;
    if (!f) return;
    // Deleted at once: the shell runs its own loop, so a deferred delete would wait for an
    // event loop that long work never returns to. Qt's handlers only post messages, so no
    // handler of this frame is running here.
    delete f;
}

void hook_title(WindowRecord& w) {
    if (KxFrame* f = frame_of(w)) f->setWindowTitle(QString::fromStdString(w.title));
}

void hook_show(WindowRecord& w, int cmd) {
    KxFrame* f = frame_of(w);
    if (!f) return;
    // Qt reads this attribute while showing, so it is set before the switch. It is assigned on
    // each call, which keeps an earlier non-activating show from affecting a later one.
    f->setAttribute(Qt::WA_ShowWithoutActivating,
                    cmd == SW_SHOWNOACTIVATE || cmd == SW_SHOWNA || cmd == SW_SHOWMINNOACTIVE);
    switch (cmd) {
        case SW_HIDE:
            f->hide();
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            f->showMinimized();
            break;
        case SW_SHOWMAXIMIZED:
            f->showMaximized();
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            f->showNormal();
            break;
        default:
            f->show();
            break;
    }
    // An activating show gives the keyboard to the window, as the desktop does.
    bool activates = cmd == SW_SHOWNORMAL || cmd == SW_SHOW || cmd == SW_RESTORE ||
                     cmd == SW_SHOWMAXIMIZED;
    // Dialogs are left out: their client does not take the focus here.
    if (activates && w.kind == WindowKind::top_level) f->client->setFocus(Qt::OtherFocusReason);
}

// The desktop maximises and restores a window itself; Qt keeps the normal geometry.
void hook_placement(WindowRecord& w) {
    KxFrame* f = frame_of(w);
    if (!f) return;
    w.minimised = f->isMinimized();
    w.maximised = f->isMaximized();
    const QRect n = f->normalGeometry();
    // An invalid rectangle leaves the last known restored frame in place. The right edge is left
    // plus width because QRect::right() is one less: left 10 and width 100 give 110 here, but 109
    // from right().
    if (n.isValid())
        w.restored_frame = Rect{n.left(), n.top(), n.left() + n.width(), n.top() + n.height()};
}

void hook_geometry(WindowRecord& w) {
    KxFrame* f = frame_of(w);
    if (!f) return;
    // A dialog is only moved; its size was fixed when it was created.
    if (w.kind == WindowKind::dialog) {
        f->move(w.frame.left, w.frame.top);
        w.client_origin = Point{w.frame.left, w.frame.top};
        return;
    }
    f->setGeometry(w.frame.left, w.frame.top, rect_width(w.frame), rect_height(w.frame));
    read_client_geometry(w, f);
}

// update() merely marks the area. The copy happens in paintEvent when Qt next handles events, and
// several marked areas may be merged into one paint.
void hook_present(WindowRecord& w, const Rect& area) {
    if (KxFrame* f = frame_of(w)) {
        f->client->update(area.left, area.top, rect_width(area), rect_height(area));
    }
}

void hook_foreground(WindowRecord& w) {
    if (KxFrame* f = frame_of(w)) {
        f->raise();
        f->activateWindow();
    }
}

void hook_focus(WindowRecord& w) {
    if (KxFrame* f = frame_of(w)) f->client->setFocus(Qt::OtherFocusReason);
}

void hook_enabled(WindowRecord& w) {
    if (KxFrame* f = frame_of(w)) f->setEnabled(w.enabled);
}

void hook_cursor(WindowRecord& w) {
    KxFrame* f = frame_of(w);
    if (!f) return;
    if (w.cursor == CursorShape::custom && w.custom_cursor && w.custom_cursor->width > 0) {
        const Surface& s = *w.custom_cursor;
        // The copy gives the cursor pixels of its own, independent of the surface it was made
        // from.
        QPixmap pm = QPixmap::fromImage(surface_image(s, s.width, s.height).copy());
        f->client->setCursor(QCursor(pm, w.cursor_hotspot.x, w.cursor_hotspot.y));
    } else {
        // A custom cursor without a usable picture also ends up here and becomes the arrow through
        // the default case of qt_cursor.
        f->client->setCursor(qt_cursor(w.cursor));
    }
}

// An id without a frame means release: whichever widget holds the mouse lets go, and nothing
// happens when none does.
void hook_capture(WindowId window) {
    if (KxFrame* f = frame_of(window))
        f->client->grabMouse();
    else if (QWidget* g = QWidget::mouseGrabber())
        g->releaseMouse();
}

}  // namespace

// The cast relies on hook_window_created storing exactly a KxFrame pointer. The result is null
// once the window has been destroyed, so callers test it.
KxFrame* frame_of(const WindowRecord& w) {
    return static_cast<KxFrame*>(w.native);
}

KxFrame* frame_of(WindowId id) {
    WindowRecord* w = record_of(id);
    return w ? frame_of(*w) : nullptr;
}

// Digit and letter codes equal their ASCII characters: Key_7 gives '7', or VK_NUMPAD0 + 7 from the
// keypad. A key in neither the ranges nor the table, such as F13, gives 0, which post_key takes as
// nothing to send.
int virtual_key_of(int qt_key, bool keypad) {
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) {
        return keypad ? VK_NUMPAD0 + (qt_key - Qt::Key_0) : '0' + (qt_key - Qt::Key_0);
    }
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return 'A' + (qt_key - Qt::Key_A);
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) return VK_F1 + (qt_key - Qt::Key_F1);
    for (const QtKeyRow& r : QT_KEYS) {
        if (r.qt_key == qt_key) return r.vk;
    }
    return 0;
}

KxClient::KxClient(WindowId window, QWidget* parent) : QWidget(parent), id(window) {
    // Tells Qt not to erase the background before a paint, which avoids flicker. Mouse tracking
    // below makes moves arrive with no button held.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void KxClient::paintEvent(QPaintEvent* e) {
    WindowRecord* w = record_of(id);
    if (!w || w->surface.width == 0) return;
    // Surface and widget can differ in size, so the copy is limited to the smaller of each
    // dimension; reading past the surface's rows would leave its buffer. The same rectangle serves
    // as source and target, so pixels are copied unscaled.
    int cw = std::min(w->surface.width, width());
    int ch = std::min(w->surface.height, height());
    QPainter p(this);
    QRect r = e->rect() & QRect(0, 0, cw, ch);
    p.drawImage(r, surface_image(w->surface, cw, ch), r);
}

void KxClient::resizeEvent(QResizeEvent*) {
    native_client_resized(id, width(), height());
}

void KxClient::mousePressEvent(QMouseEvent* e) {
    // Noted before post_mouse so that the flags of the message can include this button. The middle
    // button changes key state but posts no message.
    set_key_down(button_vk(e->button()), true);
    if (e->button() == Qt::LeftButton) post_mouse(id, WM_LBUTTONDOWN, e);
    if (e->button() == Qt::RightButton) post_mouse(id, WM_RBUTTONDOWN, e);
}

void KxClient::mouseReleaseEvent(QMouseEvent* e) {
    set_key_down(button_vk(e->button()), false);
    if (e->button() == Qt::LeftButton) post_mouse(id, WM_LBUTTONUP, e);
    if (e->button() == Qt::RightButton) post_mouse(id, WM_RBUTTONUP, e);
}

// Windows of this program do not ask for double clicks: the second press is a press.
void KxClient::mouseDoubleClickEvent(QMouseEvent* e) {
    mousePressEvent(e);
}

void KxClient::mouseMoveEvent(QMouseEvent* e) {
    post_mouse(id, WM_MOUSEMOVE, e);
}

void KxClient::wheelEvent(QWheelEvent* e) {
    note_cursor(e->globalPosition());
    note_modifiers(e->modifiers());
    int delta = e->angleDelta().y();
    // A purely horizontal scroll ends here, after cursor and modifiers have been noted.
    if (delta == 0) return;
    // Narrowed to 16 bits so that a negative step does not spill beyond its half of the parameter:
    // -120 becomes 0xFF88.
    auto amount =
        static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(delta)));
    // Wheel messages carry the screen position, unlike the other mouse messages.
    QPoint g = e->globalPosition().toPoint();
    post_message(id, WM_MOUSEWHEEL, make_wparam(mouse_key_flags(), amount), point_lparam(g));
}

// In a modal dialog Escape is its Cancel and Enter its default button, as a dialog's own
// loop treats them; elsewhere every key is a message for the window.
void KxClient::keyPressEvent(QKeyEvent* e) {
    DialogInstance* d = find_dialog(id);
    if (d && d->modal && e->key() == Qt::Key_Escape) {
        post_message(id, WM_CLOSE, 0, 0);
        return;
    }
    // The first enabled default button is clicked. If there is none, Enter goes on to post_key
    // like any other key. A key handled here or as Escape above posts no key-down message, though
    // its release still posts a key-up.
    if (d && d->modal && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        for (const DialogControl& c : d->controls) {
            if (c.kind == ControlKind::default_button && c.enabled) {
                post_user_action(id, c.id, UserAction::click);
                return;
            }
        }
    }
    post_key(id, e, true);
}
void KxClient::keyReleaseEvent(QKeyEvent* e) {
    post_key(id, e, false);
}

void KxClient::dragEnterEvent(QDragEnterEvent* e) {
    // Qt delivers the drop only if the drag was accepted on entry.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void KxClient::dropEvent(QDropEvent* e) {
    std::vector<std::string> names;
    for (const QUrl& u : e->mimeData()->urls()) {
        if (u.isLocalFile()) names.push_back(u.toLocalFile().toStdString());
    }
    // Links that are not local files were skipped, so a drop made up of those alone leaves the
    // list empty and is not accepted.
    if (!names.empty() && drop_files_on(id, names)) e->acceptProposedAction();
}

KxFrame::KxFrame(WindowId window, WindowKind) : id(window) {
    // The client is a child of the frame, so deleting the frame deletes it too.
    client = new KxClient(window, this);
    setCentralWidget(client);
    // Closing the last window must not make Qt end the application.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void KxFrame::closeEvent(QCloseEvent* e) {
    // Ignoring the event keeps the native window open; whether it goes is left to the handling of
    // WM_CLOSE.
    e->ignore();
    post_message(id, WM_CLOSE, 0, 0);
}

void KxFrame::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    WindowRecord* w = record_of(id);
    if (!w) return;
    if (e->type() == QEvent::ActivationChange) {
        native_activation_changed(id, isActiveWindow());
    } else if (e->type() == QEvent::WindowStateChange) {
        w->maximised = isMaximized();
        // Maximising also arrives as a state change. With the minimised state unchanged, it stops
        // here and posts no WM_SIZE.
        if (isMinimized() == w->minimised) return;
        w->minimised = isMinimized();
        if (!w->minimised) invalidate_rect(id, nullptr);
        post_message(id, WM_SIZE, w->minimised ? SIZE_MINIMIZED : SIZE_RESTORED,
                     w->minimised ? 0 : make_lparam(w->client_width, w->client_height));
    }
}

void KxFrame::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    // frameGeometry includes the desktop's decoration, so the client origin is asked for
    // separately instead of being derived from the frame's corner.
    QRect g = frameGeometry();
    QPoint origin = client->mapToGlobal(QPoint(0, 0));
    native_frame_moved(id, Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()},
                       Point{origin.x(), origin.y()});
}

// Fills in the window entries alone; the menu, dialog and print installers set their own.
// attach_menu_bar serves both a later menu change and window creation.
void install_window_hooks(ShellBackend& b) {
    b.window_created = hook_window_created;
    b.window_destroyed = hook_window_destroyed;
    b.window_title_changed = hook_title;
    b.window_show_changed = hook_show;
    b.window_geometry_changed = hook_geometry;
    b.window_placement_query = hook_placement;
    b.window_present = hook_present;
    b.window_foreground = hook_foreground;
    b.window_focus = hook_focus;
    b.window_enabled_changed = hook_enabled;
    b.window_cursor_changed = hook_cursor;
    b.capture_changed = hook_capture;
    b.window_menu_changed = [](WindowRecord& w) { attach_menu_bar(w); };
}

}  // namespace platform

// Menu records mirrored into QMenuBar and QMenu. A change marks the menu; marked menus
// are rebuilt when the loop next takes Qt events in (an open menu waits until it closes).
// Each action carries its command id and posts WM_COMMAND to the window the menu belongs
// to; opening a menu posts WM_MENUSELECT.
#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include "platform/qt/qt_internal.h"
#include "platform/shell/menus.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"

namespace platform {

namespace {

void post_command(MenuId holder, int id) {
    auto it = qt_state.menu_window.find(holder);
    if (it == qt_state.menu_window.end()) return;
    post_message(it->second, WM_COMMAND, make_wparam(static_cast<unsigned>(id), 0), 0);
}

QMenu* popup_for(MenuId id) {
    QPointer<QMenu>& p = qt_state.popups[id];
    if (!p) {
        p = new QMenu();
        QObject::connect(p.data(), &QMenu::aboutToShow, [id] {
            auto it = qt_state.menu_window.find(id);
            if (it != qt_state.menu_window.end()) post_message(it->second, WM_MENUSELECT, 0, 0);
        });
        QObject::connect(p.data(), &QMenu::aboutToHide, [id] {
            if (qt_state.dirty_menus.count(id)) flush_menus();
        });
        qt_state.dirty_menus.insert(id);
    }
    return p.data();
}

// The window that gets the commands of menu and its popups.
void assign_window(MenuId menu, WindowId window, int depth = 0) {
    MenuRecord* m = find_menu(menu);
    if (!m || depth > 16) return;
    qt_state.menu_window[menu] = window;
    for (const MenuItem& it : m->items) {
        if (it.submenu) assign_window(it.submenu, window, depth + 1);
    }
}

QIcon icon_of(const Surface* s) {
    if (!s || s->width <= 0) return QIcon();
    QImage img(reinterpret_cast<const uchar*>(s->pixels.data()), s->width, s->height,
               static_cast<qsizetype>(s->stride) * 4, QImage::Format_RGB32);
    return QIcon(QPixmap::fromImage(img.copy()));
}

template <typename Target>
void populate(Target* target, MenuId menu) {
    MenuRecord* m = find_menu(menu);
    if (!m) return;
    for (const MenuItem& it : m->items) {
        QString text = QString::fromStdString(it.text);
        if (it.separator) {
            target->addSeparator();
        } else if (it.submenu) {
            auto owner = qt_state.menu_window.find(menu);
            if (owner != qt_state.menu_window.end()) {
                qt_state.menu_window[it.submenu] = owner->second;
            }
            QMenu* sub = popup_for(it.submenu);
            sub->setTitle(text);
            sub->menuAction()->setEnabled(!it.grayed);
            target->addMenu(sub);
        } else {
            QAction* a = target->addAction(text);
            a->setData(it.id);
            a->setCheckable(it.checked);
            a->setChecked(it.checked);
            a->setEnabled(!it.grayed);
            if (it.bitmap) a->setIcon(icon_of(it.bitmap));
            int id = it.id;
            QObject::connect(a, &QAction::triggered, [menu, id] { post_command(menu, id); });
        }
    }
}

// Rebuilds one marked menu; returns false when it is open and has to wait.
bool rebuild(MenuId id) {
    MenuRecord* m = find_menu(id);
    if (!m) return true;
    if (m->bar) {
        auto it = qt_state.bars.find(id);
        if (it == qt_state.bars.end() || !it->second) return true;
        it->second->clear();
        populate(it->second.data(), id);
        return true;
    }
    QMenu* q = popup_for(id);
    if (q->isVisible()) return false;
    q->clear();
    populate(q, id);
    return true;
}

void hook_menu_changed(MenuId menu) {
    qt_state.dirty_menus.insert(menu);
}

void hook_popup(MenuId menu, WindowId owner, Point screen) {
    assign_window(menu, owner);
    QMenu* q = popup_for(menu);
    qt_state.dirty_menus.insert(menu);
    flush_menus();
    q->popup(QPoint(screen.x, screen.y));
}

}  // namespace

void flush_menus() {
    // Rebuilding may create popups and mark them in turn; run until nothing is left.
    for (int pass = 0; pass < 8 && !qt_state.dirty_menus.empty(); ++pass) {
        std::set<MenuId> dirty;
        dirty.swap(qt_state.dirty_menus);
        for (MenuId id : dirty) {
            if (!rebuild(id)) qt_state.dirty_menus.insert(id);
        }
        bool only_waiting = true;
        for (MenuId id : qt_state.dirty_menus) {
            if (!dirty.count(id)) only_waiting = false;
        }
        if (only_waiting) break;
    }
}

void attach_menu_bar(WindowRecord& w) {
    KxFrame* f = frame_of(w);
    if (!f) return;
    if (!w.menu) {
        f->setMenuBar(nullptr);
        return;
    }
    auto* bar = new QMenuBar(f);
    bar->setNativeMenuBar(false);
    f->setMenuBar(bar);
    qt_state.bars[w.menu] = bar;
    assign_window(w.menu, w.id);
    qt_state.dirty_menus.insert(w.menu);
    flush_menus();
}

void install_menu_hooks(ShellBackend& b) {
    b.menu_changed = hook_menu_changed;
    b.popup_menu = hook_popup;
}

}  // namespace platform

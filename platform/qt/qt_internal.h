// Shared pieces of the Qt backend: its state record, the widget classes that stand for a
// window and its client area, and the hook functions each file provides. Qt event handlers
// only change state and post messages; window procedures run only from the message loop.
#pragma once

#include <QFont>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <set>
#include <string>

#include "platform/shell/backend.h"
#include "platform/shell/windows.h"

class QApplication;
class QTimer;

namespace platform {

struct Font;

// The client area of a window: shows the window surface, turns input into messages, and
// holds a dialog's control widgets.
class KxClient : public QWidget {
  public:
    KxClient(WindowId id, QWidget* parent);
    WindowId id;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

// The native window: frame, caption and menu bar around the client.
class KxFrame : public QMainWindow {
  public:
    KxFrame(WindowId id, WindowKind kind);
    WindowId id;
    KxClient* client = nullptr;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
};

struct QtBackendState {
    QApplication* app = nullptr;
    bool own_app = false;
    QTimer* wake = nullptr;  // ends a wait when the next shell timer is due
    QString font_family;     // the interface font (a Japanese-capable one when installed)
    std::map<MenuId, QPointer<QMenu>> popups;
    std::map<MenuId, QPointer<QMenuBar>> bars;
    std::map<MenuId, WindowId> menu_window;  // where a menu's commands go
    std::set<MenuId> dirty_menus;
};
extern QtBackendState qt_state;

KxFrame* frame_of(const WindowRecord& w);
KxFrame* frame_of(WindowId id);

// qt_window.cpp
void install_window_hooks(ShellBackend& b);
int virtual_key_of(int qt_key, bool keypad);

// qt_menus.cpp
void install_menu_hooks(ShellBackend& b);
void flush_menus();
void attach_menu_bar(WindowRecord& w);

// qt_dialogs.cpp: controls, message boxes, file dialogs.
void install_dialog_hooks(ShellBackend& b);
// The print dialog and the print job (qt_print.cpp).
void install_print_hooks(ShellBackend& b);

// qt_text.cpp
void install_text_hooks();
QFont qt_font_for(const Font& f);

}  // namespace platform

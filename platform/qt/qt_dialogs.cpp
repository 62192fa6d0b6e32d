// Dialog controls as Qt widgets on the dialog's client area, and message boxes and file
// dialogs run inside the program's own modal loop (so timers and posted messages keep
// flowing while they are open). A widget reports what the user does as a posted user
// action; the control values in the dialog record stay the ones that count.
#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/qt/qt_internal.h"
#include "platform/shell/color_chooser.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/file_dialogs.h"
#include "platform/shell/message_box.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"

namespace platform {

namespace {

// Builds a Qt widget for each dialog control that needs one and carries changes both ways. User
// input goes out through post_user_action, with edit text stored first, while show_value copies
// the record into the widget with its signals blocked so that the copy is not taken for input.
// Message boxes, file dialogs and colour dialogs share another pattern: show the window, run
// run_modal_loop until the finished signal sets a local flag, then translate the result.
// install_dialog_hooks puts these functions into the shell's table.
Qt::Alignment alignment_of(unsigned flags) {
    Qt::Alignment a = (flags & CONTROL_CENTER)  ? Qt::AlignHCenter
                      : (flags & CONTROL_RIGHT) ? Qt::AlignRight
                                                : Qt::AlignLeft;
    return a | ((flags & CONTROL_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop);
}

// Reports an edit field losing the focus as a posted leave action, with the text it holds.
class FocusOutWatcher : public QObject {
  public:
    // Holds the dialog's id rather than a pointer to its record; the parent owns the watcher.
    FocusOutWatcher(WindowId dialog, int id, QObject* parent)
        : QObject(parent), dialog_(dialog), id_(id) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) {
            // The text is stored before the leave action is posted, so whoever handles that action
            // finds the current text.
            if (auto* line = qobject_cast<QLineEdit*>(watched))
                store_user_text(dialog_, id_, line->text().toStdString());
            post_user_action(dialog_, id_, UserAction::leave);
        }
        // False lets the event go on to the edit field, which needs it for its own focus handling.
        return false;
    }

  private:
    WindowId dialog_;
    int id_;
};

// Stacks an up and a down button that post a spin action with delta 1 or -1. The widgets hold no
// number themselves.
QWidget* make_spin(WindowId dialog, const DialogControl& c, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int delta : {1, -1}) {
        auto* b = new QToolButton(box);
        b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
        // While a button is held down, clicked is emitted repeatedly, so each repeat posts another
        // step.
        b->setAutoRepeat(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Copied because the lambda outlives this call and must not depend on the reference c.
        int id = c.id;
        QObject::connect(b, &QToolButton::clicked, [dialog, id, delta] {
            post_user_action(dialog, id, UserAction::spin, delta);
        });
        layout->addWidget(b);
    }
    return box;
}

// Creates the widget and connects its signals; the parent owns it. Position, enabled state and
// current value are set afterwards by hook_dialog_created and show_value. The lambdas capture ids
// by value, since they run long after this call. A null result means that the control has no
// widget.
QWidget* make_widget(WindowId dialog, const DialogControl& c, QWidget* parent) {
    QString text = QString::fromStdString(c.text);
    int id = c.id;
    auto click = [dialog, id] { post_user_action(dialog, id, UserAction::click); };
    switch (c.kind) {
        case ControlKind::static_text: {
            auto* l = new QLabel(text, parent);
            l->setAlignment(alignment_of(c.flags));
            // Only a text that already contains a line break may wrap; a single-line label stays
            // on one line even when its rectangle is too narrow.
            l->setWordWrap(c.text.find('\n') != std::string::npos);
            return l;
        }
        case ControlKind::group_box:
            return new QGroupBox(text, parent);
        case ControlKind::edit: {
            // A multi-line field is read-only whatever CONTROL_READONLY says, so it needs no edit
            // signal or focus watcher.
            if (c.flags & CONTROL_MULTILINE) {
                auto* e = new QPlainTextEdit(text, parent);
                e->setReadOnly(true);
                return e;
            }
            auto* e = new QLineEdit(text, parent);
            e->setReadOnly((c.flags & CONTROL_READONLY) != 0);
            // alignment_of also returns a vertical flag, which would move the text to the top of
            // the field; the mask drops it and the line stays vertically centred.
            e->setAlignment(alignment_of(c.flags) & Qt::AlignHorizontal_Mask);
            // textEdited is emitted for the user's edits but not for setText, so values set by the
            // program do not come back as edit actions.
            QObject::connect(e, &QLineEdit::textEdited, [dialog, id](const QString& t) {
                store_user_text(dialog, id, t.toStdString());
                post_user_action(dialog, id, UserAction::edit);
            });
            // The edit field is the watcher's parent, so both are destroyed together.
            e->installEventFilter(new FocusOutWatcher(dialog, id, e));
            return e;
        }
        case ControlKind::button:
        case ControlKind::default_button: {
            auto* b = new QPushButton(text, parent);
            // With autoDefault on, Qt may make a focused button the default one; here the
            // control's kind alone decides.
            b->setAutoDefault(false);
            b->setDefault(c.kind == ControlKind::default_button);
            QObject::connect(b, &QPushButton::clicked, click);
            return b;
        }
        case ControlKind::check_box: {
            auto* b = new QCheckBox(text, parent);
            QObject::connect(b, &QCheckBox::clicked, click);
            return b;
        }
        case ControlKind::radio_button: {
            auto* b = new QRadioButton(text, parent);
            // Qt would otherwise treat all radio buttons with the same parent as one group and
            // uncheck the others by itself. The check marks come from the control records instead.
            b->setAutoExclusive(false);
            QObject::connect(b, &QRadioButton::clicked, click);
            return b;
        }
        case ControlKind::spin:
            return make_spin(dialog, c, parent);
        case ControlKind::tab: {
            auto* t = new QTabBar(parent);
            // currentChanged also fires when code adds tabs or changes the index, so show_value
            // has to block signals while it rebuilds the bar.
            QObject::connect(t, &QTabBar::currentChanged, [dialog, id](int index) {
                post_user_action(dialog, id, UserAction::select_tab, index);
            });
            return t;
        }
        case ControlKind::progress_bar: {
            auto* p = new QProgressBar(parent);
            p->setTextVisible(false);
            return p;
        }
        case ControlKind::separator: {
            auto* f = new QFrame(parent);
            f->setFrameShape(QFrame::HLine);
            f->setFrameShadow(QFrame::Sunken);
            return f;
        }
        case ControlKind::picture:
            return nullptr;  // the dialog paints this area on its surface
    }
    return nullptr;
}

// Makes the widget show the control's value.
void show_value(DialogControl& c) {
    // native is an untyped pointer stored from a QWidget*, so it must be cast back to exactly that
    // type before qobject_cast finds the real class.
    auto* w = static_cast<QWidget*>(c.native);
    if (!w) return;
    // Signals stay blocked until the function returns; without this, refilling a tab bar would
    // post select_tab as if the user had chosen a tab.
    QSignalBlocker quiet(w);
    QString text = QString::fromStdString(c.text);
    w->setEnabled(c.enabled);
    w->setVisible(c.visible);
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // setText moves the cursor to the end and clears the undo history, so equal text is left
        // alone and typing in the middle of a field is not disturbed.
        if (e->text() != text) e->setText(text);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        pe->setPlainText(text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(text);
        // Push buttons reach this branch too, but only check boxes and radio buttons take a check
        // state.
        if (c.kind == ControlKind::check_box || c.kind == ControlKind::radio_button) {
            b->setChecked(c.check != 0);
        }
    } else if (auto* t = qobject_cast<QTabBar*>(w)) {
        while (t->count() > 0) t->removeTab(0);
        for (const std::string& label : c.items) t->addTab(QString::fromStdString(label));
        // An index outside the list is ignored, which leaves the tab that Qt selected while the
        // bar was filled.
        if (c.value >= 0 && c.value < t->count()) t->setCurrentIndex(c.value);
    } else if (auto* p = qobject_cast<QProgressBar*>(w)) {
        // The range goes first because setValue ignores a value outside the current range: with 0
        // to 100 still set, a value of 300 meant for 0 to 500 would be lost.
        p->setRange(c.range_min, c.range_max);
        p->setValue(c.value);
    }
}

// A label's "&X" marks X and gives the focus to the next control that takes input, as a
// dialog's static texts do; without a buddy Qt would show the "&" itself.
void link_label_mnemonics(DialogInstance& d) {
    // For a label "&Name:" followed by an edit field, the field becomes the buddy and Alt+N
    // focuses it. The search skips controls without a widget, other labels and group boxes; if
    // nothing suitable follows, the label gets no buddy.
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(static_cast<QWidget*>(d.controls[i].native));
        if (!label || d.controls[i].text.find('&') == std::string::npos) continue;
        for (std::size_t j = i + 1; j < d.controls.size(); ++j) {
            auto* next = static_cast<QWidget*>(d.controls[j].native);
            if (next && !qobject_cast<QLabel*>(next) && !qobject_cast<QGroupBox*>(next)) {
                label->setBuddy(next);
                break;
            }
        }
    }
}

// Does nothing if the window has no frame or no dialog record. Otherwise each control gets its
// widget, placed by the control's rectangle in the coordinates of the client area.
void hook_dialog_created(WindowRecord& w) {
    KxFrame* f = frame_of(w);
    DialogInstance* d = find_dialog(w.id);
    if (!f || !d) return;
    for (DialogControl& c : d->controls) {
        QWidget* widget = make_widget(w.id, c, f->client);
        // Stored even when null, so that show_value and link_label_mnemonics can recognise a
        // control without a widget.
        c.native = widget;
        if (!widget) continue;
        widget->setGeometry(c.rect.left, c.rect.top, rect_width(c.rect), rect_height(c.rect));
        // A new sibling is stacked on top, so a group box created after the controls it surrounds
        // would cover them and take their clicks.
        if (c.kind == ControlKind::group_box) widget->lower();
        show_value(c);
    }
    // Runs after the loop because a label's buddy comes later in the list and must already have
    // its widget.
    link_label_mnemonics(*d);
}

void hook_control_changed(WindowRecord&, DialogControl& c) {
    show_value(c);
}

// The mask is needed because style also carries icon and other bits. A button set not listed here
// gets OK alone.
QMessageBox::StandardButtons buttons_of(unsigned style) {
    switch (style & MB_BUTTON_MASK) {
        case MB_OKCANCEL:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MB_YESNO:
            return QMessageBox::Yes | QMessageBox::No;
        case MB_YESNOCANCEL:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        default:
            return QMessageBox::Ok;
    }
}

QMessageBox::Icon icon_of(unsigned style) {
    switch (style & MB_ICON_MASK) {
        case MB_ICONHAND:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONASTERISK:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// Zero stands for a button without an id here; hook_message_box replaces it with a real answer.
int id_of(QMessageBox::StandardButton b) {
    switch (b) {
        case QMessageBox::Ok:
            return IDOK;
        case QMessageBox::Cancel:
            return IDCANCEL;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        default:
            return 0;
    }
}

QMessageBox::StandardButton button_of(int id) {
    switch (id) {
        case IDCANCEL:
            return QMessageBox::Cancel;
        case IDYES:
            return QMessageBox::Yes;
        case IDNO:
            return QMessageBox::No;
        default:
            return QMessageBox::Ok;
    }
}

// The box is shown without exec, which would start Qt's own loop; run_modal_loop keeps the
// program's messages moving until finished sets done.
int hook_message_box(WindowId owner, const std::string& text, const std::string& caption,
                     unsigned style) {
    KxFrame* parent = frame_of(owner);
    QMessageBox box(icon_of(style), QString::fromStdString(caption), QString::fromStdString(text),
                    buttons_of(style), parent);
    if (style & MB_TOPMOST) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Serves twice: as the preselected button and as the answer when the loop ends before the box
    // does.
    int fallback = message_box_default_answer(style);
    box.setDefaultButton(button_of(fallback));
    box.setWindowModality(Qt::ApplicationModal);
    int done = 0;
    QObject::connect(&box, &QDialog::finished, [&done] { done = 1; });
    box.show();
    run_modal_loop(&done);
    if (!done) return fallback;
    QAbstractButton* clicked = box.clickedButton();
    int answer = clicked ? id_of(box.standardButton(clicked)) : 0;
    // Reached when no known button was clicked. A Yes/No box has no Cancel, so it answers IDNO;
    // other boxes answer IDCANCEL.
    if (answer == 0) answer = (style & MB_BUTTON_MASK) == MB_YESNO ? IDNO : IDCANCEL;
    return answer;
}

// Builds the form Qt parses, with the patterns in brackets and separated by blanks: the name
// "Text" with *.txt and *.log gives "Text (*.txt *.log)". The order of r.filters is kept, so
// positions can be converted to and from filter_index.
QStringList qt_filters(const FileDialogRequest& r) {
    QStringList out;
    for (const FileFilter& f : r.filters) {
        QStringList patterns;
        for (const std::string& p : expand_filter_patterns(f.pattern)) {
            patterns << QString::fromStdString(p);
        }
        out << QString::fromStdString(f.name) + " (" + patterns.join(' ') + ")";
    }
    return out;
}

int hook_file_dialog(const FileDialogRequest& r, FileDialogResult& result) {
    QFileDialog dlg(frame_of(r.owner), QString::fromStdString(r.title),
                    QString::fromStdString(r.folder));
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Only an open request with must_exist insists on an existing file; AnyFile also accepts a
    // name that does not exist yet.
    dlg.setFileMode(!r.save && r.must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The option is a negative one: Qt asks before overwriting only when this is a save and
    // overwrite_prompt is set.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !(r.save && r.overwrite_prompt));
    QStringList filters = qt_filters(r);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // filter_index counts from 1 and the list from 0, so 2 selects at(1). With three filters,
        // 0 or 4 falls back to the first.
        int index = r.filter_index >= 1 && r.filter_index <= filters.size() ? r.filter_index : 1;
        dlg.selectNameFilter(filters.at(index - 1));
    }
    if (!r.file_name.empty()) dlg.selectFile(QString::fromStdString(r.file_name));
    if (!r.ok_label.empty())
        dlg.setLabelText(QFileDialog::Accept, QString::fromStdString(r.ok_label));
    dlg.setWindowModality(Qt::ApplicationModal);
    int done = 0;
    QObject::connect(&dlg, &QDialog::finished, [&done] { done = 1; });
    dlg.show();
    run_modal_loop(&done);
    // On cancel, or when the loop ends early, result is left untouched.
    if (!done || dlg.result() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return 0;
    result.path = dlg.selectedFiles().first().toStdString();
    int chosen = static_cast<int>(filters.indexOf(dlg.selectedNameFilter()));
    // Back to counting from 1: position 2 becomes 3, and a filter not found (-1) becomes 1.
    result.filter_index = chosen >= 0 ? chosen + 1 : 1;
    return 1;
}

// Red is in the lowest byte: 0x336699 gives red 0x99, green 0x66 and blue 0x33. bgr_of is the
// reverse and leaves the top byte zero, dropping alpha.
QColor qt_color(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

std::uint32_t bgr_of(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

// custom must point to CUSTOM_COLOR_COUNT entries, which are both read and written. chosen changes
// only when the dialog is accepted.
int hook_choose_color(WindowId owner, std::uint32_t initial, std::uint32_t* custom,
                      std::uint32_t& chosen) {
    // Qt keeps custom colours in one list for all colour dialogs, so the caller's set is loaded
    // before this dialog is created.
    for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i)
        QColorDialog::setCustomColor(i, qt_color(custom[i]));
    QColorDialog dlg(qt_color(initial), frame_of(owner));
    dlg.setOption(QColorDialog::DontUseNativeDialog, true);
    dlg.setWindowModality(Qt::ApplicationModal);
    int done = 0;
    QObject::connect(&dlg, &QDialog::finished, [&done] { done = 1; });
    dlg.show();
    run_modal_loop(&done);
    // Copied back before the result is checked, so custom colours the user defined are kept even
    // after Cancel.
    for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i) custom[i] = bgr_of(QColorDialog::customColor(i));
    if (!done || dlg.result() != QDialog::Accepted) return 0;
    chosen = bgr_of(dlg.selectedColor());
    return 1;
}

}  // namespace

// Sets only the dialog entries of b and leaves the rest alone; use_qt_backend calls it before
// copying the table to shell_backend.
void install_dialog_hooks(ShellBackend& b) {
    b.choose_color = hook_choose_color;
    b.dialog_created = hook_dialog_created;
    b.control_changed = hook_control_changed;
    b.message_box = hook_message_box;
    b.file_dialog = hook_file_dialog;
}

}  // namespace platform

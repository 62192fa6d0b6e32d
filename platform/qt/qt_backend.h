// The Qt backend of the shell layer. use_qt_backend creates the Qt application (unless one
// exists), switches numbers back to the C locale, and fills the shell's hook table and the
// drawing layer's text hooks. The program keeps running its own message loop: the queue is
// drained by get_message, Qt events become posted messages, and Qt's events are processed
// whenever the queue is empty (and while key state is polled).
#pragma once

namespace platform {

// Returns 1 when the backend is in use, 0 when no display could be opened (then the
// headless backend stays selected).
int use_qt_backend(int& argc, char** argv);

// Destroys the native windows and, when use_qt_backend created it, the Qt application;
// the headless backend is selected again.
void end_qt_backend();

}  // namespace platform

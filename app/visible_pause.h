// A short wait that lets the user see a drawn state (a pressed button, a turning strip):
// the thread sleeps on the real clock; a virtual clock is moved on instead.
#pragma once

void visible_pause_ms(unsigned ms);

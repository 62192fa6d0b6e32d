// The GET and PUT buttons of the instance-link plug-in: the offset memories exchanged with
// another instance of the program. GET takes the D and H tables and the work offsets the
// plug-in delivers and, when it reports a change, rewrites the offset lines of the
// controller definition file; PUT hands the current ones over.
#pragma once

#include "platform/shell/shell_types.h"

// get 1: the GET entry, 0: the PUT entry. The button is drawn pressed for the exchange;
// nothing happens when the plug-in lacks the entry.
void exchange_offsets_with_instance(platform::WindowId window, int get);

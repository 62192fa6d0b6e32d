/* The editor-link module (kxeditor): drives an outside text editor that shows the NC
 * program. Required: KXEDITORFINDWINDOW (the probe). It has neither INIT nor FREE; the
 * host may release it early, after which none of its entries is called again. */
#pragma once

#include "include/plugin_api/kx_common.h"

/* KXEDITOREXECPROGRAM, KXEDITOREXECOPTION: may rewrite the editor command or its argument
 * template in place. */
typedef void (*KxEditorTextFn)(char text[KX_EDITOR_TEXT_SIZE]);
/* KXEDITORFINDWINDOW: *found 1 when an editor window shows the NC program at path. */
typedef void (*KxEditorFindWindowFn)(const char* path, int* found);
/* KXEDITORDOWN, KXEDITORJUMP (an NC line), KXEDITORDOWN2, KXEDITORJUMP2 (a reading
 * position). */
typedef void (*KxEditorLineFn)(int* line);

KX_EXTERN_C_BEGIN
KX_EXPORT void KXEDITORFINDWINDOW(const char* path, int* found);
KX_EXPORT void KXEDITOREXECPROGRAM(char text[KX_EDITOR_TEXT_SIZE]);
KX_EXPORT void KXEDITOREXECOPTION(char text[KX_EDITOR_TEXT_SIZE]);
KX_EXPORT void KXEDITORTOP(void);
KX_EXPORT void KXEDITORDOWN(int* line);
KX_EXPORT void KXEDITORDOWN2(int* position);
KX_EXPORT void KXEDITORJUMP(int* line);
KX_EXPORT void KXEDITORJUMP2(int* position);
KX_EXPORT void KXEDITOREXIT(void);
KX_EXTERN_C_END

#pragma once

// The game libraries link one way only, each to those below it. What a lower one opens or calls above
// itself is handed to it here, by the start-up shell at the top: the top bar's dialogs, navigation's
// scenes and re-login steps, the machines' screens, the account linker's social identity and re-login,
// the celebrations' screenshot sharing and the generic dialogs' buttons. The launch calls this, and so
// do the tests that drive navigation or the top bar's dialogs; a second call hands over the same again.
void registerGameServices();

// The framework's session state: one reset, so a session (ExeMain, a test) can start again in the same process.
#pragma once

// Puts every framework module's state back as a fresh process has it: the quit flag and pause depth, the
// instance, main window and message handler, the console's display, key input, debug flag and input mode,
// the random state, the last-error text and the shared sound mixer (no voices, its device closed).
void ResetFrameworkSession();

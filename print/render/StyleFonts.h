// The Windows font names that style files and dialogs were designed with, mapped to the installed
// Japanese fonts, so that a template written on Windows draws the same here.
#pragma once

// Safe to call more than once; takes effect for every QFont made afterwards.
void InstallStyleFontSubstitutions();

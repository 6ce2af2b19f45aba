#pragma once

/// Loads Qt's German texts for its own dialogs and buttons, whatever the machine's language.
void InstallGermanTranslations();
